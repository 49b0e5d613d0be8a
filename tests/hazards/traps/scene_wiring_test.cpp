// The traps as level designers write them: a fixture scene that sets every
// field of every trap and shooter loads through the program's own
// registration and runs for a while without a line.
#include <gtest/gtest.h>

#include "app/registry.h"
#include "hazards/traps/cannon_shooter.h"
#include "hazards/traps/turret_shoot.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/scene_manager.h"

namespace afus {
namespace {

TEST(TrapWiring, EveryTrapLoadsWithEveryFieldFromASceneFileAndRunsQuietly) {
    register_all_components();
    set_prefs_path("");
    LogCapture log;
    World world;
    ASSERT_EQ(world.system<SceneManager>().load_now("scenes/fixtures/traps_wiring.scene.json"), "");
    for (int i = 0; i < 180; ++i) world.step_frame(1.0f / 60.0f);
    for (const LogLine& line : log.lines()) ADD_FAILURE() << line.text;

    Object* cannon = world.find_by_scene_id("cannon");
    ASSERT_NE(cannon, nullptr);
    EXPECT_FLOAT_EQ(cannon->get_component<CannonShooter>()->force, 4.0f);
    int balls = 0;
    for (Object* root : world.roots())
        if (root->name() == "Ball" && !root->is_template()) ++balls;
    EXPECT_EQ(balls, 2) << "a ball every 0.5 s, each gone 0.75 s after its shot";
    const TurretShoot& turret = *world.find_by_scene_id("turret")->get_component<TurretShoot>();
    ASSERT_TRUE(turret.lineRenderer.get());
    EXPECT_TRUE(turret.lineRenderer->enabled()) << "nobody in its sight";
    world.clear();
}

}  // namespace
}  // namespace afus
