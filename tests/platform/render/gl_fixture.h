// Shared by the GPU tests: an offscreen window on SDL's offscreen driver
// (Mesa's software GL needs no display), and pixel helpers. A machine where
// no GL context can be made skips these tests with the reason, never passes
// them silently.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render.h"
#include "platform/window/window.h"

namespace afus::render_test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// An RGBA image with rows from the top, as the renderer reads them back.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // (x, y) with y counted from the BOTTOM, as screen positions are.
    Rgb at(int x, int y) const {
        const int row = height - 1 - y;
        const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // Mean colour of a square around (x, y) (bottom-left origin).
    Rgb mean_around(int x, int y, int half = 3) const {
        long r = 0, g = 0, b = 0, n = 0;
        for (int yy = y - half; yy <= y + half; ++yy)
            for (int xx = x - half; xx <= x + half; ++xx) {
                if (xx < 0 || yy < 0 || xx >= width || yy >= height) continue;
                Rgb c = at(xx, yy);
                r += c.r;
                g += c.g;
                b += c.b;
                ++n;
            }
        return n ? Rgb{static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)} : Rgb{};
    }
};

inline int brightness(Rgb c) { return (c.r * 30 + c.g * 59 + c.b * 11) / 100; }

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_render_components();
        set_log_to_stderr(false);
    }
    void TearDown() override {
        window_.reset();
        set_log_to_stderr(true);
    }

    // Opens the offscreen window on world_; skips the test when there is no GL.
    bool open_window(int width = 320, int height = 180) {
        WindowSettings s;
        s.width = width;
        s.height = height;
        s.hidden = true;
        s.offscreen = true;
        s.resizable = false;
        s.vsync_from_time = false;
        std::string error;
        window_ = GameWindow::open(world_, s, error);
        if (!window_) {
            skip_reason_ = "no OpenGL context for rendering tests: " + error;
            return false;
        }
        return true;
    }

    // Runs `frames` frames at 1/60 s and reads the output of the last one.
    Picture render(int frames = 1) {
        Picture p;
        for (int i = 0; i < frames; ++i) {
            window_->poll_events();
            window_->step(1.0f / 60.0f);
            if (i + 1 == frames) {
                RenderSize size;
                EXPECT_TRUE(world_.system<RenderSystem>().read_output_pixels(p.rgba, size));
                p.width = size.width;
                p.height = size.height;
            }
            window_->present();
        }
        return p;
    }

    Picture read_texture(const RenderTexture& t) {
        Picture p;
        EXPECT_TRUE(world_.system<RenderSystem>().read_render_texture_pixels(t, p.rgba));
        p.width = t.width();
        p.height = t.height();
        return p;
    }

    World world_;
    std::unique_ptr<GameWindow> window_;
    std::string skip_reason_;
};

// In a test body: opens the window or skips with the reason.
#define AFUS_OPEN_WINDOW_OR_SKIP(...)                                       \
    do {                                                                    \
        if (!open_window(__VA_ARGS__)) GTEST_SKIP() << skip_reason_;        \
    } while (0)

}  // namespace afus::render_test
