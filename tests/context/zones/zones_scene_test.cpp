// A scene file names every zone, doorway and passage by its exact type and
// field names; in a running world the physics step's trigger events arm the
// zones, and the button-driven zones answer their bound button.
#include "context/zones/BoolSelectorWithTrigger.h"
#include "context/zones/MachinSoti.h"
#include "context/zones/PlayerTriggerHandler.h"
#include "context/zones/a3YOYA9TIYOU.h"
#include "context/zones/register_zones.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_system.h"
#include "platform/core/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "zone_fixture.h"

namespace afus {
namespace {

namespace state = contract::state;

// Loads the wiring scene once per test. Load failures are kept in `error` because a fatal gtest
// assertion can't be used in a constructor, so each test asserts that it is empty before it
// touches an object.
class ZonesScene : public ::testing::Test {
protected:
    // Declared before `world`, so the capture is already open while the world is built and
    // outlives it.
    LogCapture log;
    World world;
    std::string error;

    ZonesScene() {
        // The scene file refers to components by type name, so every registration has to come
        // before load_now.
        register_physics_components();
        register_animation_components();
        register_ui_components();
        register_audio_components();
        register_context_zone_components();
        set_content_root(AFUS_CONTENT_DIR);
        error = world.system<SceneManager>().load_now(AFUS_TEST_DATA_DIR "/context/zones/data/zones_wiring.scene.json");
    }
    // Dereferences the lookup result directly, so `id` must be one that the scene file defines.
    Object& object(const char* id) { return *world.find_by_scene_id(id); }
    Animator& player_anim() { return *object("player").get_component<Animator>(); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.step_frame(test::kFrame);
    }
};

TEST_F(ZonesScene, LoadsWithEveryFieldByName) {
    ASSERT_EQ(error, "");
    auto* selector = object("wallRun").get_component<BoolSelectorWithTrigger>();
    EXPECT_EQ(selector->selectedType, BoolType::Ground);
    EXPECT_EQ(object("held").get_component<a3YOYA9TIYOU>()->posX, 4979.5f) << "the code default";
    auto* walk = object("walkIn").get_component<PlayerTriggerHandler>();
    EXPECT_EQ(walk->moveSpeed, 3);
    EXPECT_EQ(walk->stopDistance, 0.1f);
    auto* machine = object("launcher").get_component<MachinSoti>();
    EXPECT_EQ(machine->sonRosorVolume, 0.5f);
    EXPECT_EQ(machine->rosor.path, "generated:coin");
}

TEST_F(ZonesScene, PhysicsStepArmsAStaysZoneOncePerJump) {
    ASSERT_EQ(error, "");
    // One frame passes in the default state before the jump state is forced, so the zone is first
    // met by a player who is not jumping.
    run(1);
    player_anim().play(state::sotiRun);
    run(3);
    EXPECT_EQ(player_anim().current_state_name(), state::AyiSor);
    // The other stays-zone test shows the player starting at y = 500. A snap to y = 4 therefore
    // carries it far from where it met the zone.
    EXPECT_EQ(object("player").transform().position(), (Vec3{3, 4, -0.98f})) << "snapped out of the volume";
    test::expect_euler(object("player").transform().euler_angles(), {0, 270, 0});
}

TEST_F(ZonesScene, WalkingThroughAStaysZoneLeavesThePlayerAlone) {
    ASSERT_EQ(error, "");
    // Four frames match the 1 + 3 of the jump test. Only the forced sotiRun is left out, so any
    // difference in outcome comes from the player's state.
    run(4);
    EXPECT_EQ(player_anim().current_state_name(), state::BlendTree);
    EXPECT_EQ(object("player").transform().position(), (Vec3{0, 500, -0.98f}));
}

TEST_F(ZonesScene, TheBoundButtonReachesEveryButtonDrivenZone) {
    ASSERT_EQ(error, "");
    run(1);
    // Hanging by T3ANGGGECHEpIKI: the shared button lets go.
    player_anim().play(state::a3yoya9HAJA);
    object("hand").get_component<Button>()->on_click.invoke();
    EXPECT_EQ(player_anim().current_state_name(), state::sotiIri);
    // The warning says that Button1 is not bound. A count of zero shows that the scene's button
    // reference was resolved.
    EXPECT_EQ(log.count("⚠️ الزر Button1 غير مربوط!"), 0u);
}

}  // namespace
}  // namespace afus
