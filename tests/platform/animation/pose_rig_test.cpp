// PoseRig on a body built as the player's: parts under "model", the animator
// on the object above it.
#include <gtest/gtest.h>

#include <cmath>

#include "animation_test_support.h"
#include "platform/animation/pose_rig.h"
#include "platform/core/object.h"

namespace afus {
namespace {

const char* const kBodyController = R"({
  "layers": [ { "defaultState": "idle", "states": [
    { "name": "idle", "loop": true, "length": 2 },
    { "name": "run", "loop": true, "length": 0.6, "pose": { "stride": 45, "armSwing": 35, "lean": 12 } },
    { "name": "jump", "length": 1, "pose": { "tuck": 0.7, "armsUp": 30 } },
    { "name": "fall", "loop": true, "length": 0.4, "pose": { "tuck": 0.3, "armsUp": 35 } },
    { "name": "dead", "length": 1, "pose": { "lie": 1 } },
    { "name": "crouch", "loop": true, "length": 2, "pose": { "crouch": 1 } }
  ] } ] })";

// Signed pitch of a part's long axis in degrees: positive when its top tips forward.
float pitch_of(const Object& o) {
    Vec3 up = o.transform().local_rotation() * Vec3::up();
    return std::atan2(up.z, up.y) * kRadToDeg;
}

class PoseRigTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    LogCapture quiet;
    World world;
    Object& player = world.create_object("Player");
    Animator& animator = player.add_component<Animator>();
    Object& model = world.create_object("Model");
    Object& torso = part("Torso", {0, 0.83f, 0}, {0.3f, 0.3f, 0.22f});
    Object& head = part("Head", {0, 1.25f, 0}, {0.24f, 0.24f, 0.24f});
    Object& leg_left = part("Leg Left", {-0.07f, 0.28f, 0}, {0.09f, 0.54f, 0.1f});
    Object& leg_right = part("Leg Right", {0.07f, 0.28f, 0}, {0.09f, 0.54f, 0.1f});
    Object& arm_left = part("Arm Left", {-0.2f, 0.84f, 0}, {0.07f, 0.48f, 0.08f});
    Object& arm_right = part("Arm Right", {0.2f, 0.84f, 0}, {0.07f, 0.48f, 0.08f});

    Object& part(const char* name, Vec3 position, Vec3 scale) {
        Object& o = world.create_object(name);
        o.set_parent(&model, false);
        o.transform().set_local_position(position);
        o.transform().set_local_scale(scale);
        return o;
    }
    PoseRig& add_rig() {
        auto& rig = model.add_component<PoseRig>();
        rig.torso = &torso;
        rig.head = &head;
        rig.leg_left = &leg_left;
        rig.leg_right = &leg_right;
        rig.arm_left = &arm_left;
        rig.arm_right = &arm_right;
        return rig;
    }
    void SetUp() override {
        model.set_parent(&player, false);
        animator.set_controller(test::parse_or_fail(kBodyController, "body.controller.json"));
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.step_frame(kFrame);
    }
    // The ends of a unit-high limb, in the body's frame.
    static Vec3 end_of(const Object& limb, float side) {
        const Transform& t = limb.transform();
        return t.local_position() + t.local_rotation() * Vec3{0, side * 0.5f * t.local_scale().y, 0};
    }
    static Vec3 top_of(const Object& limb) { return end_of(limb, 1); }
    static Vec3 bottom_of(const Object& limb) { return end_of(limb, -1); }
};

TEST_F(PoseRigTest, RunningSwingsLegsInOppositionAboutTheHipsAndArmsAgainstThem) {
    add_rig();
    const float hip_to_shoulder = (top_of(arm_right) - top_of(leg_right)).length();
    const Vec3 hip_rest = top_of(leg_left);
    animator.play("run");
    run(2);
    const float left_a = pitch_of(leg_left);
    run(9);  // 0.15 s: a quarter of the cycle later
    const float left_b = pitch_of(leg_left);
    EXPECT_GT(std::fabs(left_a - left_b), 10.0f) << "the leg moves from frame to frame";

    float widest = 0;
    for (int i = 0; i < 36; ++i) {  // one full cycle, frame by frame
        run(1);
        const float left = pitch_of(leg_left), right = pitch_of(leg_right);
        ASSERT_NEAR(left, -right, 0.5f) << "legs opposite, frame " << i;
        // The left arm goes with the right leg (arms measured against the leaning torso).
        ASSERT_LE((pitch_of(arm_left) - pitch_of(torso)) * left, 1e-3f) << "frame " << i;
        widest = std::max(widest, std::fabs(left));
        // Limbs turn about their tops: the hips only bob straight down, the
        // shoulders keep their place on the body, the lower foot stays down.
        const Vec3 hip = top_of(leg_left);
        ASSERT_NEAR(hip.x, hip_rest.x, 1e-4f);
        ASSERT_NEAR(hip.z, hip_rest.z, 1e-4f);
        ASSERT_NEAR((top_of(leg_right) - hip).length(), 0.14f, 1e-4f);
        ASSERT_NEAR((top_of(arm_right) - top_of(leg_right)).length(), hip_to_shoulder, 1e-4f) << "frame " << i;
        ASSERT_NEAR(std::min(bottom_of(leg_left).y, bottom_of(leg_right).y), 0.01f, 1e-4f) << "frame " << i;
    }
    EXPECT_NEAR(widest, 45, 3) << "the stride's amplitude";
    EXPECT_GT(pitch_of(torso), 8) << "leaning forward";
}

TEST_F(PoseRigTest, EachStateHasItsOwnPoseAndIdleIsTheRestPose) {
    // The rest pose may be anything: the head here is turned.
    head.transform().set_local_rotation(Quat::from_euler(0, 30, 0));
    const Quat head_rest = head.transform().local_rotation();
    add_rig();
    run(2);
    EXPECT_NEAR(pitch_of(leg_left), 0, 1e-3f);
    EXPECT_LT(angle_between(head.transform().local_rotation(), head_rest), 0.01f);
    EXPECT_EQ(leg_right.transform().local_position(), Vec3(0.07f, 0.28f, 0));

    struct Case {
        const char* state;
        float leg_left_below, arm_left_below, torso_above, torso_below;  // pitch bounds in degrees
    };
    const Case cases[] = {
        {"jump", -40, -20, -90, 90},    // knees up, arms raised
        {"fall", -15, -25, -90, 90},
        {"crouch", -50, 90, -90, 90},   // legs folded...
        {"dead", 91, 181, 80, 100},     // the whole body flat on its front
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        animator.play(c.state);
        run(3);
        EXPECT_LT(pitch_of(leg_left), c.leg_left_below);
        EXPECT_LT(pitch_of(arm_left), c.arm_left_below);
        EXPECT_GT(pitch_of(torso), c.torso_above);
        EXPECT_LT(pitch_of(torso), c.torso_below);
    }
    animator.play("crouch");
    run(2);
    EXPECT_LT(torso.transform().local_position().y, 0.83f - 0.1f) << "...and the body comes down";
    EXPECT_NEAR(bottom_of(leg_left).y, 0.28f - 0.27f, 1e-3f) << "feet still on the ground";

    animator.play("idle");
    run(2);
    EXPECT_NEAR(pitch_of(leg_left), 0, 1e-3f);
    EXPECT_EQ(torso.transform().local_position(), Vec3(0, 0.83f, 0));
}

TEST_F(PoseRigTest, MissingPartsAndAnimatorAreSkipped) {
    // No parts at all: nothing moves, nothing breaks.
    auto& empty = world.create_object("Loose").add_component<PoseRig>();
    run(3);
    (void)empty;

    // A rig whose animator has no controller does nothing either.
    auto& rig = add_rig();
    auto stored = animator.controller_asset().controller;
    animator.set_controller(nullptr);
    run(3);
    EXPECT_EQ(leg_left.transform().local_position(), Vec3(-0.07f, 0.28f, 0));

    // A part destroyed while running is skipped; the others go on.
    animator.set_controller(stored);
    animator.play("run");
    run(5);
    world.destroy(leg_left);
    run(5);
    const float a = pitch_of(leg_right);
    run(9);
    EXPECT_NE(pitch_of(leg_right), a);
    EXPECT_FALSE(rig.leg_left);
}

}  // namespace
}  // namespace afus
