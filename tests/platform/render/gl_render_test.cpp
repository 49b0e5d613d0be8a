// Drawing on the GPU, one behaviour per test, each on a small scene in front
// of a camera at the origin looking along +z.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "gl_fixture.h"

namespace afus::render_test {
namespace {

const Color kBackground{0, 0, 0.5f, 1};

// Copies the camera's image into a small point-filtered texture and back: the
// view shows as square blocks (the game's pixelation effect works this way).
class BlockyEffect : public CameraImageEffect {
    AFUS_COMPONENT(BlockyEffect, CameraImageEffect)
    std::unique_ptr<RenderTexture> low;
    int calls = 0;
    void on_render_image(RenderTexture& source, RenderTexture& destination, ImageBlit& blit) override {
        if (!low) {
            low = std::make_unique<RenderTexture>(RenderTextureSettings{.width = 16, .height = 16, .depth_bits = 0,
                                                                        .filter = TextureFilter::Point},
                                                  "Low");
            low->create();
        }
        blit.blit(source, *low);
        blit.blit(*low, destination);
        ++calls;
    }
};
AFUS_DEFINE_COMPONENT(BlockyEffect)

class GlRenderTest : public GlTest {
protected:
    Camera& add_camera(Vec3 position = {0, 0, -5}) {
        Object& o = world_.create_object("Camera");
        o.transform().set_position(position);
        Camera& c = o.add_component<Camera>();
        c.is_main = true;
        c.background_color = kBackground;
        return c;
    }
    Light& add_sun(Color color = Color::white()) {
        Object& o = world_.create_object("Sun");
        o.transform().set_euler_angles({0, 0, 0});  // shining along +z, onto faces that look at the camera
        Light& l = o.add_component<Light>();
        l.color = color;
        l.shadows = false;
        return l;
    }
    MeshRenderer& add_mesh(const char* mesh, Vec3 position, Color color, Vec3 scale = Vec3::one()) {
        Object& o = world_.create_object(mesh);
        o.transform().set_position(position);
        o.transform().set_local_scale(scale);
        MeshRenderer& r = o.add_component<MeshRenderer>();
        r.set_mesh_name(mesh);
        r.lit = false;  // exact colours unless a test is about light
        r.set_color(color);
        return r;
    }
    static Rgb centre(const Picture& p) { return p.mean_around(p.width / 2, p.height / 2); }
    static bool is_background(Rgb c) { return c.r < 10 && c.g < 10 && std::abs(c.b - 128) < 10; }
};

TEST_F(GlRenderTest, AlphaBlendingSwitchFadesAnObjectOut) {
    AFUS_OPEN_WINDOW_OR_SKIP();
    add_camera();
    MeshRenderer& box = add_mesh("box", {0, 0, 0}, {1, 0, 0, 1}, {3, 3, 3});
    Rgb opaque = centre(render());
    EXPECT_GT(opaque.r, 240);
    EXPECT_LT(opaque.b, 10);

    // The hit-flash fade's switch, by property and keyword names.
    std::shared_ptr<Material> m = box.material();
    m->set_float("_Mode", 2);
    m->set_int("_SrcBlend", 5);
    m->set_int("_DstBlend", 10);
    m->set_int("_ZWrite", 0);
    m->disable_keyword("_ALPHATEST_ON");
    m->enable_keyword("_ALPHABLEND_ON");
    m->disable_keyword("_ALPHAPREMULTIPLY_ON");
    m->render_queue = 3000;
    m->color.a = 0.5f;
    Rgb half = centre(render());
    EXPECT_NEAR(half.r, 128, 6);
    EXPECT_NEAR(half.b, 64, 6);
    m->color.a = 0;
    EXPECT_TRUE(is_background(centre(render())));
}

TEST_F(GlRenderTest, ImageEffectTurnsTheViewIntoBlocks) {
    AFUS_OPEN_WINDOW_OR_SKIP(320, 320);
    Camera& camera = add_camera();
    add_sun();
    MeshRenderer& ball = add_mesh("sphere", {0, 0, 0}, {1, 0.5f, 0, 1}, {3, 3, 3});
    ball.lit = true;
    auto& effect = camera.object().add_component<BlockyEffect>();
    Picture p = render();
    EXPECT_EQ(effect.calls, 1);
    // 320 pixels over 16 texels: blocks of 20 x 20 with one colour each.
    int uniform_blocks = 0, coloured_blocks = 0;
    for (int by = 0; by < 16; ++by)
        for (int bx = 0; bx < 16; ++bx) {
            Rgb first = p.at(bx * 20 + 1, by * 20 + 1);
            bool same = true;
            for (int y = 1; y < 19; y += 3)
                for (int x = 1; x < 19; x += 3) {
                    Rgb c = p.at(bx * 20 + x, by * 20 + y);
                    same = same && c.r == first.r && c.g == first.g && c.b == first.b;
                }
            uniform_blocks += same;
            coloured_blocks += first.r > 100;
        }
    EXPECT_EQ(uniform_blocks, 256);
    EXPECT_GT(coloured_blocks, 20);  // the ball is still there, in blocks
}

TEST_F(GlRenderTest, ShadowOnlyAndDisabledRenderersAreNotDrawn) {
    AFUS_OPEN_WINDOW_OR_SKIP();
    add_camera();
    MeshRenderer& box = add_mesh("box", {0, 0, 0}, {1, 0, 0, 1}, {3, 3, 3});
    box.set_shadows_only();
    EXPECT_TRUE(is_background(centre(render())));
    box.shadow_casting = ShadowCasting::On;
    EXPECT_FALSE(is_background(centre(render())));
    box.set_enabled(false);
    EXPECT_TRUE(is_background(centre(render())));
}

TEST_F(GlRenderTest, RuntimeMeshIsDrawnAndRedrawnWhenChanged) {
    AFUS_OPEN_WINDOW_OR_SKIP();
    add_camera();
    MeshRenderer& r = add_mesh("quad", {0, 0, 0}, {0, 1, 0, 1});
    auto mesh = std::make_shared<Mesh>();
    const Vec3 big[3] = {{-2, -2, 0}, {0, 2, 0}, {2, -2, 0}};  // clockwise seen from the camera
    const std::uint32_t tri[3] = {0, 1, 2};
    mesh->set_vertices(big);
    mesh->set_triangles(tri);
    r.set_mesh(mesh);
    EXPECT_GT(centre(render()).g, 240);
    const Vec3 aside[3] = {{2, -2, 0}, {3, 2, 0}, {4, -2, 0}};
    mesh->set_vertices(aside);
    EXPECT_TRUE(is_background(centre(render())));
}

TEST_F(GlRenderTest, CameraWithATargetDrawsIntoThatTexture) {
    AFUS_OPEN_WINDOW_OR_SKIP();
    add_camera();
    add_mesh("box", {0, 0, 0}, {1, 0, 0, 1}, {3, 3, 3});
    Camera& side = add_camera({100, 0, -5});
    side.is_main = false;
    side.target_texture = "Mirror";
    add_mesh("box", {100, 0, 0}, {0, 1, 0, 1}, {3, 3, 3});
    Picture screen = render();
    EXPECT_GT(centre(screen).r, 240);
    RenderTexture* mirror = world_.system<RenderSystem>().find_render_texture("Mirror");
    ASSERT_NE(mirror, nullptr);
    Rgb m = centre(read_texture(*mirror));
    EXPECT_GT(m.g, 240);
    EXPECT_LT(m.r, 10);
}

TEST_F(GlRenderTest, LightColourTintsLitSurfaces) {
    AFUS_OPEN_WINDOW_OR_SKIP();
    add_camera();
    world_.system<RenderSystem>().environment().ambient_sky = Color::black();
    world_.system<RenderSystem>().environment().ambient_ground = Color::black();
    Light& sun = add_sun({1, 0, 0, 1});
    MeshRenderer& box = add_mesh("box", {0, 0, 0}, Color::white(), {3, 3, 3});
    box.lit = true;
    Rgb red = centre(render());
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g + red.b, 20);
    sun.color = {0, 0, 1, 1};  // a torch changing colour
    Rgb blue = centre(render());
    EXPECT_GT(blue.b, 200);
    EXPECT_LT(blue.r + blue.g, 20);
}

TEST_F(GlRenderTest, TextureOffsetMovesTheTexture) {
    AFUS_OPEN_WINDOW_OR_SKIP();
    add_camera();
    // "stripes": eight stripes across, light and darker in turn, one metre
    // each here; half a stripe to the side puts the view's centre mid-stripe.
    MeshRenderer& wall = add_mesh("quad", {0.5f, 0, 0}, Color::white(), {8, 8, 1});
    wall.texture = {"stripes"};
    const int first = brightness(centre(render()));
    wall.material()->set_texture_offset("_MainTex", {0.125f, 0});  // one stripe along
    const int shifted = brightness(centre(render()));
    EXPECT_GT(std::abs(first - shifted), 25);
    wall.material()->set_texture_offset("_MainTex", {0.25f, 0});  // two stripes: back to the first look
    EXPECT_NEAR(brightness(centre(render())), first, 3);
}

TEST_F(GlRenderTest, LineRendererDrawsARibbonFacingTheCamera) {
    AFUS_OPEN_WINDOW_OR_SKIP();
    add_camera();
    Object& o = world_.create_object("Aim");
    LineRenderer& line = o.add_component<LineRenderer>();
    const Vec3 points[2] = {{-3, 0, 0}, {3, 0, 0}};
    line.set_positions(points);
    line.start_width = line.end_width = 0.5f;
    line.start_color = line.end_color = {1, 1, 0, 1};
    Picture p = render();
    Rgb c = centre(p);
    EXPECT_GT(c.r, 240);
    EXPECT_GT(c.g, 240);
    // Half a metre wide at 5 m: well under a fifth of the view's height.
    EXPECT_TRUE(is_background(p.mean_around(p.width / 2, p.height / 2 + p.height / 5, 1)));
}

// Phones have OpenGL ES 3.0: the same shaders must build and draw the same there.
TEST_F(GlRenderTest, OpenGlEsContextDrawsTheSameLitScene) {
    auto draw = [&](bool gles, std::string& description) {
        World world;
        Object& cam = world.create_object("Camera");
        cam.transform().set_position({0, 0, -5});
        cam.add_component<Camera>().background_color = kBackground;
        Object& sun = world.create_object("Sun");
        sun.transform().set_euler_angles({30, -20, 0});
        sun.add_component<Light>();
        Object& ball = world.create_object("Ball");
        ball.transform().set_local_scale({3, 3, 3});
        MeshRenderer& r = ball.add_component<MeshRenderer>();
        r.set_mesh_name("sphere");
        r.set_color({0.9f, 0.6f, 0.2f, 1});
        r.texture = {"noise"};
        WindowSettings s;
        s.width = s.height = 64;
        s.hidden = s.offscreen = true;
        s.vsync_from_time = false;
        s.prefer_gles = gles;
        std::string error;
        auto window = GameWindow::open(world, s, error);
        Picture p;
        if (!window) return p;
        description = window->gl_description();
        window->step(1.0f / 60);
        RenderSize size;
        world.system<RenderSystem>().read_output_pixels(p.rgba, size);
        p.width = size.width;
        p.height = size.height;
        return p;
    };
    std::string desktop_name, es_name;
    Picture desktop = draw(false, desktop_name);
    Picture es = draw(true, es_name);
    if (desktop.rgba.empty() || es.rgba.empty()) GTEST_SKIP() << "no desktop GL and OpenGL ES contexts here";
    EXPECT_NE(es_name.find("OpenGL ES"), std::string::npos) << es_name;
    ASSERT_EQ(desktop.rgba.size(), es.rgba.size());
    int worst = 0;
    for (std::size_t i = 0; i < desktop.rgba.size(); ++i) worst = std::max(worst, std::abs(desktop.rgba[i] - es.rgba[i]));
    EXPECT_LE(worst, 8) << desktop_name << " against " << es_name;
}

// ---------------------------------------------------------------- batches and culling

// Renderers of one mesh and one kind of material are one instanced draw, yet
// each keeps its own colour and place; what the camera cannot see is not drawn.
TEST_F(GlRenderTest, SameMeshRenderersDrawTogetherInTheirOwnColours) {
    AFUS_OPEN_WINDOW_OR_SKIP();
    add_camera({0, 0, -10});
    add_mesh("box", {-2.5f, 0, 0}, {1, 0, 0, 1}, {2, 2, 2});
    add_mesh("box", {0, 0, 0}, {0, 1, 0, 1}, {2, 2, 2});
    add_mesh("box", {2.5f, 0, 0}, {0, 0, 1, 1}, {2, 2, 2});
    add_mesh("box", {0, 0, -20}, {1, 1, 1, 1}, {2, 2, 2});  // behind the camera
    add_mesh("box", {60, 0, 0}, {1, 1, 1, 1}, {2, 2, 2});   // far off to the side
    const Picture p = render();
    const RenderStats& stats = world_.system<RenderSystem>().stats();
    EXPECT_EQ(stats.draw_calls, 1);
    EXPECT_EQ(stats.triangles, 3 * 12) << "only the three boxes in view";
    // Each box where the camera puts it, in its own colour.
    auto at = [&](Vec3 world) {
        const Vec3 v = Camera::main(world_)->world_to_viewport_point(world);
        return p.mean_around(static_cast<int>(v.x * static_cast<float>(p.width)), static_cast<int>(v.y * static_cast<float>(p.height)), 1);
    };
    const Rgb red = at({-2.5f, 0, -1}), green = at({0, 0, -1}), blue = at({2.5f, 0, -1});
    EXPECT_GT(red.r, 240);
    EXPECT_LT(red.g + red.b, 10);
    EXPECT_GT(green.g, 240);
    EXPECT_LT(green.r + green.b, 10);
    EXPECT_GT(blue.b, 240);
    EXPECT_LT(blue.r + blue.g, 10);
}

TEST_F(GlRenderTest, DifferentMeshesOrLightingAreSeparateDraws) {
    AFUS_OPEN_WINDOW_OR_SKIP();
    add_camera({0, 0, -10});
    add_mesh("box", {-2, 0, 0}, {1, 0, 0, 1});
    add_mesh("box", {-1, 2, 0}, {1, 0, 0, 1});
    add_mesh("sphere", {2, 0, 0}, {0, 1, 0, 1});
    MeshRenderer& lit = add_mesh("box", {0, -2, 0}, {0, 0, 1, 1});
    lit.lit = true;  // another program
    render();
    EXPECT_EQ(world_.system<RenderSystem>().stats().draw_calls, 3);
}

// ---------------------------------------------------------------- program cache

// Linked programs are kept in the cache folder; a later start with a damaged
// file in it draws the same picture and writes the file again.
TEST_F(GlRenderTest, ProgramCacheIsWrittenAndADamagedFileIsReplaced) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("afus-program-cache-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    world_.system<RenderSystem>().set_program_cache_folder(folder.string());
    AFUS_OPEN_WINDOW_OR_SKIP();
    add_camera();
    add_mesh("box", {0, 0, 0}, {1, 0, 0, 1}, {3, 3, 3});
    const Rgb first = centre(render());
    EXPECT_GT(first.r, 240);
    std::vector<fs::path> files;
    if (fs::exists(folder))
        for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    if (files.empty()) {
        fs::remove_all(folder);
        GTEST_SKIP() << "this driver hands out no program binaries";
    }
    for (const fs::path& f : files) {
        std::FILE* out = std::fopen(f.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fputs("not a program", out);
        std::fclose(out);
    }
    window_.reset();
    AFUS_OPEN_WINDOW_OR_SKIP();
    const Rgb again = centre(render());
    EXPECT_EQ(again.r, first.r);
    EXPECT_EQ(again.g, first.g);
    EXPECT_EQ(again.b, first.b);
    for (const fs::path& f : files) EXPECT_GT(fs::file_size(f), 64u) << f << " written again";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace afus::render_test
