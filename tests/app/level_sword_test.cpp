// The sword in the game's own levels: Level4's statues and Level6's walker
// answer a stroke of the hero standing beside them, through the sword volume
// the attack states show.
#include <gtest/gtest.h>

#include "app/registry.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"
#include "puzzles/statues/statue_puzzle.h"

namespace afus {
namespace {

class LevelSword : public ::testing::Test {
protected:
    void SetUp() override {
        register_all_components();
        set_content_root(AFUS_CONTENT_DIR);
        set_prefs_path("");
        world.system<InputSystem>().set_screen_size({1280, 720});
        world.system<UiSystem>().set_screen_size({1280, 720});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step_frame(1.0f / 60.0f);
    }
    // Puts the hero at x, facing +x, lets it settle, strikes once and plays the stroke out.
    void strike_from(float x) {
        Object* player = world.find_by_scene_id("player");
        ASSERT_NE(player, nullptr);
        Vec3 p = player->transform().position();
        player->transform().set_position({x, p.y, p.z});
        frames(30);
        world.send_message(*player, "Attack");
        frames(60);
    }
    LogCapture log;
    World world;
};

TEST_F(LevelSword, AStrokeBesideAStatueRaisesIt) {
    ASSERT_EQ(world.system<SceneManager>().load_now("Level4"), "");
    frames(10);
    Object* statue = world.find_by_scene_id("statueBlue");
    ASSERT_NE(statue, nullptr);
    strike_from(statue->transform().position().x - 0.9f);
    auto* movement = statue->get_component<StatueMovement>();
    ASSERT_NE(movement, nullptr);
    EXPECT_TRUE(movement->isPulled);
    // Behind the hero, out of the blade's reach: untouched.
    Object* behind = world.find_by_scene_id("statueRed");
    ASSERT_NE(behind, nullptr);
    EXPECT_FALSE(behind->get_component<StatueMovement>()->isPulled);
}

}  // namespace
}  // namespace afus
