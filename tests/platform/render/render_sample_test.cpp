// The render sample scene, drawn offscreen on software GL and looked at:
// the 3D view shows its objects where the camera puts them, in their
// colours, and the text panel holds ink in both lines.
#include <unistd.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "gl_fixture.h"
#include "platform/core/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"

namespace afus::render_test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

class RenderSampleTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        register_ui_components();
        set_content_root(AFUS_CONTENT_DIR);
        std::string error = world_.system<SceneManager>().load_now("scenes/samples/render.scene.json");
        ASSERT_EQ(error, "");
    }

    // Where a world point lands in the output, in pixels from the bottom-left.
    Vec2 on_screen(std::string_view id) {
        Object* o = world_.find_by_scene_id(id);
        EXPECT_NE(o, nullptr) << id;
        Vec3 v = Camera::main(world_)->world_to_viewport_point(o->transform().position());
        return {v.x * kWidth, v.y * kHeight};
    }

    Picture load_png(const std::string& path) {
        Picture p;
        int channels = 0;
        stbi_uc* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
        EXPECT_NE(data, nullptr) << path;
        if (data) {
            p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
            stbi_image_free(data);
        }
        return p;
    }
};

TEST_F(RenderSampleTest, ScreenshotShowsTheSceneAndBothTextLines) {
    const std::string png = (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-afus_render_sample_test.png")).string();
    std::string error;
    if (!render_frames_to_png(world_, 30, png, error, {kWidth, kHeight})) GTEST_SKIP() << "no OpenGL context: " << error;
    const Picture pic = load_png(png);
    ASSERT_EQ(pic.width, kWidth);
    ASSERT_EQ(pic.height, kHeight);
    std::remove(png.c_str());

    // Not blank: many colours above the panel, and the sky is not all of it.
    std::set<int> colours;
    int sky = 0, total = 0;
    const Rgb bg{143, 181, 219};  // the camera's background colour
    for (int y = 200; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3) {
            Rgb c = pic.at(x, y);
            colours.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
            sky += std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) < 12;
            ++total;
        }
    EXPECT_GT(colours.size(), 200u);
    EXPECT_LT(sky, total / 2);

    // Objects in their colours where the camera projects them.
    struct Expect { const char* id; const char* what; bool (*ok)(Rgb); };
    const Expect expects[] = {
        {"hazard", "red hazard", [](Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }},
        {"figure_body", "green figure", [](Rgb c) { return c.g > c.r + 40 && c.g > c.b + 20; }},
        {"crate", "orange crate", [](Rgb c) { return c.r > c.b + 70 && c.g > c.b + 20; }},
        {"backdrop", "blue-grey backdrop", [](Rgb c) { return c.b > c.r + 10; }},
    };
    for (const Expect& e : expects) {
        Vec2 p = on_screen(e.id);
        Rgb c = pic.mean_around(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_TRUE(e.ok(c)) << e.what << " at (" << p.x << ", " << p.y << ") is " << c.r << "," << c.g << "," << c.b;
    }
    // The water strip runs across the bottom of the view, blue and lighter than the sea floor it covers.
    Vec2 water = on_screen("water");
    Rgb w = pic.mean_around(static_cast<int>(kWidth * 0.15f), static_cast<int>(water.y));
    EXPECT_GT(w.b, w.r + 30) << "water " << w.r << "," << w.g << "," << w.b;

    // Both text lines hold ink: light pixels on the dark panel, inside their rectangles.
    std::vector<UiDrawItem> items;
    collect_ui_draw_items(world_, {static_cast<float>(kWidth), static_cast<float>(kHeight)}, items);
    int text_items = 0;
    for (const UiDrawItem& item : items) {
        if (item.kind != UiDrawItem::Kind::Text) continue;
        ++text_items;
        int ink = 0, left = kWidth, right = 0;
        for (int y = static_cast<int>(item.min.y); y < static_cast<int>(item.max.y); ++y)
            for (int x = static_cast<int>(item.min.x); x < static_cast<int>(item.max.x); ++x)
                if (brightness(pic.at(x, y)) > 140) {
                    ++ink;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_GT(ink, 800) << "text \"" << item.text << "\"";
        // Centred lines: the ink's middle sits near the rectangle's middle.
        const float middle = (item.min.x + item.max.x) * 0.5f;
        EXPECT_NEAR((left + right) * 0.5f, middle, 20.0f) << "text \"" << item.text << "\"";
    }
    EXPECT_EQ(text_items, 2);

    // The health bar is filled to 70 %: red at 60 % of its width, dark at 85 %.
    Object* fill = world_.find_by_scene_id("health_fill");
    ASSERT_NE(fill, nullptr);
    std::optional<ScreenRect> bar = ui_screen_rect(*fill);
    ASSERT_TRUE(bar.has_value());
    const int bar_y = static_cast<int>(bar->center().y);
    Rgb filled = pic.at(static_cast<int>(bar->min.x + bar->size().x * 0.6f), bar_y);
    Rgb empty = pic.at(static_cast<int>(bar->min.x + bar->size().x * 0.85f), bar_y);
    EXPECT_GT(filled.r, 180);
    EXPECT_LT(empty.r, 120);
}

TEST_F(RenderSampleTest, FrameDrawsParticlesAndStaysWithinTheQualitySize) {
    AFUS_OPEN_WINDOW_OR_SKIP(kWidth / 2, kHeight / 2);
    render(20);
    RenderSystem& render_system = world_.system<RenderSystem>();
    EXPECT_GT(render_system.stats().particles, 10);
    EXPECT_EQ(render_system.stats().ui_items, 5);  // two bar parts, the panel, two lines
    EXPECT_EQ(render_system.main_view().size(), (RenderSize{1024, 512}));

    // The lowest quality draws the 3D view at 256 x 128 and still fills the window.
    render_system.set_quality_level(0);
    Picture pic = render(1);
    EXPECT_EQ(read_texture(render_system.main_view()).width, 256);
    Vec2 p = on_screen("hazard");
    Rgb c = pic.mean_around(static_cast<int>(p.x / 2), static_cast<int>(p.y / 2));
    EXPECT_GT(c.r, c.g + 60);
}

}  // namespace
}  // namespace afus::render_test
