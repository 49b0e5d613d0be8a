// The player's locomotion: the jump buttons, the facing flag and the turn,
// the depth lock, WalkTast's window and the capsule sizes per state.
#include <cmath>

#include "player/charicter_controler.h"
#include "player/contract/player_contract.h"
#include "player/player_movement.h"
#include "player/walk_tast.h"
#include "player_fixture.h"

namespace afus {
namespace {

namespace state = contract::state;

// The base fixture is built first, so player and animator exist when these members add their
// components and the constructor links them.
class Locomotion : public test::PlayerFixture {
protected:
    PlayerMovement& movement = player.add_component<PlayerMovement>();
    WalkTast& walk = player.add_component<WalkTast>();

    Locomotion() {
        movement.Player = &animator;
        walk.maximumSpeed = 3;
        walk.rotationSpeed = 720;
        walk.jumpSpeed = 4;
        walk.jumpButtonGracePeriod = 0.2f;
        run(1);  // settle on the floor, start everything
    }
};

TEST_F(Locomotion, JumpPicksStandingOrRunningByTheAxisAndNothingAtPointSix) {
    struct Case {
        float horizontal;
        std::string_view expected;
    };
    // The size of the axis decides, not its sign: below 0.6 gives the standing jump, above it the
    // running one, and -0.61 runs just like 0.61. Exactly 0.6 matches neither, so the state stays
    // Blend Tree.
    for (Case c : {Case{0.59f, state::Edelsoti}, Case{0.6f, state::BlendTree}, Case{-0.6f, state::BlendTree},
                   Case{0.61f, state::sotiRun}, Case{-0.61f, state::sotiRun}, Case{0.0f, state::Edelsoti},
                   Case{1.0f, state::sotiRun}}) {
        SCOPED_TRACE(c.horizontal);
        // The case before may have left a jump state, in which jump() does nothing, so each case
        // starts from Blend Tree again.
        animator.play_from(state::BlendTree, 0);
        axes(c.horizontal);
        movement.jump();
        EXPECT_EQ(state(), c.expected);
    }
}

TEST_F(Locomotion, JumpButtonsDoNothingOutsideBlendTree) {
    for (std::string_view s : {state::sotiIri, state::attack1, state::AyiSor, state::Edelsoti, state::dhagar}) {
        SCOPED_TRACE(s);
        animator.play(s);
        // 0 would pick the standing jump and 0.9 the running one, so both choices in jump() are
        // shown to be blocked.
        for (float h : {0.0f, 0.9f}) {
            axes(h);
            movement.jump();
            movement.jumpSoti();
            EXPECT_EQ(state(), s);
        }
    }
    animator.play(state::BlendTree);
    axes(0.9f);
    movement.jumpSoti();
    EXPECT_EQ(state(), state::sotiDarwat) << "jumpSoti ignores the axis";
}

TEST_F(Locomotion, FacingRightOnlyStrictlyBetweenEightyAndHundred) {
    struct Case {
        float yaw;
        bool rr;
    };
    for (Case c : {Case{80, false}, Case{100, false}, Case{80.5f, true}, Case{90, true}, Case{99.5f, true},
                   Case{270, false}, Case{0, false}}) {
        SCOPED_TRACE(c.yaw);
        face(c.yaw);
        run(1);
        EXPECT_EQ(movement.rr, c.rr);
        EXPECT_EQ(PlayerMovement::faces_right(c.yaw), c.rr);
    }
}

TEST_F(Locomotion, PushingRightWhileFacingLeftTurnsOnTheSecondFrame) {
    face(-90);
    run(1);
    // Within a frame rr is read before the turn, and the turn needs X to be non-zero already. So
    // frame one drives X towards -1, frame two turns the player while rr is still false, and only
    // frame three sees rr true and aims X at +1.
    axes(1);
    run(1);
    const float x1 = animator.get_float("X");
    EXPECT_LT(x1, 0) << "first frame: only drives X, along the old facing";
    EXPECT_NEAR(yaw(), 270, 1e-3f);
    run(1);
    EXPECT_NEAR(yaw(), 90, 1e-3f) << "second frame: turns, X being non-zero";
    EXPECT_FALSE(movement.rr) << "rr is read before the turn";
    run(1);
    EXPECT_TRUE(movement.rr) << "third frame: X aims at +1";
    // The damper carries its speed for a frame, then X rises all the way.
    float x = animator.get_float("X");
    for (int i = 0; i < 10; ++i) {
        run(1);
        EXPECT_GT(animator.get_float("X"), x) << "frame " << 4 + i;
        x = animator.get_float("X");
    }
    run(60);
    EXPECT_NEAR(animator.get_float("X"), 1, 0.05f);
    EXPECT_NEAR(animator.get_float("Z"), 0, 1e-4f);
}

TEST_F(Locomotion, InputNeverTurnsThePlayerOutsideTheThreeLocomotionStates) {
    // With root motion off the clips cannot turn the player themselves, so a change of yaw could
    // only come from the input.
    animator.apply_root_motion = false;
    for (std::string_view s : {state::sotiRun, state::sotiIri, state::AyiSor, state::attack2, state::owatheJOZZ}) {
        SCOPED_TRACE(s);
        face(-90);
        animator.play(s);
        // X is set non-zero because a turn depends on it. With that met and the axis pushed, only
        // the state can be holding the turn back.
        animator.set_float("X", -0.5f);
        axes(1);
        run(2);
        EXPECT_EQ(state(), s);
        EXPECT_NEAR(yaw(), 270, 1e-3f);
    }
    // The axis is still at 1 and the player still faces left from the loop. With X preset, one
    // frame is enough for the turn.
    animator.play(state::attack1);
    animator.set_float("X", -0.5f);
    run(1);
    EXPECT_NEAR(yaw(), 90, 1e-3f) << "attack1 is one of them";
}

TEST_F(Locomotion, DepthIsLockedAfterEveryLateFrameAndWalkTastRunsOnlyInTheStandingJump) {
    EXPECT_FALSE(walk.enabled());
    player.transform().set_position({-2, 0.2f, 3});
    run(1);
    EXPECT_FLOAT_EQ(position().z, -0.98f);
    EXPECT_FLOAT_EQ(movement.rotBack.z, -0.98f);

    // The standing jump steered along z by the vertical axis: WalkTast moves
    // the capsule off the plane every frame, the late frame puts it back.
    axes(0.3f, 1);
    movement.jump();
    ASSERT_EQ(state(), state::Edelsoti);
    bool walked = false;
    for (int i = 0; i < 50; ++i) {
        run(1);
        EXPECT_FLOAT_EQ(position().z, -0.98f) << "frame " << i;
        // The comparison on the next line would also pass if both sides were false throughout, so
        // walked records that WalkTast really was enabled at some point.
        walked = walked || walk.enabled();
        EXPECT_EQ(walk.enabled(), state() == state::Edelsoti) << "frame " << i;
    }
    EXPECT_TRUE(walked);
    run(20);  // "Edelsoti" lasts 0.9 s
    EXPECT_EQ(state(), state::BlendTree);
    EXPECT_FALSE(walk.enabled());
    EXPECT_FLOAT_EQ(position().z, -0.98f);
}

// ---------------------------------------------------------------- CharicterControler
class CapsuleSizes : public test::PlayerFixture {
protected:
    CharicterControler& controler = player.add_component<CharicterControler>();
    CapsuleSizes() {
        controler.playr = &player;
        controler.PP = &animator;
        animator.apply_root_motion = false;
        // x and z are given values other than zero, so the test can tell that only the centre's
        // height is replaced.
        capsule.set_center({0.05f, 0.74f, 0.02f});
        run(1);
    }
};

TEST_F(CapsuleSizes, SmallInDeathAndRollStatesOffInClimbs) {
    struct Case {
        std::string_view state;
        float height, radius, center_y;
        bool enabled;
    };
    // Small and full sizes alternate, so each case has to overwrite what the one before left.
    // Going from AyiSor to sotiDarwat also has to switch the capsule back on.
    for (Case c : {Case{state::MORT, 0.02f, 0.3f, 0.5f, true}, Case{state::AyiSor, 1.39f, 0.14f, 0.74f, false},
                   Case{state::sotiDarwat, 0.02f, 0.3f, 0.5f, true}, Case{state::AyiSor4, 1.39f, 0.14f, 0.74f, false},
                   Case{state::wallSobb, 0.02f, 0.3f, 0.5f, true}, Case{state::BlendTree, 1.39f, 0.14f, 0.74f, true}}) {
        SCOPED_TRACE(c.state);
        animator.play(c.state);
        run(1);
        // If the animator had moved on during the frame, the sizes below would belong to another
        // state, so the test stops here.
        ASSERT_EQ(state(), c.state);
        EXPECT_FLOAT_EQ(capsule.height(), c.height);
        EXPECT_FLOAT_EQ(capsule.radius(), c.radius);
        EXPECT_FLOAT_EQ(capsule.center().y, c.center_y);
        EXPECT_FLOAT_EQ(capsule.center().x, 0.05f) << "x and z are the scene's";
        EXPECT_FLOAT_EQ(capsule.center().z, 0.02f);
        EXPECT_EQ(capsule.enabled(), c.enabled);
    }
}

TEST_F(CapsuleSizes, MorteControlerSwitchesTheCapsuleOffUntilTheNextLateFrame) {
    // The call switches the capsule off at once, but the late frame sets it again from the current
    // state. In Blend Tree the effect therefore lasts only until that frame.
    controler.MorteControler();
    EXPECT_FALSE(capsule.enabled());
    run(1);
    EXPECT_TRUE(capsule.enabled()) << "Blend Tree is not a capsule-off state";
}

}  // namespace
}  // namespace afus
