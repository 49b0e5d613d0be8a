// The window's side of recording and reloading, on SDL's offscreen driver:
// every key, button, stick and focus loss it feeds is reported as fed; a
// fixed frame time steps the world by exactly that; a kept size refuses
// fullscreen; the reload message's panel is drawn red along the top.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/registry.h"
#include "app/scene_reload.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/window/window.h"

namespace afus {
namespace {

namespace fs = std::filesystem;

class WindowSession : public ::testing::Test {
protected:
    void SetUp() override {
        register_all_components();
        set_log_to_stderr(false);
    }
    void TearDown() override {
        window.reset();
        set_log_to_stderr(true);
    }
    bool open(WindowSettings s) {
        s.width = 320;
        s.height = 180;
        s.hidden = true;
        s.offscreen = true;
        s.vsync_from_time = false;
        std::string error;
        window = GameWindow::open(world, s, error);
        skip_reason = "no OpenGL context for window tests: " + error;
        return static_cast<bool>(window);
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    World world;
    std::unique_ptr<GameWindow> window;
    std::string skip_reason;
};

TEST_F(WindowSession, WhatTheWindowFeedsIsReportedAsFed) {
    std::vector<WindowInput> fed;
    std::vector<std::string> keys;  // the views live only as long as the call
    WindowSettings s;
    s.on_input = [&](const WindowInput& in) {
        fed.push_back(in);
        keys.emplace_back(in.key);
    };
    if (!open(s)) GTEST_SKIP() << skip_reason;

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F5;
    push(key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 10;
    click.button.y = 20;  // from the top in SDL
    push(click);
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_X;
    push(pad);
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    stick.caxis.value = 16384;  // SDL's y is down
    push(stick);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    ASSERT_TRUE(window->run_frame_fixed(1.0f / 60.0f));

    ASSERT_EQ(fed.size(), 5u);
    EXPECT_EQ(fed[0].kind, WindowInput::Kind::Key);
    EXPECT_EQ(keys[0], "F5");
    EXPECT_TRUE(fed[0].down);
    EXPECT_EQ(fed[1].kind, WindowInput::Kind::MouseButton);
    EXPECT_EQ(fed[1].number, 0);
    EXPECT_EQ(fed[1].position, (Vec2{10, 180 - 1 - 20}));
    EXPECT_EQ(fed[2].kind, WindowInput::Kind::GamepadButton);
    EXPECT_EQ(fed[2].number, 2);
    EXPECT_EQ(fed[3].kind, WindowInput::Kind::GamepadAxis);
    EXPECT_EQ(fed[3].number, static_cast<int>(GamepadAxis::LeftY));
    EXPECT_FLOAT_EQ(fed[3].value, -16384.0f / 32767.0f);
    EXPECT_EQ(fed[4].kind, WindowInput::Kind::ReleaseAll);
}

TEST_F(WindowSession, AFixedFrameTimeStepsExactlyAndAKeptSizeStaysWindowed) {
    WindowSettings s;
    s.fixed_frame_time = 1.0f / 60.0f;
    s.keep_size = true;
    if (!open(s)) GTEST_SKIP() << skip_reason;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->run_frame());
    EXPECT_EQ(world.time().frame_count, 3u);
    EXPECT_FLOAT_EQ(world.time().unscaled_delta_time, 1.0f / 60.0f);
    window->set_fullscreen(true);
    EXPECT_FALSE(window->is_fullscreen());
}

TEST_F(WindowSession, TheReloadMessageIsARedPanelAlongTheTop) {
    if (!open({})) GTEST_SKIP() << skip_reason;
    const fs::path file = fs::temp_directory_path() / ("afus-panel-" + std::to_string(::getpid()) + ".scene.json");
    std::ofstream(file) << R"({ "objects": [ { "id": "a", "name": "A" } ] })";
    auto& scenes = world.system<SceneManager>();
    ASSERT_EQ(scenes.load_now(file.string()), "");
    SceneReloader reloader(scenes);
    reloader.update(0);
    std::ofstream(file) << R"({ "objects": [ { "id": "a", "name": "A", "colour": 1 } ] })";
    fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(5));
    reloader.update(1);
    fs::remove(file);
    ASSERT_NE(reloader.message(), "");

    // As the window loop draws it: the panel joins the frame's overlay.
    auto& render = world.system<RenderSystem>();
    window->poll_events();
    reloader.overlay({320, 180}, render.overlay_items());
    window->step(1.0f / 60.0f);
    std::vector<std::uint8_t> rgba;
    RenderSize size;
    ASSERT_TRUE(render.read_output_pixels(rgba, size));
    window->present();
    ASSERT_EQ(size.width, 320);
    auto at = [&](int x, int y_from_bottom) {
        const std::size_t i = (static_cast<std::size_t>(size.height - 1 - y_from_bottom) * 320 + static_cast<std::size_t>(x)) * 4;
        return std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    // At a quarter of the 720-pixel design the panel is scaled by half:
    // 6 pixels from the top, a 2-pixel border, 48 pixels high.
    const auto border = at(160, 180 - 6 - 1), inside = at(3 + 6 + 4, 180 - 6 - 24), below = at(160, 60);
    EXPECT_GT(border[0], 180);
    EXPECT_LT(border[1], 60);
    EXPECT_LT(inside[0], 60);
    EXPECT_NE(below, border);
}

}  // namespace
}  // namespace afus
