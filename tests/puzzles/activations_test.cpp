// Movers, zone keys, lift calls, spawners and switches.
#include <gtest/gtest.h>

#include "platform/animation/animation_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "puzzles/activations/lifts.h"
#include "puzzles/activations/movers.h"
#include "puzzles/activations/spawners.h"
#include "puzzles/activations/switches.h"
#include "puzzles/activations/zones.h"

namespace afus {
namespace {

// Checks small puzzle pieces one at a time in a world built by hand. A test creates the objects,
// fills in the component's references, usually steps one frame so that the pieces can start, and
// then calls trigger callbacks and press methods directly instead of moving bodies into each
// other. Time passes only through frames, at a fixed 1/60 s a step, so positions and lifetimes can
// be worked out from frame counts. Results are read from the objects afterwards, at once where the
// effect belongs to the call and after a frame where an animator or a removal is involved.
struct Activations : ::testing::Test {
    void SetUp() override { register_physics_components(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step_frame(1.0f / 60.0f);
    }
    Collider& body(const char* tag) {
        Object& o = world.create_object(tag);
        o.set_tag(tag);
        return o.add_component<SphereCollider>();
    }
    LogCapture log;
    World world;
};

TEST_F(Activations, TheShuttleEasesThreeMetresInTwoSecondsPausesAndComesBack) {
    Object& o = world.create_object("Shuttle");
    o.transform().set_position({10, 1, 0});
    o.add_component<SmoothMoveWithSound>();
    frames(1);  // start: the first leg's first frame, at elapsed 0
    // Frame numbers count from the start frame, so frame n lies at (n - 1) / 60 s. The expected x
    // follows a smooth step over the 3 m: frame 31 is 0.5 s, a quarter of the leg, and 3 * 0.25^2
    // - 2 * 0.25^3 = 0.15625 of 3 m is 0.46875. Frame 61 is half way, 121 the far end, 150 falls
    // in the pause and 275 is home again.
    struct Check {
        int frame;
        float x;
    } checks[] = {{31, 10.46875f}, {61, 11.5f}, {121, 13}, {150, 13}, {275, 10}};
    int at = 1;
    for (const Check& c : checks) {
        // The table holds absolute frames, so only the difference is stepped; at begins at 1
        // because the start frame has already run.
        frames(c.frame - at);
        at = c.frame;
        EXPECT_NEAR(o.transform().position().x, c.x, 0.02f) << "frame " << c.frame;
    }
}

TEST_F(Activations, TheSwingSoundsOnceAtEachTurn) {
    Object& o = world.create_object("Swing");
    o.transform().set_position({5, 0, 0});
    auto& source = o.add_component<AudioSource>();
    source.play_on_start = false;
    auto& swing = o.add_component<MoveWithSounds>();
    swing.forwardClip = AssetRef{"generated:forward"};
    swing.backwardClip = AssetRef{"generated:back"};
    // Both begin outside the swing's range on the wrong side, so the first frame replaces them.
    // The swing is placed at 5 and must reach 3 m to either side, 2 and 8.
    float lo = 100, hi = -100;
    std::vector<std::string> turns;
    std::string last;
    // 420 frames, 7 s: long enough for the four turns listed below.
    for (int i = 0; i < 60 * 7; ++i) {
        frames(1);
        lo = std::min(lo, o.transform().position().x);
        hi = std::max(hi, o.transform().position().x);
        // A turn is seen as a change of clip path, and last is updated in the same statement. The
        // same clip played twice running would therefore count once.
        if (source.clip.path != last) turns.push_back(last = source.clip.path);
    }
    EXPECT_NEAR(lo, 2, 0.05f);
    EXPECT_NEAR(hi, 8, 0.05f);
    // The first frame jumps from where the swing was placed to its left end:
    // that is a turn too. Then one clip at each end, none in between.
    EXPECT_EQ(turns, (std::vector<std::string>{"generated:back", "generated:forward", "generated:back",
                                               "generated:forward"}));
}

TEST_F(Activations, ZoneKeysWorkOnlyWhileThePlayerIsInTheirZone) {
    std::string error;
    auto controller = parse_controller(R"({ "parameters": [], "layers": [ { "defaultState": "0", "states": [
        { "name": "0", "loop": true, "length": 1 }, { "name": "1", "loop": true, "length": 1 } ] } ] })",
                                       "door.controller.json", error);
    auto& door = world.create_object("Door").add_component<Animator>();
    door.set_controller(controller);
    Object& lock = world.create_object("Lock");
    auto& key = world.create_object("Zone").add_component<activeKeyyyy>();
    key.cadna = &lock;
    key.door = &door;
    Collider& player = body("Player");
    frames(1);
    // The press comes before the player has entered, so the lock must stay where it is.
    key.ActiveKey();
    EXPECT_TRUE(lock.active_self());
    key.on_trigger_enter(player);
    key.ActiveKey();
    // The animator's state name is read a frame after the call that changes it.
    frames(1);
    EXPECT_FALSE(lock.active_self());
    EXPECT_EQ(door.current_state_name(), "1");
    // Leaving must clear hh, the flag that goes with being in the zone.
    key.on_trigger_exit(player);
    EXPECT_FALSE(key.hh);
}

TEST_F(Activations, TheLiftCallBoardsOnlyAtAStopFacingRight) {
    std::string error;
    auto controller = parse_controller(R"({ "parameters": [ { "name": "Ali", "type": "bool" } ],
        "layers": [ { "defaultState": "1", "states": [
        { "name": "1", "loop": true, "length": 1 }, { "name": "2", "loop": true, "length": 1 } ] } ] })",
                                       "lift.controller.json", error);
    auto& lift = world.create_object("Lift").add_component<Animator>();
    lift.set_controller(controller);
    Object& platform = world.create_object("Platform");
    Object& player = world.create_object("Player");
    auto& movement = player.add_component<PlayerMovement>();
    auto& call = world.create_object("Call").add_component<SansotrAli>();
    call.SANSOR = &lift;
    call.POSE = &platform;
    call.Playerp = &player;
    call.ppo = &movement;
    frames(1);
    // The first two cases each miss one condition: the right facing with the platform elsewhere,
    // then the right height with the wrong facing. The third has both, and its -2.2205 beside the
    // -2.22 above it shows that the height need not match to the last digit.
    struct Case {
        bool facing_right;
        float platform_y;
        bool boards;
    } cases[] = {{true, 0.0f, false}, {false, -2.22f, false}, {true, -2.2205f, true}};
    for (const Case& c : cases) {
        movement.rr = c.facing_right;
        platform.transform().set_position({0, c.platform_y, 0});
        // Player and parameter are reset for each case, so what an earlier case did cannot pass
        // for a boarding. Boarding shows in two places, the Ali parameter and the player's x, and
        // both must agree.
        player.transform().set_position({700, 0, -0.98f});
        lift.set_bool("Ali", false);
        call.Afus();
        EXPECT_EQ(lift.get_bool("Ali"), c.boards) << c.platform_y;
        EXPECT_FLOAT_EQ(player.transform().position().x, c.boards ? 754.5196f : 700.0f);
    }
}

TEST_F(Activations, SpawnersCopyTemplatesAndTheTimedCopiesGo) {
    Object& t = world.create_object("Spark");
    t.set_template(true);
    Object& point = world.create_object("Point");
    point.transform().set_position({3, 4, 0});
    auto& spawner = world.create_object("Spawner").add_component<Spawner>();
    spawner.templateToSpawn = &t;
    spawner.spawnPoint = &point;
    frames(1);
    // Counted once the template, point and spawner exist, so the one extra object can only be the
    // copy.
    std::size_t before = world.object_count();
    spawner.SpawnTemplate();
    EXPECT_EQ(world.object_count(), before + 1);
    // The copy is the newest root and so the last in the list. It must stand at the spawn point
    // and be active.
    EXPECT_EQ(world.roots().back()->transform().position(), (Vec3{3, 4, 0}));
    EXPECT_TRUE(world.roots().back()->active_self());
    // 119 frames are 1.98 s and the copy is still there; two more make 121 frames, just past 2 s,
    // and it is gone.
    frames(119);
    EXPECT_EQ(world.object_count(), before + 1);
    frames(2);
    EXPECT_EQ(world.object_count(), before);
}

TEST_F(Activations, AStoneFreesTheKeyAndSwitchesShowWhatTheyHold) {
    Object& key = world.create_object("Key");
    key.set_active(false);
    Object& holder = world.create_object("Holder");
    // The holder is destroyed further down, after which the plain reference must not be used.
    // ObjectRef can still be asked, and turns false once its object is gone.
    ObjectRef holder_ref(&holder);
    holder.add_component<trueeKeyyy>().key = &key;
    Object& shown = world.create_object("Shown");
    shown.set_active(false);
    auto& inside = world.create_object("Inside").add_component<Truefinnn>();
    inside.obj = &shown;
    Collider& player = body("Player");
    Collider& stone = body("bb");
    frames(1);
    // The player's touch must not free the key; the body tagged bb does.
    holder.get_component<trueeKeyyy>()->on_trigger_enter(player);
    EXPECT_FALSE(key.active_self());
    holder.get_component<trueeKeyyy>()->on_trigger_enter(stone);
    frames(1);
    EXPECT_TRUE(key.active_self());
    EXPECT_FALSE(holder_ref);
    // Showing and hiding happen inside the callbacks, so no frame is stepped between call and
    // check.
    inside.on_trigger_enter(player);
    EXPECT_TRUE(shown.active_self());
    inside.on_trigger_exit(player);
    EXPECT_FALSE(shown.active_self());
}

}  // namespace
}  // namespace afus
