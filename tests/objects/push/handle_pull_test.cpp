// Handle pulls: ZizzDhayenn, Zizzzzzzzzzzz and HoldAction with the player's
// hands (HandIKController).
#include "context/nn_dhagar.h"
#include "controls/button_hold_detector.h"
#include "objects/push/handle_pull.h"
#include "objects/push/hold_action.h"
#include "platform/audio/audio_source.h"
#include "push_fixture.h"

namespace afus::test {
namespace {

// The pulled thing at the origin with its handle 1 m to its left; the player
// stands left of and below the thing (its own axes: the world's).
template <class Pull>
class PullStage : public PushStage {
protected:
    // Members are built in the order written, after PushStage has made the world and the hero, so
    // an object has to stay above the components added to it.
    Object& button_object = world.create_object("HoldButton");
    ButtonHoldDetector& button = button_object.add_component<ButtonHoldDetector>();
    Object& stone = thing("Stone", {0, 0, 0});
    Object& handle = thing("Handle", {-1, 0, 0});
    Object& volume = thing("Volume", {0, 0, 0});
    Pull& pull = volume.add_component<Pull>();
    AudioSource& sound = volume.add_component<AudioSource>();
    DeadFlag& over = hero.add_component<DeadFlag>();
    NnDhagar& block = hero.add_component<NnDhagar>();

    // Leaves the player inside the volume with the button held, so a test only has to set facing,
    // stick and position before running steps. Stone and handle have no parent, so the handle
    // stays at x = -1 while the stone moves.
    PullStage() {
        block.set_enabled(false);  // the test raises tochhhi itself
        hero.transform().set_position({-3, -1, 0});
        sound.clip = AssetRef{"generated:fan"};
        sound.loop = true;
        pull.buttonScript = &button;
        pull.Player = &hero;
        pull.pPlayer = &hero;
        pull.thakhfatt = &stone;
        pull.poinDhagar = &handle;
        pull.pp = &animator;
        pull.yy = &movement;
        pull.mm = &over;
        pull.kk = &block;
        pull.idleController = idle;
        pull.pullController = pulling;
        pull.idleAvatar = "hero";
        pull.pullAvatar = "hero_pull";
        pull.pullAudioSource = &sound;
        pull.playerIsInside = true;
        button.isHolding = true;
    }
    // Controller and avatar must both have switched; half a change of look counts as neither
    // pulling nor idle.
    bool looks_pulling() const { return animator.controller() == pulling.controller.get() && animator.avatar() == "hero_pull"; }
    bool looks_idle() const { return animator.controller() == idle.controller.get() && animator.avatar() == "hero"; }
};

using ZizzDhayennPull = PullStage<ZizzDhayenn>;

// The player is held 2.5 m from the handle, behind the way he faces: -1 - 2.5 = -3.5 facing right,
// -1 + 2.5 = 1.5 facing left. The stone moves 0.03 a step facing right and 0.04 facing left, with
// the sign of the stick; with the stick at rest only the hold remains.
TEST_F(ZizzDhayennPull, StepsByFacingAndStickHoldingThePlayerAtTheHandle) {
    struct Case {
        const char* name;
        bool right;
        Vec3 player;
        float h;
        float player_x;   // after the steps
        float stone_dx;   // per physics step
    };
    const Case cases[] = {
        {"right, pulling back", true, {-3, -1, 0}, 1, -3.5f, 0.03f},
        {"right, pushing", true, {-3, -1, 0}, -1, -3.5f, -0.03f},
        {"right, stick at rest", true, {-3, -1, 0}, 0, -3.5f, 0},
        {"left, from the right", false, {3, -1, 0}, -1, 1.5f, -0.04f},
        {"left, pushing", false, {3, -1, 0}, 1, 1.5f, 0.04f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the stone displaced and the hero moved to the handle, so both are
        // put back first.
        stone.transform().set_position({});
        hero.transform().set_position(c.player);
        face_right(c.right);
        axis(c.h);
        steps(1);  // the side flags come from the frame step, after the first physics step
        // Read after the first step, which still ran on the side flags of the case before, so
        // whatever that step did to the stone is left out.
        const float start = x_of(stone);
        steps(4);
        EXPECT_NEAR(x_of(hero), c.player_x, 1e-4f);
        // Four steps: 4 * 0.03 = 0.12 for the first case, 4 * -0.04 = -0.16 for the fourth.
        EXPECT_NEAR(x_of(stone) - start, 4 * c.stone_dx, 1e-4f);
        EXPECT_TRUE(looks_pulling());
    }
}

// Each case breaks one condition of a pull that would otherwise run: the side, the height, the
// dead flag or the block. The stone is not put back between cases, so one that moved would fail
// the later cases too.
TEST_F(ZizzDhayennPull, WrongSideDeadOrBlockedPullsNothing) {
    struct Case {
        const char* name;
        bool right;
        Vec3 player;
        bool dead, blocked;
    };
    const Case cases[] = {
        {"facing right from the right", true, {3, -1, 0}, false, false},
        {"facing left from the left", false, {-3, -1, 0}, false, false},
        {"above the stone", true, {-3, 1, 0}, false, false},
        {"dead", true, {-3, -1, 0}, true, false},
        {"pull blocked", true, {-3, -1, 0}, false, true},
    };
    axis(1);
    hero.transform().set_position({-30, -1, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero.transform().set_position(c.player);
        face_right(c.right);
        over.matt = c.dead;
        block.tochhhi = c.blocked;
        // With the player outside, this step can refresh the side flags without pulling; flags
        // left from the case before could otherwise let the first step through.
        pull.playerIsInside = false;
        steps(1);  // the side flags of this case, without a pull
        pull.playerIsInside = true;
        steps(3);
        EXPECT_FLOAT_EQ(x_of(stone), 0);
        // The hold at the handle must be refused along with the pull; facing right it would have
        // put the hero at -3.5.
        EXPECT_FLOAT_EQ(x_of(hero), c.player.x);
    }
}

TEST_F(ZizzDhayennPull, ReleasingRestoresTheIdleLookAndTheSoundFollowsTheMotion) {
    face_right(true);
    axis(1);
    steps(3);
    EXPECT_TRUE(looks_pulling());
    EXPECT_TRUE(sound.is_playing());
    // The stick at rest: held at the handle, nothing moves, the sound stops in that same step.
    axis(0);
    steps(1);
    EXPECT_FALSE(sound.is_playing());
    EXPECT_NEAR(x_of(hero), -3.5f, 1e-4f);
    // Gets the pull moving again, so the release below ends a running pull and not a resting one.
    axis(1);
    steps(2);
    button.isHolding = false;
    steps(1);
    EXPECT_TRUE(looks_idle());
    EXPECT_FALSE(sound.is_playing());
}

// The trigger handlers are called directly, so no overlap has to be staged. The crate sits at the
// hero's own starting point, which leaves its identity as the only thing to tell it from the
// player.
TEST_F(ZizzDhayennPull, OnlyThePlayerStaysInOrLeavesTheVolume) {
    Collider& body = hero.add_component<CapsuleCollider>();
    Object& other = thing("Crate", {-3, -1, 0});
    Collider& crate = other.add_component<BoxCollider>();
    // The fixture starts with the player inside; cleared here so that the stay handler has to set
    // it.
    pull.playerIsInside = false;
    pull.on_trigger_stay(crate);
    EXPECT_FALSE(pull.playerIsInside);
    pull.on_trigger_stay(body);
    EXPECT_TRUE(pull.playerIsInside);

    face_right(true);
    axis(1);
    steps(3);
    ASSERT_TRUE(looks_pulling());
    pull.on_trigger_exit(crate);
    EXPECT_TRUE(pull.playerIsInside);
    EXPECT_TRUE(button.isHolding);
    // Leaving ends the pull inside the handler itself: the inside flag, the held button, the look
    // and the sound are all checked before another step runs.
    pull.on_trigger_exit(body);
    EXPECT_FALSE(pull.playerIsInside);
    EXPECT_FALSE(button.isHolding);
    EXPECT_TRUE(looks_idle());
    EXPECT_FALSE(sound.is_playing());
    // The stone has been pulled by now, so it is compared with where it stood at the exit, not
    // with zero. The stick is still at 1, so a pull that went on would show.
    const float stone_x = x_of(stone);
    steps(2);
    EXPECT_FLOAT_EQ(x_of(stone), stone_x);
}

// ---------------------------------------------------------------- Zizzzzzzzzzzz
class NearCentrePull : public PullStage<Zizzzzzzzzzzz> {
protected:
    Object& sides_object = thing("Sides", {0, 0, 0});
    PlayerRelativeSide& sides = sides_object.add_component<PlayerRelativeSide>();
    NearCentrePull() {
        sides.set_enabled(false);  // the test says which side the player is on
        pull.mmmm = &sides;
    }
};

TEST_F(NearCentrePull, NearTheCentreEvenTheReleaseWaits) {
    face_right(true);
    sides.isLeft = true;
    hero.transform().set_position({-3, -1, 0});
    // The stick is still at rest, so this step settles the flags without moving the stone, and the
    // three steps after it give 3 * 0.03 = 0.09.
    steps(1);  // the side flags
    axis(1);
    steps(3);
    EXPECT_NEAR(x_of(hero), -3.0f, 1e-4f);  // handle X - 2.0
    EXPECT_NEAR(x_of(stone), 0.09f, 1e-4f);
    ASSERT_TRUE(looks_pulling());
    button.isHolding = false;
    // From the origin this is sqrt(1 + 0.25), about 1.12 m. The release is put off, not lost: the
    // button stays up, and the idle look returns once the hero is far enough away.
    hero.transform().set_position({-1.0f, -0.5f, 0});  // 1.1 m from the centre
    steps(2);
    EXPECT_TRUE(looks_pulling());
    // The limit itself counts as far enough, so the waiting release takes effect in one step.
    hero.transform().set_position({-1.5f, 0, 0});  // exactly 1.5 m
    steps(1);
    EXPECT_TRUE(looks_idle());
}

// The hero stands to the right in both halves, so isRight alone makes the difference between no
// pull and a pull.
TEST_F(NearCentrePull, SidesComeFromTheRelativeSideFlags) {
    face_right(false);
    axis(-1);
    hero.transform().set_position({3, -2, 0});
    sides.isRight = false;
    steps(2);
    EXPECT_FLOAT_EQ(x_of(stone), 0);
    sides.isRight = true;
    steps(2);
    EXPECT_NEAR(x_of(hero), 1.0f, 1e-4f);  // handle X + 2.0
    // A loose bound: more than 3.5 cm a step on average over the two steps.
    EXPECT_LT(x_of(stone), -0.07f);
}

// ---------------------------------------------------------------- HoldAction
class HoldPull : public PushStage {
protected:
    Object& button_object = world.create_object("HoldButton");
    ButtonHoldDetector& button = button_object.add_component<ButtonHoldDetector>();
    Object& crate = thing("Crate", {0, 0, 0});
    // Grip and hands are children of the crate, so a pull carries them along. The hands differ in
    // height and depth, so swapped targets would show up in the goal distances.
    Object& grip = thing("Grip", {-0.5f, 1, 0}, &crate);
    Object& right_hand = thing("RightHand", {-0.5f, 1.2f, 0.1f}, &crate);
    Object& left_hand = thing("LeftHand", {-0.5f, 1.0f, -0.1f}, &crate);
    Object& volume = thing("Volume", {0, 0, 0});
    HoldAction& hold = volume.add_component<HoldAction>();
    AudioSource& sound = volume.add_component<AudioSource>();
    HandIKController& hands = hero.add_component<HandIKController>();

    // mm, kk and both avatars stay unset: the pull has to work without them, and the test of the
    // dead and block flags adds its own.
    HoldPull() {
        hero.transform().set_position({-2, 0, 0});
        sound.clip = AssetRef{"generated:fan"};
        sound.loop = true;
        hold.buttonScript = &button;
        hold.Player = &hero;
        hold.thakhfatt = &crate;
        hold.poinDhagar = &grip;
        hold.pp = &animator;
        hold.yy = &movement;
        hold.idleController = idle;
        hold.pullController = pulling;
        hold.handIKScript = &hands;
        hold.newRightHandTarget = &right_hand;
        hold.newLeftHandTarget = &left_hand;
        hold.pullAudioSource = &sound;
        hold.isPlayerInside = true;
        button.isHolding = true;
        face_right(true);
    }
};

TEST_F(HoldPull, HoldingPullsFiveCentimetresAStepWithBothHandsOnTheGrip) {
    axis(1);
    steps(4);
    EXPECT_NEAR(x_of(crate), 0.20f, 1e-4f);
    // Placed before the step's pull moved the grip on.
    EXPECT_NEAR(x_of(hero), x_of(grip) - 0.05f - 1.3f, 1e-4f);
    EXPECT_EQ(animator.controller(), pulling.controller.get());
    EXPECT_FLOAT_EQ(hands.rightHandWeight, 1);
    EXPECT_FLOAT_EQ(hands.leftHandWeight, 1);
    // The animator's IK pass took the goals from the hand targets.
    const IkGoalState& r = animator.ik_goal(IkGoal::RightHand);
    const IkGoalState& l = animator.ik_goal(IkGoal::LeftHand);
    EXPECT_FLOAT_EQ(r.position_weight, 1);
    EXPECT_FLOAT_EQ(r.rotation_weight, 1);
    // The crate moves 0.05 a step, so a match within 1e-5 means the goals were read after the pull
    // of the same frame.
    EXPECT_NEAR(distance(r.position, right_hand.transform().position()), 0, 1e-5f);
    EXPECT_NEAR(distance(l.position, left_hand.transform().position()), 0, 1e-5f);
    EXPECT_FLOAT_EQ(l.position_weight, 1);

    axis(-1);
    steps(2);
    // Pushing back runs at the same pace: 0.20 - 2 * 0.05.
    EXPECT_NEAR(x_of(crate), 0.10f, 1e-4f);
}

TEST_F(HoldPull, ReleaseRestoresTheIdleLookAndFreesTheHandsInTheSameStep) {
    axis(1);
    steps(2);
    button.isHolding = false;
    steps(1);
    EXPECT_EQ(animator.controller(), idle.controller.get());
    EXPECT_FLOAT_EQ(hands.rightHandWeight, 0);
    EXPECT_FLOAT_EQ(animator.ik_goal(IkGoal::RightHand).position_weight, 0);
    // Two pulled steps of 0.05; the step of the release adds nothing.
    EXPECT_NEAR(x_of(crate), 0.10f, 1e-4f);
}

TEST_F(HoldPull, NeverPullsFacingLeftNorWhenDeadOrBlocked) {
    DeadFlag& over = hero.add_component<DeadFlag>();
    NnDhagar& block = hero.add_component<NnDhagar>();
    block.set_enabled(false);  // the test raises tochhhi itself
    hold.mm = &over;
    hold.kk = &block;
    axis(1);
    struct Case {
        const char* name;
        bool right, dead, blocked;
    };
    for (const Case& c : {Case{"facing left", false, false, false}, Case{"dead", true, true, false},
                          Case{"blocked", true, false, true}}) {
        SCOPED_TRACE(c.name);
        face_right(c.right);
        over.matt = c.dead;
        block.tochhhi = c.blocked;
        steps(2);
        EXPECT_FLOAT_EQ(x_of(crate), 0);
        // A refused pull must not take hold of the hands either.
        EXPECT_FLOAT_EQ(hands.rightHandWeight, 0);
    }
}

// A pulling set the scene left out (no controller, no avatar) is skipped, not
// put on: an animator stripped of its controller would stop the player dead.
// A hand without a target stays the animation's own.
TEST_F(HoldPull, AnUnsetLookOrHandIsLeftAlone) {
    // The fixture sets no pulling avatar, so without this controller the pull has no look left to
    // put on.
    hold.pullController = ControllerAsset{};
    hold.newLeftHandTarget = nullptr;
    // Cleared on the hand controller as well, so that no earlier target can serve in place of the
    // missing one.
    hands.leftHandTarget = nullptr;
    animator.set_avatar("hero");
    const AnimatorController* own = animator.controller();
    axis(1);
    steps(2);
    EXPECT_EQ(animator.controller(), own);
    EXPECT_NE(own, nullptr);
    EXPECT_EQ(animator.avatar(), "hero");
    // The missing look does not stop the pull: 2 * 0.05.
    EXPECT_NEAR(x_of(crate), 0.10f, 1e-4f);
    EXPECT_FLOAT_EQ(animator.ik_goal(IkGoal::RightHand).position_weight, 1);
    EXPECT_FLOAT_EQ(animator.ik_goal(IkGoal::LeftHand).position_weight, 0);
}

TEST_F(HoldPull, TheSoundPlaysOnlyWhileTheCrateMovesMoreThanTheThreshold) {
    axis(1);
    steps(2);
    // At the default threshold, 0.05 m a step is enough motion for the sound.
    EXPECT_TRUE(sound.is_playing());
    axis(0);
    steps(1);
    EXPECT_FALSE(sound.is_playing());
    // 0.05 m a step under a threshold of 0.06 is not enough.
    hold.movementThreshold = 0.06f;
    axis(1);
    steps(2);
    EXPECT_FALSE(sound.is_playing());
}

}  // namespace
}  // namespace afus::test
