// The physics sample scene, loaded as a level is: friction, a material file,
// an inline material and the logging trigger zone at work.
#include "physics_test_scene.h"
#include "platform/core/content.h"
#include "platform/render/render.h"
#include "platform/scene/scene_manager.h"

namespace afus::test {
namespace {

TEST(PhysicsSample, CratesSlideOffTheRampThroughTheZone) {
    set_content_root(AFUS_CONTENT_DIR);
    register_physics_components();
    register_render_components();  // the sample has a camera and lit renderers
    World world;
    LogCapture log;
    ASSERT_EQ(world.system<SceneManager>().load_now("scenes/samples/physics.scene.json"), "");
    for (int i = 0; i < 300; ++i) world.step_frame(kFrame);
    for (const char* line : {"Zone: IceCrate entered", "Zone: IceCrate left", "Zone: Ball entered", "Zone: Ball left"})
        EXPECT_EQ(log.count(line), 1u) << line;
    EXPECT_EQ(log.count("Zone: Crate entered"), 0u) << "friction holds the plain crate on the ramp";
    Object* crate = world.find_by_scene_id("crate");
    Object* ice = world.find_by_scene_id("icecrate");
    ASSERT_TRUE(crate && ice);
    EXPECT_GT(crate->transform().position().y, 1.0f);
    EXPECT_GT(ice->transform().position().x, 4.5f);
    EXPECT_NEAR(ice->transform().position().y, 0.25f, 0.01f);
    EXPECT_EQ(log.lines().size(), 4u) << "and nothing else was logged: no bad field, no error";
}

}  // namespace
}  // namespace afus::test
