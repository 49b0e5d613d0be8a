// The player's sounds on their events, the floors that change the footsteps,
// the avatar swaps, the hand helpers, the drop trap and the frame pacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../player_fixture.h"
#include "platform/audio/audio.h"
#include "player/avatar/avatar_switchers.h"
#include "player/avatar/drop_trap_and_pacing.h"
#include "player/avatar/hand_ik.h"
#include "player/avatar/player_sounds.h"

namespace afus::test {
namespace {

// One clip serves every slot, because these tests count voices and do not look at which sound is
// heard.
const AssetRef kClip{"generated:hit"};

class SoundTest : public PlayerFixture {
protected:
    AudioSource& source = player.add_component<AudioSource>();
    // Otherwise the source could start a voice of its own and spoil the counts.
    SoundTest() { source.play_on_start = false; }
    int voices() { return audio_system(world).mixer().active_voice_count(); }
    // How many voices the call started.
    template <class F>
    int sounds(F&& call) {
        // No frame runs between the two counts, so no voice has time to end and the difference is
        // what the call started.
        const int before = voices();
        call();
        return voices() - before;
    }
};

// ---------------------------------------------------------------- footsteps
TEST_F(SoundTest, FootstepsSoundInTheirBandOfXAndOnlyWithHorizontalInput) {
    SonStepPlayerr& steps = player.add_component<SonStepPlayerr>();
    steps.leftStep = kClip;
    struct Case {
        bool run_event;
        float x, horizontal;
        int expected;
    };
    // The two bands meet at 0.5: walking sounds at 0.3 and -0.48 but not at 0.5, running sounds at
    // 0.5 and 1.99 but not at 0.49. One X therefore never gives a double step. The rows with zero
    // input stay silent although X is inside the band, as when the blend is still settling after
    // the stick is let go.
    const Case cases[] = {
        {false, 0.3f, 0.3f, 1},  {false, 0.5f, 0.5f, 0},  {false, -0.48f, -0.5f, 1}, {false, 0.3f, 0.0f, 0},
        {true, 0.3f, 0.3f, 0},   {true, 0.5f, 0.5f, 1},   {true, 1.99f, 1.0f, 1},    {true, 0.49f, 0.5f, 0},
        {true, 0.8f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.run_event ? "run" : "walk") + " X=" + std::to_string(c.x) +
                     " input=" + std::to_string(c.horizontal));
        axes(c.horizontal);
        run(1);
        // Set after the frame, because the frame may write X itself; the step call then sees
        // exactly the value of the row.
        animator.set_float("X", c.x);
        EXPECT_EQ(sounds([&] { c.run_event ? steps.stepRunDarwat() : steps.stepWalk(); }), c.expected);
    }
    steps.Volumeson = 0.3f;
    // The volume setting reaches the walking volume during a frame, not at the moment it is
    // assigned.
    run(1);
    EXPECT_FLOAT_EQ(steps.footStepsVolumeWalk, 0.3f);
}

TEST_F(SoundTest, AFloorLendsItsStepsWhileThePlayerStaysAndGivesBackTheOnesItFound) {
    SonStepPlayerr& steps = player.add_component<SonStepPlayerr>();
    steps.leftStep = AssetRef{"generated:step_stone"};
    steps.rightStep = AssetRef{"generated:step_stone"};
    Object& grass = world.create_object("Grass");
    Object& wood = world.create_object("Wood");
    FootstepSoundChanger& on_grass = grass.add_component<FootstepSoundChanger>();
    FootstepSoundChanger& on_wood = wood.add_component<FootstepSoundChanger>();
    // Both floors write to the same footstep component, which is what lets them get in each
    // other's way.
    on_grass.footstepScript = on_wood.footstepScript = &steps;
    on_grass.newLeftStep = on_grass.newRightStep = AssetRef{"generated:step_grass"};
    on_wood.newLeftStep = on_wood.newRightStep = AssetRef{"generated:door"};
    // The floors go through a frame while the stone steps are still in place.
    run(1);
    Collider& body = player.add_component<CapsuleCollider>();
    Object& box = world.create_object("Box");
    Collider& not_player = box.add_component<BoxCollider>();

    // A collider that does not belong to the player must change nothing, even with the floor ready
    // to lend its steps.
    on_grass.on_trigger_stay(not_player);
    EXPECT_EQ(steps.leftStep.path, "generated:step_stone");
    on_grass.on_trigger_stay(body);
    EXPECT_EQ(steps.leftStep.path, "generated:step_grass");
    // The order of overlapping floors: enter grass, enter wood, leave grass, leave wood. At this
    // moment the steps in place are the grass ones.
    on_wood.on_trigger_stay(body);  // onto the wood while still on the grass
    on_grass.on_trigger_exit(body);
    EXPECT_EQ(steps.leftStep.path, "generated:step_stone") << "the grass gives back what it found";
    EXPECT_EQ(steps.rightStep.path, "generated:step_stone");
    // Stone again, not grass, although grass was in use when the wood was first touched. A floor
    // that handed back a borrowed sound would leave it on the player for good.
    on_wood.on_trigger_exit(body);
    EXPECT_EQ(steps.leftStep.path, "generated:step_stone");
}

// ---------------------------------------------------------------- event to clip
TEST_F(SoundTest, EachEntryPointPlaysItsOwnClip) {
    JumbSon& jumps = player.add_component<JumbSon>();
    SonAttaclPlayr& strokes = player.add_component<SonAttaclPlayr>();
    run(1);
    struct Case {
        const char* event;
        AssetRef* clip;  // the one clip set while the event is called
        Component* on;
    };
    // Event names and field names do not always match: Attack2 plays pP, Attack4 plays attack2 and
    // Attack5 plays attack6. The pairs follow the handlers, so tidying them by name would break
    // the test.
    const Case cases[] = {
        {"Jumb1", &jumps.jumb1, &jumps},         {"Jumb2", &jumps.jumb2, &jumps},
        {"Jumb3", &jumps.jumb3, &jumps},         {"Jumb44", &jumps.jumb4, &jumps},
        {"Jumb55", &jumps.jumb5, &jumps},        {"Blise1", &jumps.blise1, &jumps},
        {"Mort1", &jumps.MORT1, &jumps},         {"Sotiwall1", &jumps.sotiwall1, &jumps},
        {"Sotiwall2", &jumps.sotiwall2, &jumps}, {"Sotiwall3", &jumps.sotiwall3, &jumps},
        {"Attack1", &strokes.attack1, &strokes}, {"Attack2", &strokes.pP, &strokes},
        {"Attack3", &strokes.attack3, &strokes}, {"Attack4", &strokes.attack2, &strokes},
        {"Attack5", &strokes.attack6, &strokes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        *c.clip = kClip;
        // With one clip set, all 15 events are called and only the matching one may start a voice.
        // An event wired to a neighbour's clip fails twice: silent in its own row and heard in the
        // other.
        for (const Case& other : cases) {
            // This compares pointers, not text. Both rows come from the same table, so equal
            // pointers mean the same row.
            const int expected = other.event == c.event ? 1 : 0;
            // The call must find its handler even when no sound is expected; a misspelt event
            // would otherwise pass as silence.
            EXPECT_EQ(sounds([&] { EXPECT_TRUE(other.on->call_method(other.event)); }), expected) << other.event;
        }
        *c.clip = AssetRef{};
    }
}

TEST_F(SoundTest, TheOneClipSoundsPlayOnTheirEventsAndTheGhostIsSilent) {
    Object& prop = world.create_object("Prop");
    prop.add_component<AudioSource>().play_on_start = false;
    prop.add_component<snnnn>().fannnn = kClip;
    prop.add_component<SonObjcettt>().coinsss = kClip;
    prop.add_component<sobSlnnn>().sob = kClip;
    prop.add_component<sana3faaass>().a3fas = kClip;
    SonGhosne& ghost = prop.add_component<SonGhosne>();
    run(1);
    for (const char* event : {"sonn", "son", "Sob", "a3fasss"}) {
        SCOPED_TRACE(event);
        int played = 0;
        // The event is offered to every component on the prop, and the sum must be 1: one of them
        // answers and the others stay quiet. The result of call_method is not checked, since most
        // of them do not know the event.
        for (auto& c : prop.components()) played += sounds([&] { c->call_method(event); });
        EXPECT_EQ(played, 1);
    }
    // The prop has a working audio source, so the silence comes from the handler itself.
    EXPECT_EQ(sounds([&] { ghost.gosennn(); }), 0);
}

TEST_F(SoundTest, ThePlayersOwnAnimationEventsAllFindAReceiver) {
    player.add_component<SonStepPlayerr>();
    player.add_component<JumbSon>();
    player.add_component<SonAttaclPlayr>();
    const char* states[] = {"Blend Tree", "Edelsoti", "sotiRun", "attack1", "attack2", "attack3",
                            "attack4",    "MORT",     "BLISII",  "sotiUp",  "wallT3angeshe"};
    for (const char* s : states) {
        animator.play(s);
        // 40 frames are about two thirds of a second in each state, time for the events in that
        // stretch to fire.
        run(40);
    }
    // Any captured log line counts as a failure, and its text says which event went astray.
    for (const LogLine& line : quiet.lines()) ADD_FAILURE() << line.text;
}

// ---------------------------------------------------------------- avatars
TEST_F(PlayerFixture, AvatarsFollowThePushStateAndTheSceneBoundSwaps) {
    AvatarSwitcher& switcher = player.add_component<AvatarSwitcher>();
    AvatarByState& by_state = player.add_component<AvatarByState>();
    switcher.playerAnimator = by_state.playerAnimator = &animator;
    switcher.armoredAvatar = by_state.armoredAvatar = "armored";
    by_state.normalAvatar = "normal";
    animator.set_avatar("normal");

    // No frame runs until the end of this block, so these changes come from the direct calls
    // alone. The first call must leave the state as it was because iK is still off.
    by_state.tt();
    EXPECT_EQ(state(), "Blend Tree") << "tt needs iK";
    by_state.iK = true;
    by_state.tt();
    EXPECT_EQ(state(), "dhagar 0");
    EXPECT_EQ(animator.avatar(), "armored");
    // Undoes both halves of tt(), the state and the avatar, again at once.
    by_state.tggt();
    EXPECT_EQ(state(), "Blend Tree");
    EXPECT_EQ(animator.avatar(), "normal");

    // The state name has to match in full. A test on its beginning would take this one for the
    // push state and put the armour on.
    animator.play("dhagar");
    run(1);
    EXPECT_EQ(animator.avatar(), "normal") << "\"dhagar\" is not \"dhagar 0\"";
    animator.play("dhagar 0");
    // Here the avatar changes with no call to tt(), just from a frame spent in the state.
    run(1);
    EXPECT_EQ(animator.avatar(), "armored");
}

TEST_F(PlayerFixture, TheTKeySwapsThePullControllerInAndBack) {
    AnimatorSwitcher& swap = player.add_component<AnimatorSwitcher>();
    swap.playerAnimator = &animator;
    ControllerAsset idle = animator.controller_asset();
    // This animator exists to load the second controller and hand it over as an asset; it plays no
    // part in the swap.
    Animator& scratch = world.create_object("Scratch").add_component<Animator>();
    ASSERT_TRUE(scratch.set_controller_path("animators/sample.controller.json"));
    swap.idleController = idle;
    swap.pullController = scratch.controller_asset();
    swap.idleAvatar = "idle";
    swap.pullAvatar = "pull";
    // The first press brings in the pull controller and the second brings back the player's own.
    for (const char* expected : {"animators/sample.controller.json", "animators/player.controller.json"}) {
        input().feed_key("T", true);
        run(1);
        // The key is up for a full frame, so the next pass is a new press and not the same one
        // held down.
        input().feed_key("T", false);
        run(1);
        EXPECT_EQ(animator.controller_asset().path, expected);
    }
    EXPECT_FALSE(swap.isPulling);
    EXPECT_EQ(animator.avatar(), "idle");
}

// ---------------------------------------------------------------- hand helpers
TEST_F(PlayerFixture, HoldingETurnsTheHandGraduallyTowardsTheTarget) {
    Object& hand = world.create_object("Hand");
    Object& goal = world.create_object("Goal");
    goal.transform().set_position({0, 5, 0});  // straight above the hand
    BipedIKManual& ik = player.add_component<BipedIKManual>();
    ik.handBone = &hand;
    ik.target = &goal;
    run(1);
    // The angle in radians between the hand's forward axis and straight up, where the goal is. The
    // y part of a unit vector is the cosine of that angle. Rounding can push it slightly over 1,
    // for which acos gives NaN, hence the clamp.
    auto aim_error = [&] {
        const Vec3 along = hand.transform().rotation() * Vec3{0, 0, 1};
        return std::acos(std::clamp(along.y, -1.0f, 1.0f));
    };
    const float start = aim_error();
    input().feed_key("E", true);
    run(1);
    const float one = aim_error();
    EXPECT_LT(one, start);
    // After one frame the angle must lie strictly between the start and the goal; 60 more frames
    // bring it within 0.01 rad.
    EXPECT_GT(one, 0.05f) << "a blend, not a snap";
    run(60);
    EXPECT_LT(aim_error(), 0.01f);
    input().feed_key("E", false);
    // Turned back by hand after the release, so any turning that still went on would show as a
    // smaller angle.
    hand.transform().set_rotation(Quat{});
    run(2);
    EXPECT_NEAR(aim_error(), start, 1e-4f) << "released: left alone";
}

TEST_F(PlayerFixture, TheToggleHelperPutsTheHandOnTheTargetWhileEIsHeld) {
    Object& hand = world.create_object("Hand");
    Object& goal = world.create_object("Goal");
    goal.transform().set_position({1, 2, 3});
    goal.transform().set_euler_angles({0, 45, 0});
    IKToggleByKey& toggle = player.add_component<IKToggleByKey>();
    toggle.handBone = &hand;
    toggle.target = &goal;
    // A frame without the key comes first, to show that the hand stays where it was until E is
    // pressed.
    run(1);
    EXPECT_NEAR(hand.transform().position().y, 0, 1e-5f);
    input().feed_key("E", true);
    run(2);
    EXPECT_NEAR(hand.transform().position().y, 2, 1e-5f);
    EXPECT_NEAR(hand.transform().euler_angles().y, 45, 1e-3f);
}

// ---------------------------------------------------------------- drop trap, pacing
TEST_F(PlayerFixture, TheDropTrapFallsUnderARunningOrAirbornePlayerOnce) {
    struct Case {
        const char* state;
        float horizontal;
        bool falls;
    };
    // The limit lies between 0.39 and 0.4, and the negative row shows that the size of the input
    // counts, not its side. sotiRun needs no input at all.
    const Case cases[] = {{"Blend Tree", 0.0f, false}, {"Blend Tree", 0.39f, false}, {"Blend Tree", -0.4f, true},
                          {"sotiRun", 0.0f, true}};
    Collider& body = player.add_component<CapsuleCollider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.horizontal));
        // Slab and trap are new for each row, because a trap that has fired stays spent.
        Object& slab = world.create_object("Slab");
        slab.add_component<BoxCollider>();
        RigidBody& rb = slab.add_component<RigidBody>();
        rb.set_is_kinematic(true);
        // The slab starts hidden and held still, so a fall has two visible parts: it becomes
        // active and stops being kinematic.
        slab.set_active(false);
        NnRunigesss& trap = world.create_object("Trap").add_component<NnRunigesss>();
        trap.targetRigidbody = &rb;
        trap.player = &animator;
        axes(c.horizontal);
        animator.play(c.state);
        run(1);
        trap.on_trigger_stay(body);
        EXPECT_EQ(trap.hasFallen, c.falls);
        EXPECT_EQ(slab.active_self(), c.falls);
        EXPECT_EQ(rb.is_kinematic(), !c.falls);
        if (c.falls) {
            // Frozen again by hand. If the trap fired a second time it would release the body and
            // this would show.
            rb.set_is_kinematic(true);
            trap.on_trigger_stay(body);
            EXPECT_TRUE(rb.is_kinematic()) << "fires once";
        }
    }
}

TEST_F(PlayerFixture, FramePacingIsSetOnStart) {
    // A value other than the expected one, so the last check cannot pass just because the step
    // already had it.
    world.time().fixed_delta_time = 0.01f;
    world.create_object("Pacing").add_component<dps>();
    run(1);
    EXPECT_EQ(world.time().vsync_count, 0);
    EXPECT_EQ(world.time().target_frame_rate, 90);
    EXPECT_FLOAT_EQ(world.time().fixed_delta_time, 0.02f);
}

}  // namespace
}  // namespace afus::test
