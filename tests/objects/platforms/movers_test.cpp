// The movers' motion laws, and the carts and lifts they make.
#include "objects/platforms/auto_move_platform_x.h"
#include "objects/platforms/followers.h"
#include "objects/platforms/lincc_pooss.h"
#include "objects/platforms/move_on_x_show_object_sound.h"
#include "objects/platforms/move_up_down.h"
#include "objects/platforms/moving_platform.h"
#include "objects/platforms/moving_platform2.h"
#include "objects/platforms/platform_with_wheels.h"
#include "platform_stage.h"

namespace afus::test {
namespace {

// ---------------------------------------------------------------- MovingPlatform
using MovingPlatformLaw = PlatformStage;

// The offset is a triangle wave of world time with a period of 5 s, so 6.25 s is 1.25 s into the
// second round and gives 2.5 m again.
TEST_F(MovingPlatformLaw, PingPongsOnTheGlobalClock) {
    Object& deck = world.create_object("Deck");
    deck.transform().set_position({1, 2, 3});
    auto& mover = deck.add_component<MovingPlatform>();
    struct Case {
        double t;
        float offset;
    };
    // distance 5, speed 2: the far end at 2.5 s, back at 5 s.
    for (Case c : {Case{0, 0}, Case{1.25, 2.5f}, Case{2.5, 5}, Case{3.75, 2.5f}, Case{5, 0}, Case{6.25, 2.5f}})
        EXPECT_NEAR(mover.offset_at(c.t), c.offset, 1e-4f) << "t = " << c.t;

    // The vector's length, 4, must drop out: the platform goes 2 m/s along -z, not 8. After 1 s it
    // is still on its way out, so z is 3 - 2t, about 1.
    mover.moveDirection = {0, 0, -4};  // only the direction counts
    run_seconds(1.0f);
    const float t = static_cast<float>(world.time().time);
    expect_near(at(deck), {1, 2, 3 - 2 * t}, 1e-3f);
    expect_near(mover.get_velocity(), {0, 0, -2}, 1e-2f);

    // Phased by the clock, not by its own start: a late platform is where the others are.
    Object& late = world.create_object("Late");
    // Both platforms keep the default distance and speed, so the first one's offset_at also gives
    // the newcomer's place, about 2.03 m along x after 61 frames.
    late.add_component<MovingPlatform>();
    run();
    EXPECT_NEAR(at(late).x, mover.offset_at(world.time().time), 1e-4f);
}

TEST_F(MovingPlatformLaw, PausedOrDegeneratePlatformsStandStillWithoutNaN) {
    Object& deck = world.create_object("Deck");
    auto& mover = deck.add_component<MovingPlatform>();
    run(10);
    ASSERT_GT(mover.get_velocity().x, 0.0f);

    // With no time passing, distance over time would be 0 / 0; the velocity has to come out as an
    // exact zero, not NaN.
    world.time().time_scale = 0;
    run(3);
    EXPECT_TRUE(mover.get_velocity().exactly_equals(Vec3{}));

    // A zero distance gives the wave no period and a zero vector has no direction, and dividing by
    // either gives NaN. The platform has to rest at startPos instead.
    mover.distance = 0;
    mover.moveDirection = {0, 0, 0};
    world.time().time_scale = 1;
    run(3);
    EXPECT_TRUE(is_finite(at(deck)));
    expect_near(at(deck), mover.startPos);
}

// ---------------------------------------------------------------- MovingPlatform2
class HangingPlatform : public PlatformStage {
protected:
    Object& deck = world.create_object("Deck");
    MovingPlatform2& mover = deck.add_component<MovingPlatform2>();

    HangingPlatform() {
        mover.playerrr = &hero;
        mover.PL = &animator;
        hero.transform().set_position({50, 0, 0});  // out of reach
    }
};

TEST_F(HangingPlatform, RunsBackAndForthAlongItsOwnRightInPhysicsSteps) {
    deck.transform().set_euler_angles({0, 0, 90});  // its right axis points up
    run(1);
    // One physics step of 0.02 s at 2 m/s, upwards.
    const auto physics_steps = static_cast<float>(world.time().physics_step_count);
    EXPECT_NEAR(at(deck).y, 0.04f * physics_steps, 1e-4f);
    EXPECT_NEAR(at(deck).x, 0, 1e-4f);

    deck.transform().set_euler_angles({0, 0, 0});
    deck.transform().set_position({0, 0, 0});
    // Disabled so that the world takes no steps of its own and the loops below count them all.
    mover.set_enabled(false);  // stepped by hand from here
    mover.startPos = {0, 0, 0};
    mover.movingRight = true;
    // 0.04 m a step: it turns on the first step at or past 3 m, and again at -3.
    int steps = 0;
    // The limits of 200 and 400 only keep a platform that never turns from hanging the test. The
    // way back is about 6 m, some 151 steps, so it fits. The turn falls near 3.00 or 3.04 m, and
    // the tolerance around 3.02 takes in both.
    while (mover.movingRight && steps < 200) {
        mover.fixed_update();
        ++steps;
    }
    EXPECT_EQ(steps, 76);  // 75 steps fall a hair short in single precision
    EXPECT_NEAR(at(deck).x, 3.02f, 0.021f);
    while (!mover.movingRight && steps < 400) {
        mover.fixed_update();
        ++steps;
    }
    EXPECT_NEAR(at(deck).x, -3.02f, 0.021f);
}

// The snap leaves the player 3 m under the deck, so a vertical reach of 1 loses them on the next
// step, while a reach of 3 keeps them.
TEST_F(HangingPlatform, SnapsARunningPlayerUnderItAndHoldsOnlyWithReach) {
    struct Case {
        float attach_y;
        bool still_held;
    };
    for (Case c : {Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.attach_y);
        deck.transform().set_position({0, 4, 0});
        mover.startPos = {0, 4, 0};
        mover.lastPosition = at(deck);
        mover.playerOnPlatform.reset();
        mover.attachDistanceY = c.attach_y;
        mover.set_enabled(false);  // stepped by hand
        hero.transform().set_position({0.5f, 4.5f, 0});
        play("sotiRun");
        run();  // the animator settles into the forced state
        const Vec3 before = at(deck);
        mover.fixed_update();
        EXPECT_TRUE(animator.is_in_state("a3"));
        // Snapped 3 m below, then carried by the same step's move.
        const Vec3 deck_at = at(deck);
        // The deck moves first, then the player is snapped to its new place and given the move
        // once more. If the step is 0.04 m to the right, the deck is at x 0.04, the snap gives
        // -0.16 and the carry -0.12.
        expect_near(at(hero), Vec3{deck_at.x - 0.2f, deck_at.y - 3, 0} + (deck_at - before));
        const Vec3 hang = at(hero) - deck_at;
        run();
        EXPECT_TRUE(animator.is_in_state("a3"));
        mover.fixed_update();
        EXPECT_EQ(static_cast<bool>(mover.playerOnPlatform), c.still_held);
        if (c.still_held) {
            expect_near(at(hero) - at(deck), hang, 1e-4f);
        }
    }
}

TEST_F(HangingPlatform, OnlyRunningOrJumpingPlayersAreTaken) {
    deck.transform().set_position({0, 1, 0});
    mover.startPos = at(deck);
    mover.lastPosition = at(deck);
    // The player is put right on the deck, so distance cannot be the reason they are not taken;
    // the animator state is.
    hero.transform().set_position({0, 1, 0});
    mover.set_enabled(false);
    play("Blend Tree");
    run();
    mover.fixed_update();
    EXPECT_FALSE(mover.playerOnPlatform);
    EXPECT_TRUE(animator.is_in_state("Blend Tree"));
}

// ---------------------------------------------------------------- AutoMovePlatformX
TEST_F(PlatformStage, AutoMovePlatformIdlesUntilTheHandThenShuttlesForGood) {
    Object& lever = world.create_object("Lever");
    Object& deck = world.create_object("Deck");
    deck.transform().set_position({10, 1, 0});
    // The mover sits on the lever and moves another object. The deck is given no AudioSource here,
    // yet has a silent one after the frames below: the mover provides it while still idle.
    auto& mover = lever.add_component<AutoMovePlatformX>();
    mover.platform = &deck;
    mover.moveClip = AssetRef{"generated:lift"};
    run(30);
    expect_near(at(deck), {10, 1, 0});
    ASSERT_TRUE(deck.get_component<AudioSource>());
    EXPECT_FALSE(deck.get_component<AudioSource>()->is_playing());

    world.send_message_upwards(lever, "Afus");
    EXPECT_TRUE(deck.get_component<AudioSource>()->is_playing());
    EXPECT_TRUE(deck.get_component<AudioSource>()->loop);
    // The deck shuttles 2 m to either side of x = 10, starting to the right: 60 frames to 12, 120
    // back to 8 and 60 more to 10.
    run_seconds(1.0f);  // 2 m at 2 m/s: the right end
    EXPECT_NEAR(at(deck).x, 12, 0.05f);
    run_seconds(2.0f);  // 4 m back: the left end
    EXPECT_NEAR(at(deck).x, 8, 0.05f);
    world.send_message_upwards(lever, "Afus");  // again: nothing new
    run_seconds(1.0f);
    EXPECT_NEAR(at(deck).x, 10, 0.05f);
}

TEST_F(PlatformStage, AutoMovePlatformWithoutPlatformSaysSoAndNeverMoves) {
    Object& lever = world.create_object("Lever");
    auto& mover = lever.add_component<AutoMovePlatformX>();
    run();
    EXPECT_EQ(log.count("⚠ لا يوجد منصة محددة!"), 1u);
    // The message still sets shouldMove; with no platform set, the frames that follow have nothing
    // to move and must get through without one.
    world.send_message_upwards(lever, "Afus");
    run(10);
    EXPECT_TRUE(mover.shouldMove);
}

// ---------------------------------------------------------------- PlatformWithWheels
class Cart : public PlatformStage {
protected:
    Object& cart = slab("Cart", {0, 0, 0}, {2, 0.2f, 1});
    PlatformWithWheels& wheels = cart.add_component<PlatformWithWheels>();
    Object& wheel = world.create_object("Wheel");
    AudioSource& hum = cart.add_component<AudioSource>();
    Object& deadFlag = world.create_object("GameOver");
    GameOverr& over = deadFlag.add_component<GameOverr>();

    // The cart carries two boxes: the solid slab holds the player up, and this taller trigger
    // notices someone boarding. The wheel is a separate object and no child of the cart, so the
    // component has to move it along.
    Cart() {
        volume(cart, {2, 2, 1});
        wheel.transform().set_position({0.8f, -0.3f, 0});
        wheels.wheels = {&wheel};
        hum.clip = AssetRef{"generated:lift"};
        hum.play_on_start = false;
        hum.loop = true;
        wheels.wheelAudio = &hum;
        wheels.uu = &over;
        hero.transform().set_position({20, 0.2f, 0});
    }
};

TEST_F(Cart, BoardedItMakesOneRunCarryingThePlayerAndStopsForGood) {
    run(3);
    expect_near(at(cart), {0, 0, 0});  // idle until boarded
    // The slab is 0.2 m thick, so its top is at 0.1; the player's feet at 0.15 are just above it
    // and well inside the trigger, which reaches up to 1.
    hero.transform().set_position({0, 0.15f, 0});
    run(20);
    ASSERT_TRUE(wheels.movementStarted);
    EXPECT_TRUE(hum.is_playing());
    EXPECT_GT(hum.pitch, wheels.minPitch);
    const float offset = at(hero).x - at(cart).x;
    expect_near(at(wheel), at(cart) + Vec3{0.8f, -0.3f, 0}, 1e-4f);
    EXPECT_LT(wheel.transform().local_euler_angles().z, 359.99f);  // it spins

    run_seconds(1.0f);
    EXPECT_NEAR(at(hero).x - at(cart).x, offset, 0.05f);  // no sliding off
    run_seconds(3.0f);
    EXPECT_TRUE(wheels.movementStopped);
    expect_near(at(cart), {3, 0, 0});
    expect_near(at(wheel), {3.8f, -0.3f, 0});
    EXPECT_FALSE(wheels.wheelAudio);
    EXPECT_NEAR(at(hero).x - at(cart).x, offset, 0.05f);

    // Five frames away and then back at x = 3, where the cart now stands, make this a fresh
    // boarding and not a continued one.
    hero.transform().set_position({20, 0.2f, 0});
    run(5);
    hero.transform().set_position({3, 0.15f, 0});
    run(60);
    expect_near(at(cart), {3, 0, 0});  // never restarts
}

TEST_F(Cart, KeepsRollingAfterThePlayerStepsOffButIgnoresADeadPlayer) {
    hero.transform().set_position({0, 0.15f, 0});
    run(20);
    hero.transform().set_position({20, 0.2f, 0});
    run(5);
    // Leaving clears playerOnPlatform but not the run itself, so x keeps growing.
    EXPECT_FALSE(wheels.playerOnPlatform);
    const float x = at(cart).x;
    run(10);
    EXPECT_GT(at(cart).x, x);

    // A fresh cart, and a player boarding it after the game is over.
    Object& other = slab("Other", {40, 0, 0});
    volume(other, {2, 2, 1});
    auto& second = other.add_component<PlatformWithWheels>();
    second.uu = &over;
    // Set before the player gets there: with matt true the boarding itself must be ignored, so
    // neither the flag nor the deck changes.
    over.matt = true;
    hero.transform().set_position({40, 0.15f, 0});
    run(30);
    EXPECT_FALSE(second.playerOnPlatform);
    expect_near(at(other), {40, 0, 0});
}

TEST_F(Cart, APausedFrameLeavesEverythingFinite) {
    hero.transform().set_position({0, 0.15f, 0});
    run(20);
    // A zero frame time would turn a speed worked out as distance over time into NaN or infinity,
    // which could then spread to the wheel's angle and the player's place.
    world.time().time_scale = 0;
    run(5);
    EXPECT_TRUE(std::isfinite(wheels.currentWheelSpeed));
    EXPECT_TRUE(is_finite(at(hero)));
    EXPECT_TRUE(is_finite(wheel.transform().local_euler_angles()));
}

// ---------------------------------------------------------------- MoveUpDown
TEST_F(PlatformStage, LiftReversesAtItsEndsSwappingSoundsOncePerReversal) {
    Object& lift = world.create_object("Lift");
    Object& sign = world.create_object("Sign");
    auto& sound = lift.add_component<AudioSource>();
    sound.play_on_start = false;
    auto& mover = lift.add_component<MoveUpDown>();
    mover.objectToShowOnRise = &sign;
    mover.upSound = AssetRef{"generated:lift"};
    mover.downSound = AssetRef{"generated:door"};
    run();
    EXPECT_TRUE(mover.audioSource == &sound);
    EXPECT_TRUE(sign.active_self());  // rising from the first frame
    EXPECT_FALSE(sound.is_playing()); // the first rise is silent

    // With the frame above this makes 91 frames, about 3.03 m of travel, just past the turn at 3.
    run_seconds(1.5f);  // 3 m at 2 m/s: the top
    EXPECT_FALSE(mover.goingUp);
    EXPECT_FALSE(sign.active_self());
    EXPECT_EQ(sound.clip.path, "generated:door");
    EXPECT_GE(at(lift).y, 3.0f);
    run_seconds(1.0f);
    EXPECT_NEAR(at(lift).y, 2.0f, 0.05f);  // sinking at 1 m/s
    // About 2 m are left at 1 m/s, so 2.1 s takes the lift to the bottom and a few frames into the
    // next rise.
    run_seconds(2.1f);
    EXPECT_TRUE(mover.goingUp);
    EXPECT_EQ(sound.clip.path, "generated:lift");
    EXPECT_LT(at(lift).y, 0.1f);
}

// ---------------------------------------------------------------- MoveOnX_ShowObject_Sound
TEST_F(PlatformStage, SlidingBlockRunsOutAndBackRestingOnlyAtItsStart) {
    using Side = MoveOnX_ShowObject_Sound::StartSide;
    struct Case {
        Side side;
        float outward;
    };
    // A block starting on the right runs to lower x, one on the left to higher x: from 5 out to 2
    // or 8, and back.
    for (Case c : {Case{Side::Right, -1}, Case{Side::Left, 1}}) {
        SCOPED_TRACE(c.outward);
        Object& block = world.create_object("Block");
        block.transform().set_position({5, 0, 0});
        Object& flag = world.create_object("Flag");
        auto& slider = block.add_component<MoveOnX_ShowObject_Sound>();
        slider.startSide = c.side;
        slider.otherObject = &flag;
        run();
        EXPECT_TRUE(flag.active_self());
        EXPECT_TRUE(slider.soundPlayedThisRun);
        run_seconds(1.5f - kFrame);  // 3 m at 2 m/s: the far end, no rest there
        EXPECT_NEAR(at(block).x, 5 + 3 * c.outward, 0.05f);
        run(2);
        EXPECT_FALSE(flag.active_self());
        EXPECT_FALSE(slider.isWaiting);
        run_seconds(1.5f);
        EXPECT_NEAR(at(block).x, 5, 1e-3f);
        EXPECT_TRUE(slider.isWaiting);
        run_seconds(0.9f);
        EXPECT_NEAR(at(block).x, 5, 1e-3f);  // resting its second
        // The first few of these 18 frames finish the rest, so some 0.4 m of travel is expected;
        // the wide tolerance allows for a few frames either way.
        run_seconds(0.3f);  // 0.2 s of its next run
        EXPECT_NEAR(at(block).x - 5, c.outward * 0.4f, 0.1f);
        EXPECT_TRUE(flag.active_self());
        world.destroy(block);
        world.destroy(flag);
        run();
    }
}

// ---------------------------------------------------------------- LinccPOOSS
TEST_F(PlatformStage, JumpShovedBlockMovesOnlyInsideItsStretch) {
    struct Case {
        float x;
        bool moves;
        bool collider_on;
    };
    // The gate's collider comes on from somewhere between 179 and 179.5, but the block moves only
    // further in: 179.9 is still too early and 196.23 already too late.
    for (Case c : {Case{179.0f, false, false}, Case{179.5f, false, true}, Case{179.9f, false, true},
                   Case{185.0f, true, true}, Case{196.23f, false, true}}) {
        SCOPED_TRACE(c.x);
        Object& block = world.create_object("Block");
        block.transform().set_position({c.x, 0, 0});
        Object& gate = world.create_object("Gate");
        auto& gate_box = gate.add_component<BoxCollider>();
        gate_box.set_enabled(false);
        auto& shove = block.add_component<LinccPOOSS>();
        shove.player = &hero;
        shove.SPEED = 3;
        shove.colliderpp = &gate;
        hero.transform().set_position({c.x - 1, 0, 0});
        // One frame first, so delta_time is a real frame's. The message then moves block and
        // player at once by 3 / 60 = 0.05 m, with no frame before the checks.
        run();
        world.send_message_upwards(block, "LINCE");
        const float step = c.moves ? 3 * world.time().delta_time : 0;
        EXPECT_NEAR(at(block).x, c.x + step, 1e-4f);
        EXPECT_NEAR(at(hero).x, c.x - 1 + step, 1e-4f);
        EXPECT_EQ(gate_box.enabled(), c.collider_on);
        world.destroy(block);
        world.destroy(gate);
        run();
    }
}

// ---------------------------------------------------------------- followers
TEST_F(PlatformStage, FollowersCopyTheirTargetsPose) {
    Object& box = world.create_object("Box");
    Object& shadow = world.create_object("Shadow");
    shadow.add_component<FollowCube>().target = &box;
    Object& right = world.create_object("Right");
    Object& left = world.create_object("Left");
    auto& points = world.create_object("Points").add_component<DualFollowPoints>();
    points.box = &box;
    points.rightPoint = &right;
    points.leftPoint = &left;

    box.transform().set_position({4, 7, 1});
    box.transform().set_euler_angles({0, 90, 0});  // turns the offsets' x into -z
    run();
    expect_near(at(shadow), {4, 7, 1});
    EXPECT_NEAR(angle_between(shadow.transform().rotation(), box.transform().rotation()), 0, 1e-2f);
    // In the box's own axes the points are 0.5 m to either side in x and 5 m down; turned, the
    // right one lands at z 1 - 0.5 and the left one at 1 + 0.5.
    expect_near(at(right), {4, 2, 0.5f});
    expect_near(at(left), {4, 2, 1.5f});
}

}  // namespace
}  // namespace afus::test
