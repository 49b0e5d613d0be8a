// Gravity on the player (Graviti), the two ground checks, and the gravity
// components for other bodies.
#include <cmath>

#include "player/capsule_gravity.h"
#include "player/contract/player_contract.h"
#include "player/graviti.h"
#include "player/ground_checks.h"
#include "player/rigid_body_gravity.h"
#include "player_fixture.h"

namespace afus {
namespace {

namespace state = contract::state;
constexpr float kG = -9.81f;
constexpr float kDt = test::kFrame;

class Gravity : public test::PlayerFixture {
protected:
    Graviti& graviti = player.add_component<Graviti>();
    Gravity() {
        graviti.CC = &capsule;
        graviti.player = &animator;
    }
    // Puts the player in the air at height y, on the floor's side of the ledge, so nothing but the
    // height changes between tests.
    void lift(float y) { player.transform().set_position({-2, y, kDepth}); }
};

TEST_F(Gravity, EachStateMakesItsMoveStepsInTheAir) {
    animator.apply_root_motion = false;  // only Graviti moves the capsule
    struct Case {
        std::string_view state;
        bool active, attack_hold;
        int moves;        // move steps this frame, each followed by a pull
        int extra_pulls;  // pulls without a move
        float pull;       // the Gravity used, and left in the field
    };
    // Starting at a speed other than zero makes the first move visible, since a move uses the
    // speed from before its own pull.
    const float v0 = -1.0f;
    // With frames of 1/60 s one pull adds -0.1635 m/s. BlendTree moves at -1 and then at -1.1635,
    // so it drops 0.036 m and ends at -1.327. sotiRun with GravitiActiv moves once but is pulled
    // twice: the same end speed, a drop of 0.0167 m. The held attack4 uses a pull of 0, so it
    // sinks at a steady -1.
    for (Case c : {Case{state::BlendTree, false, false, 2, 0, kG}, Case{state::sotiIri, false, false, 1, 0, kG},
                   Case{state::MORT, false, false, 1, 0, kG}, Case{state::sotiRun, false, false, 0, 0, -7.5f},
                   Case{state::sotiRun, true, false, 1, 1, kG}, Case{state::attack4, false, false, 0, 0, -7.5f},
                   Case{state::attack4, false, true, 1, 1, 0.0f}, Case{state::AyiSor, false, false, 0, 0, -7.5f},
                   Case{state::A3you9Wall, false, false, 0, 0, -7.5f}}) {
        SCOPED_TRACE(testing::Message() << c.state << " active " << c.active << " hold " << c.attack_hold);
        // High above the floor, so no row can land and have its speed changed by the ground.
        lift(20);
        animator.play(c.state);
        graviti.GravitiActiv = c.active;
        graviti.gravityyy = c.attack_hold;
        // A marker unlike any pull in use: finding -7.5 afterwards shows that the state left the
        // field alone.
        graviti.Gravity = -7.5f;
        graviti.velovity = {0, v0, 0};
        const float y0 = position().y;
        run(1);
        // If the animator had moved on, the numbers of this row would belong to another state.
        ASSERT_EQ(state(), c.state);
        float v = v0, drop = 0;
        for (int i = 0; i < c.moves; ++i) {
            // Position first, speed second, the same order as in the component. Swapping them
            // would put the expected drop off by one pull per move.
            drop += v * kDt;
            v += c.pull * kDt;
        }
        // These change the speed but not the height, which is why the drop was already complete.
        for (int i = 0; i < c.extra_pulls; ++i) v += c.pull * kDt;
        EXPECT_NEAR(position().y - y0, drop, 1e-4f);
        EXPECT_NEAR(graviti.velovity.y, v, 1e-4f);
        EXPECT_FLOAT_EQ(graviti.Gravity, c.pull);
    }
}

TEST_F(Gravity, BlendTreeFallsByTwiceGravityPerFrame) {
    lift(30);
    // Keeps the blend at standing, so the player falls straight down.
    animator.set_float("X", 0);
    float v = 0, y = position().y;
    for (int frame = 0; frame < 30; ++frame) {
        run(1);
        ASSERT_EQ(state(), state::BlendTree);
        // Two half-steps a frame, written out as the component makes them. The speed grows by
        // 0.327 m/s per frame and reaches -9.81 after 30, a fall of about 4.8 m from a height of
        // 30, so the ground stays out of it.
        y += v * kDt;
        v += kG * kDt;
        y += v * kDt;
        v += kG * kDt;
        EXPECT_NEAR(graviti.velovity.y, v, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(position().y, y, 1e-3f) << "frame " << frame;
    }
}

// The mended fault: a plain accumulator would hold about -590 m/s after 30 s
// of standing and drop the player ~20 m in its first frame off the ledge.
TEST_F(Gravity, SpeedDoesNotBuildUpWhileStandingSoTheFirstFrameOffALedgeIsAShortDrop) {
    player.transform().set_position({-0.5f, 0, kDepth});
    run(30 * 60);
    // The rest of the test is about leaving the ground, so it has to start from standing on it.
    ASSERT_TRUE(capsule.is_grounded());
    // The speed is negative, so this is a lower bound: 30 s of pulls must not have carried it
    // below the grounded value.
    EXPECT_GE(graviti.velovity.y, Graviti::kGroundedSpeed) << "held at the light press while standing";
    EXPECT_LT(graviti.velovity.y, 0) << "still pressing down";
    EXPECT_NEAR(position().y, 0, 0.1f);

    // Past the ledge: two move steps in the first frame, both from rest.
    player.transform().set_position({1.0f, 0, kDepth});
    const float y0 = position().y;
    run(1);
    const float first_drop = y0 - position().y;
    EXPECT_GT(first_drop, 0.01f);
    EXPECT_LT(first_drop, 0.1f) << "at most about 2 m/s over one frame, twice";
    // And from there a free fall under twice the pull, as before.
    float v = graviti.velovity.y;
    // The fall starts from the grounded speed and adds just the two pulls of one frame, -0.327
    // m/s.
    EXPECT_NEAR(v, Graviti::kGroundedSpeed + 2 * kG * kDt, 1e-3f);
    run(1);
    EXPECT_NEAR(graviti.velovity.y, v + 2 * kG * kDt, 1e-3f);
}

TEST_F(Gravity, AHangStoresNoSpeedAndAFallEndsAtTerminalSpeed) {
    animator.apply_root_motion = false;
    lift(5);
    animator.play(state::A3you9Wall);  // hanging: no gravity move
    // With a speed already present, both a gain and a reset to zero would be noticed.
    graviti.velovity = {0, -1, 0};
    run(600);
    EXPECT_FLOAT_EQ(graviti.velovity.y, -1) << "ten seconds of hanging add nothing";
    // The height has not changed either, although the stored speed is -1: in this state it is kept
    // but not applied.
    EXPECT_NEAR(position().y, 5, 1e-4f);

    // High enough for the whole 20 s: even without a limit a fall at one pull per frame covers
    // about 1960 m, so the ground cannot end it early.
    lift(5000);
    animator.play(state::sotiIri);
    for (int i = 0; i < 20 * 60; ++i) {
        animator.play(state::sotiIri);  // as the fall zones force it
        run(1);
    }
    EXPECT_FLOAT_EQ(graviti.velovity.y, Graviti::kTerminalSpeed);
}

TEST_F(Gravity, GravttMakesOneStepWithTheCurrentPullThenResetsIt) {
    animator.apply_root_motion = false;
    lift(10);
    // A state in which the component makes no move of its own, so the single step measured below
    // comes from gravtt().
    animator.play(state::AyiSor);  // no per-frame move
    run(1);
    graviti.Gravity = -3;
    graviti.velovity = {0, -1, 0};
    // gravtt() is called outside a frame, so the frame length it works with is set here.
    world.time().delta_time = kDt;
    const float y0 = position().y;
    graviti.gravtt();
    // The move uses the old speed of -1. The pull of -3 comes after it and takes the speed to
    // -1.05, and then the field goes back to normal gravity.
    EXPECT_NEAR(position().y - y0, -1 * kDt, 1e-4f);
    EXPECT_NEAR(graviti.velovity.y, -1 - 3 * kDt, 1e-5f);
    EXPECT_FLOAT_EQ(graviti.Gravity, kG);
}

// ---------------------------------------------------------------- ground checks
class GroundChecks : public Gravity {
protected:
    void add_raycast_check() {
        auto& g = player.add_component<GroundCheckWithRaycast>();
        // The switch of this check: while it is off, no ray result can start a fall.
        g.agheli = true;
        g.rayOffset = {0, 0.1f, 0};
        // The ray starts 0.1 above the player's position and is 0.3 long, so it reaches 0.2 below
        // the feet.
        g.groundCheckDistance = 0.3f;
        g.groundLayer = LayerMask::everything();
        g.pjlayer = &animator;
        ray = &g;
    }
    void add_capsule_check() {
        auto& g = player.add_component<PlayerGroundCheck>();
        g.player = &animator;
        capsule_check = &g;
    }
    GroundCheckWithRaycast* ray = nullptr;
    PlayerGroundCheck* capsule_check = nullptr;
};

TEST_F(GroundChecks, RunningOffTheLedgeFallsOnTheFirstFrameWithNothingBelow) {
    for (bool by_ray : {true, false}) {
        SCOPED_TRACE(by_ray ? "GroundCheckWithRaycast" : "PlayerGroundCheck");
        if (by_ray) add_raycast_check();
        else add_capsule_check();
        player.transform().set_position({-1.5f, 0, kDepth});
        animator.play(state::BlendTree);
        animator.set_float("X", 1);  // running at 5 m/s towards the ledge
        // The checks run before the frame's move, so a fall seen after a frame was decided at the
        // position held before it.
        float x_seen = position().x;  // where the checks of the next frame look from
        bool fell = false;
        // At most 2 s, enough for a run of 10 m; the loop ends at the first change of state,
        // whatever it is.
        for (int frame = 0; frame < 120 && !fell; ++frame) {
            run(1);
            fell = state() != state::BlendTree;
            if (fell) {
                EXPECT_EQ(state(), state::sotiIri);
                if (by_ray) {
                    EXPECT_GT(x_seen, kLedgeX) << "the ray looked past the ledge";
                    EXPECT_FALSE(ray->isGrounded);
                } else {
                    // The capsule's rounded foot, grown by its skin, leaves the edge last.
                    EXPECT_GT(position().x, kLedgeX);
                    // The player covers about 0.083 m a frame at this speed, so the 0.1 leaves
                    // room for little more than one frame after the foot has lost the edge.
                    EXPECT_LT(position().x, kLedgeX + capsule.radius() + capsule.skin_width() + 0.1f);
                    EXPECT_FALSE(capsule_check->onGround);
                    EXPECT_FALSE(capsule.is_grounded());
                }
            } else if (by_ray) {
                // This ties the fall to the first possible frame: had the ray already looked past
                // the ledge without a fall, the check fails here.
                EXPECT_LE(x_seen, kLedgeX + 1e-3f) << "still above the floor at frame " << frame;
            }
            x_seen = position().x;
        }
        EXPECT_TRUE(fell);
        // Switched off but not removed, so that the second pass has just its own check at work.
        if (by_ray) ray->set_enabled(false);
        else capsule_check->set_enabled(false);
    }
}

TEST_F(GroundChecks, NoGroundInAnotherStateStartsNoFall) {
    animator.apply_root_motion = false;
    add_raycast_check();
    add_capsule_check();
    for (std::string_view s : {state::Edelsoti, state::attack1, state::A3you9Wall}) {
        SCOPED_TRACE(s);
        lift(10);
        animator.play(s);
        run(1);
        EXPECT_EQ(state(), s);
        // The ray did look and found nothing, so the state was kept by the rule and not because
        // the check was idle.
        EXPECT_FALSE(ray->isGrounded);
    }
}

TEST_F(GroundChecks, AffffusSwitchesTheRayOffForOneHundredthOfASecond) {
    add_raycast_check();
    run(1);
    ray->affffus();
    EXPECT_FALSE(ray->agheli);
    // In the air a working check would start a fall at once, so staying in the Blend Tree shows
    // that it is off.
    lift(10);
    world.step_frame(0.005f);
    EXPECT_FALSE(ray->agheli);
    EXPECT_EQ(state(), state::BlendTree) << "the switched-off check sent no fall";
    // 0.005 and 0.006 add up to 0.011 s, just over the hundredth of a second.
    world.step_frame(0.006f);
    EXPECT_TRUE(ray->agheli);
}

// ---------------------------------------------------------------- other bodies
TEST(BodyGravity, GravityControllerFallsToTerminalSpeedAndPressesLightlyOnLanding) {
    LogCapture quiet;
    World world;
    Object& floor = world.create_object("Floor");
    floor.transform().set_position({0, -0.5f, 0});
    floor.add_component<BoxCollider>().set_size({10, 1, 10});
    Object& crate = world.create_object("Crate");
    crate.transform().set_position({0, 200, 0});
    crate.add_component<CharacterCapsule>().set_center({0, 1, 0});
    auto& g = crate.add_component<GravityController>();
    // Six seconds would give about -58.9 m/s without a limit, so -50 shows the cap. The crate has
    // fallen about 173 m of its 200 by then and is still in the air.
    for (int i = 0; i < 6 * 60; ++i) world.step_frame(kDt);
    EXPECT_FLOAT_EQ(g.verticalVelocity, -50);
    for (int i = 0; i < 3 * 60; ++i) world.step_frame(kDt);
    EXPECT_NEAR(crate.transform().position().y, 0, 0.1f);
    // On the ground the speed is set back to -2 in each frame and then pulled once, which gives
    // -2.1635.
    EXPECT_NEAR(g.verticalVelocity, -2 + kG * kDt, 1e-4f);
}

TEST(BodyGravity, GravityObjctIgnoresItsOwnCapsuleWhenLookingForGround) {
    LogCapture quiet;
    World world;
    Object& crate = world.create_object("Crate");
    crate.transform().set_position({0, 10, 0});
    crate.add_component<CharacterCapsule>().set_center({0, 1, 0});
    auto& g = crate.add_component<GravityObjct>();
    // With its own layer included, a search for ground can meet the crate's own capsule. There is
    // no floor in this world, so isGrounded could come from nothing else.
    g.groundMask = LayerMask::everything();  // its own layer too
    for (int i = 0; i < 30; ++i) world.step_frame(kDt);
    EXPECT_FALSE(g.isGrounded);
    // Half a second of pulls, about -4.9 m/s, with no reset in between.
    EXPECT_NEAR(g.velocity.y, 30 * kG * kDt, 1e-3f) << "a real fall, not a -2 m/s glide";
}

TEST(BodyGravity, GravityHandlerStopsAtZero) {
    World world;
    Object& o = world.create_object("Leaf");
    o.transform().set_position({3, 1, 0});
    auto& g = o.add_component<GravityHandler>();
    for (int i = 0; i < 120; ++i) {
        world.step_frame(kDt);
        // Checked in every frame, since a dip below zero that was corrected a frame later would
        // not show at the end.
        ASSERT_GE(o.transform().position().y, 0);
    }
    // A fall of 1 m takes under half a second, so most of the 2 s are spent at rest. The height is
    // exactly 0 and the speed is cleared, not still growing.
    EXPECT_FLOAT_EQ(o.transform().position().y, 0);
    EXPECT_FLOAT_EQ(g.verticalVelocity, 0);
}

TEST(BodyGravity, AirGravityXTakesANegativeMaximumAtOnceAndDropsOnTheGround) {
    LogCapture quiet;
    World world;
    // The same length as the frames below, so each of them holds one physics step.
    world.time().fixed_delta_time = 0.02f;
    Object& floor = world.create_object("Floor");
    floor.transform().set_position({0, -0.5f, 0});
    floor.add_component<BoxCollider>().set_size({100, 1, 10});
    Object& box = world.create_object("Box");
    box.transform().set_position({0, 5, 0});  // its position is its bottom face
    box.add_component<BoxCollider>().set_center({0, 0.5f, 0});
    box.add_component<RigidBody>();
    auto& g = box.add_component<AirGravityXOnly>();
    world.step_frame(0.02f);
    EXPECT_FALSE(g.isGrounded);
    // One step of 0.02 s at a rate of 10 per second gives 0.2.
    EXPECT_NEAR(g.airGravityX, 10 * 0.02f, 1e-5f);
    g.airGravityX = 5;
    // The value is 5 and the maximum now lies far below it. It must jump to -180 in one step, not
    // work its way down.
    g.maxAirGravityX = -180;  // as RotationWatcher writes it
    world.step_frame(0.02f);
    EXPECT_FLOAT_EQ(g.airGravityX, -180);
    box.transform().set_position({0, 0.05f, 0});
    // The speed gained while falling and drifting is cleared, so the box is still just above the
    // floor when the next step looks for it.
    box.get_component<RigidBody>()->set_velocity({});
    world.step_frame(0.02f);
    EXPECT_TRUE(g.isGrounded);
    EXPECT_FLOAT_EQ(g.airGravityX, 0);
}

}  // namespace
}  // namespace afus
