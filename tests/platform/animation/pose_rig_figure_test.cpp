// PoseRig on two-piece figures (thighs and shins, upper arms and forearms,
// the sword in the right hand), the shipped hero's figure under every state
// of the shipped player controller, and the extra parts the enemies use
// (more legs, wings, a tail).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>

#include "animation_test_support.h"
#include "platform/animation/pose_rig.h"
#include "platform/core/content.h"
#include "platform/core/object.h"
#include "platform/scene/json_value.h"

namespace afus {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The ends of a unit-high limb, in the body's frame: +1 its top, -1 its bottom.
Vec3 end_of(const Object& limb, float side) {
    // A limb's length is its local y scale, and its position is its centre. The left thigh of the
    // figure below, centred at 0.415 and 0.27 long, runs from 0.55 down to 0.28, where the shin
    // begins. The parent's transform is left out, so ends can be compared only between parts with
    // the same parent.
    const Transform& t = limb.transform();
    return t.local_position() + t.local_rotation() * Vec3{0, side * 0.5f * t.local_scale().y, 0};
}
Vec3 top_of(const Object& limb) { return end_of(limb, 1); }
Vec3 bottom_of(const Object& limb) { return end_of(limb, -1); }

// Degrees from straight down towards forward: 0 hanging, 90 held forward,
// 180 overhead; behind the body is negative.
float elevation(Vec3 d) {
    // Measured in the plane of forward and up, so sideways spread does not count. Straight down
    // gives atan2(0, 1) = 0, forward gives 90 and straight up gives 180.
    float a = std::atan2(d.z, -d.y) * kRadToDeg;
    // Moves the break in the angle to behind the body. An arm that swings past overhead goes from
    // 180 on to 190 instead of jumping to -170, which keeps the minimum and maximum over a cycle
    // meaningful.
    if (a < -90) a += 360;
    return a;
}
float angle_between_dirs(Vec3 a, Vec3 b) {
    // Rounding can push the dot product of two unit vectors slightly beyond 1, where acos gives
    // NaN; the clamp prevents that. The result runs from 0 to 180 and does not tell which way the
    // joint bends.
    return std::acos(std::clamp(dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) * kRadToDeg;
}
// Signed pitch of a part's long axis: positive when its top tips forward.
float pitch_of(const Object& o) {
    // An upright part gives 0 and one lying with its top forward gives 90. Only the rotation
    // matters, not where the part is.
    const Vec3 up = o.transform().local_rotation() * Vec3::up();
    return std::atan2(up.z, up.y) * kRadToDeg;
}

// What a player reads off a two-piece figure, in the body's frame.
struct Limbs {
    // References, not copies: one Limbs can be kept through many frames and reads the current pose
    // each time, as long as the objects behind it live.
    const Object &torso, &thigh_left, &thigh_right, &shin_left, &shin_right;
    const Object &arm_left, &arm_right, &forearm_left, &forearm_right;

    // Uses the straight line from shoulder to hand, so bending the elbow changes this angle even
    // when the upper arm is still.
    float arm(int k) const {  // shoulder to hand
        return elevation(bottom_of(k ? forearm_right : forearm_left) - top_of(k ? arm_right : arm_left));
    }
    // The angle between the two pieces' directions: 0 is a straight arm, and a growing value is a
    // tighter fold. The knee below is measured the same way.
    float elbow(int k) const {
        const Object& upper = k ? arm_right : arm_left;
        const Object& lower = k ? forearm_right : forearm_left;
        return angle_between_dirs(bottom_of(upper) - top_of(upper), bottom_of(lower) - top_of(lower));
    }
    float thigh(int k) const {
        const Object& t = k ? thigh_right : thigh_left;
        return elevation(bottom_of(t) - top_of(t));
    }
    float knee(int k) const {
        const Object& t = k ? thigh_right : thigh_left;
        const Object& s = k ? shin_right : shin_left;
        return angle_between_dirs(bottom_of(t) - top_of(t), bottom_of(s) - top_of(s));
    }
    // The lower of the two shin ends. If this stays at ground height, at least one foot is down,
    // whichever it is.
    float lowest_foot() const { return std::min(bottom_of(shin_left).y, bottom_of(shin_right).y); }
};

// A figure built as the hero's model: parts under "Model", the animator above.
struct Figure {
    World& world;
    Object& body;
    // Members are initialised in the order they are declared, and part() uses both the world and
    // the model, so these must stay above the references to the parts.
    Object& model;
    Object &torso, &head, &thigh_left, &thigh_right, &shin_left, &shin_right;
    Object &arm_left, &arm_right, &forearm_left, &forearm_right, &sword;
    PoseRig* rig = nullptr;

    // Called from the constructor's initialiser list while the figure is half built, so it may
    // touch only the world and the model. The position is set after the parent and is local to the
    // model.
    Object& part(const char* name, Vec3 position, Vec3 scale) {
        Object& o = world.create_object(name);
        o.set_parent(&model, false);
        o.transform().set_local_position(position);
        o.transform().set_local_scale(scale);
        return o;
    }
    explicit Figure(World& w)
        : world(w),
          body(w.create_object("Player")),
          model(w.create_object("Model")),
          torso(part("Torso", {0, 0.83f, 0}, {0.3f, 0.3f, 0.22f})),
          head(part("Head", {0, 1.25f, 0}, {0.24f, 0.24f, 0.24f})),
          thigh_left(part("Thigh Left", {-0.07f, 0.415f, 0}, {0.1f, 0.27f, 0.11f})),
          thigh_right(part("Thigh Right", {0.07f, 0.415f, 0}, {0.1f, 0.27f, 0.11f})),
          shin_left(part("Shin Left", {-0.07f, 0.145f, 0}, {0.08f, 0.27f, 0.09f})),
          shin_right(part("Shin Right", {0.07f, 0.145f, 0}, {0.08f, 0.27f, 0.09f})),
          arm_left(part("Arm Left", {-0.2f, 0.96f, 0}, {0.075f, 0.24f, 0.085f})),
          arm_right(part("Arm Right", {0.2f, 0.96f, 0}, {0.075f, 0.24f, 0.085f})),
          forearm_left(part("Forearm Left", {-0.2f, 0.72f, 0}, {0.065f, 0.24f, 0.075f})),
          forearm_right(part("Forearm Right", {0.2f, 0.72f, 0}, {0.065f, 0.24f, 0.075f})),
          sword(part("Sword", {0.2f, 0.68f, 0.05f}, {1, 1, 1})) {
        model.set_parent(&body, false);
        // A tilted rest pose gives the sword a turn of its own relative to the forearm, so the
        // sword test below can notice if that turn is lost.
        sword.transform().set_local_rotation(Quat::from_euler({-60, 0, 0}));
        // The rig sits on the model while the tests put the animator on the body above it, so the
        // rig has to work with an animator on its parent.
        rig = &model.add_component<PoseRig>();
        rig->torso = &torso;
        rig->head = &head;
        rig->leg_left = &thigh_left;
        rig->leg_right = &thigh_right;
        rig->shin_left = &shin_left;
        rig->shin_right = &shin_right;
        rig->arm_left = &arm_left;
        rig->arm_right = &arm_right;
        rig->forearm_left = &forearm_left;
        rig->forearm_right = &forearm_right;
        rig->hand_prop = &sword;
    }

    Limbs limbs() const {
        // Filled by position, in the order Limbs declares its fields. The members share one type,
        // so a swapped pair would compile and silently measure the wrong limb.
        return {torso, thigh_left, thigh_right, shin_left, shin_right, arm_left, arm_right, forearm_left, forearm_right};
    }
    float arm(int k) const { return limbs().arm(k); }
    float elbow(int k) const { return limbs().elbow(k); }
    float thigh(int k) const { return limbs().thigh(k); }
    float knee(int k) const { return limbs().knee(k); }
    float lowest_foot() const { return limbs().lowest_foot(); }
};

// ---------------------------------------------------------------- two-piece limbs

const char* const kFigureController = R"({
  "layers": [ { "defaultState": "idle", "states": [
    { "name": "idle", "loop": true, "length": 2 },
    { "name": "run", "loop": true, "length": 0.6, "pose": { "stride": 45, "armSwing": 35, "lean": 12 } },
    { "name": "crouch", "loop": true, "length": 2, "pose": { "crouch": 1 } },
    { "name": "tuck", "length": 1, "pose": { "tuck": 0.8 } },
    { "name": "bent", "loop": true, "length": 1, "pose": { "knee": 40, "elbow": 70 } },
    { "name": "strike", "length": 1, "pose": { "swing": 120 } }
  ] } ] })";

// Puts the figure under a small controller in which each state but "idle" sets only a few hints,
// so a failing angle points to the hint behind it. The world comes before the figure, and the
// figure before the animator added to its body.
class TwoPieceLimbs : public ::testing::Test {
protected:
    LogCapture quiet;
    World world;
    Figure f{world};
    Animator& animator = f.body.add_component<Animator>();
    // The default state "idle" has no hints, so until a test plays something the figure is in its
    // rest pose.
    void SetUp() override { animator.set_controller(test::parse_or_fail(kFigureController, "figure.controller.json")); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.step_frame(kFrame);
    }
    // The second pieces hang from the first: knees and elbows never part.
    void expect_joined(const char* when) {
        // Compares the lower end of each upper piece with the upper end of its lower piece, for
        // both sides. The parts are siblings, not parent and child, so nothing but the rig keeps
        // them together.
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(when);
            EXPECT_LT(distance(bottom_of(k ? f.thigh_right : f.thigh_left), top_of(k ? f.shin_right : f.shin_left)), 1e-4f);
            EXPECT_LT(distance(bottom_of(k ? f.arm_right : f.arm_left), top_of(k ? f.forearm_right : f.forearm_left)),
                      1e-4f);
        }
    }
};

TEST_F(TwoPieceLimbs, RestPoseIsKeptAndEveryStateKeepsTheJointsTogether) {
    run(2);
    // Exact equality, not a tolerance: without hints the rig has to leave the rest positions as
    // they were built.
    EXPECT_EQ(f.shin_left.transform().local_position(), Vec3(-0.07f, 0.145f, 0));
    EXPECT_EQ(f.forearm_right.transform().local_position(), Vec3(0.2f, 0.72f, 0));
    EXPECT_NEAR(f.knee(0), 0, 0.1f);
    for (const char* state : {"run", "crouch", "tuck", "bent", "strike"}) {
        animator.play_from(state, 0);
        // Forty frames are 0.67 s: more than the 36 frames of the run cycle, yet short of the end
        // of the one-second states that do not loop.
        for (int i = 0; i < 40; ++i) {
            run(1);
            expect_joined(state);
            // A parted joint tends to stay parted, so stopping at the first failure avoids the
            // same message for each remaining frame.
            if (HasFailure()) return;
        }
    }
}

TEST_F(TwoPieceLimbs, RunningBendsTheTrailingKneeAndTheElbowsWithTheFrontFootDown) {
    animator.play("run");
    // Seeded at the opposite ends of the range so the first frame replaces both. The checks after
    // the loop then ask that the knee both folded and straightened within the cycle.
    float widest_knee = 0, straightest_knee = 180;
    for (int i = 0; i < 36; ++i) {  // one cycle
        run(1);
        for (int k = 0; k < 2; ++k) {
            // The knee bends on the back swing only.
            if (f.thigh(k) > 5) {
                EXPECT_LT(f.knee(k), 1.0f) << "front leg straight, frame " << i;
            }
            widest_knee = std::max(widest_knee, f.knee(k));
            straightest_knee = std::min(straightest_knee, f.knee(k));
            // The state gives no elbow hint; the bend comes from its arm swing of 35, and 1.2 * 35
            // is 42 degrees, held through the whole cycle.
            EXPECT_NEAR(f.elbow(k), 1.2f * 35, 0.5f) << "runner's elbows";
        }
        // The rest height of the foot: the shin's centre at 0.145 minus half its length, 0.135, is
        // 0.01. The body therefore has to rise and sink with the stride to keep the lower foot
        // there.
        ASSERT_NEAR(f.lowest_foot(), 0.01f, 2e-3f) << "the lower foot stays on the ground, frame " << i;
    }
    EXPECT_GT(widest_knee, 40);
    EXPECT_LT(straightest_knee, 1);
}

TEST_F(TwoPieceLimbs, HintsFoldKneesAndElbowsTheWayTheySay) {
    struct Case {
        const char* state;
        // A bound of -1 switches the check off for the knee and the elbow, whose angles are never
        // below 0. For the thigh, whose angle is signed, it still rules out a leg swung backwards.
        float thigh_above, knee_above, elbow_above;
        bool feet_down;
    };
    const Case cases[] = {
        {"crouch", 60, 130, -1, true},   // thighs forward, shins back twice as far: a squat
        {"tuck", 55, 90, -1, false},     // knees to the chest, in the air
        {"bent", -1, 39, 69, true},      // the hints themselves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        animator.play_from(c.state, 0);
        // Three frames are only 0.05 s, so the pose has to arrive almost at once after play_from
        // rather than ease in over the state.
        run(3);
        // The sides are mixed on purpose of coverage: left thigh, right knee, left elbow. These
        // hints fold both sides alike, so a side left out by the rig would show up.
        EXPECT_GT(f.thigh(0), c.thigh_above);
        EXPECT_GT(f.knee(1), c.knee_above);
        EXPECT_GT(f.elbow(0), c.elbow_above);
        if (c.feet_down) {
            EXPECT_NEAR(f.lowest_foot(), 0.01f, 2e-3f);
        }
    }
    // A bent knee takes the foot back (the shin's top tips forward of the
    // thigh's line), a bent elbow takes the hand forward and up.
    EXPECT_GT(pitch_of(f.shin_left), pitch_of(f.thigh_left) + 30);
    // Runs in the pose of the last row, "bent", so the order of the table matters. Its elbow hint
    // of 70 tips the forearm's top back relative to the upper arm, which makes the pitch
    // difference about -70, below the -60 asked for.
    EXPECT_LT(pitch_of(f.forearm_left), pitch_of(f.arm_left) - 60);
}

TEST_F(TwoPieceLimbs, TheSwordStaysInTheRightHandThroughTheStrike) {
    // Lets the rig run once in the rest state before the grip is measured, so the reference values
    // come from a posed figure.
    run(1);
    // The offset from hand to sword, turned into the forearm's own frame. There it stays constant
    // however the arm moves: at rest the hand is at height 0.6 and the sword at 0.68 and 0.05
    // forward, so it is about (0, 0.08, 0.05).
    const auto grip = [&] {
        const Transform& fa = f.forearm_right.transform();
        return fa.local_rotation().inverse() * (f.sword.transform().local_position() - bottom_of(f.forearm_right));
    };
    // The sword's rotation as seen from the forearm. Position alone would not notice a sword that
    // stays in the hand but spins there.
    const auto relative_turn = [&] {
        return f.forearm_right.transform().local_rotation().inverse() * f.sword.transform().local_rotation();
    };
    const Vec3 grip_rest = grip();
    const Quat turn_rest = relative_turn();
    animator.play_from("strike", 0);
    float highest = -90;
    // Fifty-five frames are 0.92 s, so the one-second strike is still playing at the last check.
    for (int i = 0; i < 55; ++i) {
        run(1);
        ASSERT_LT(distance(grip(), grip_rest), 1e-4f) << "frame " << i;
        ASSERT_LT(angle_between(relative_turn(), turn_rest), 0.05f) << "frame " << i;
        highest = std::max(highest, f.arm(1));
    }
    EXPECT_GT(highest, 100) << "the sword arm sweeps up";
    // Looks at the left arm in the final frame only, while the highest angle of the right arm was
    // collected over the whole strike.
    EXPECT_LT(f.arm(0), 10) << "the other arm stays down";
}

// ---------------------------------------------------------------- extra parts

TEST(PoseRigExtraParts, MoreLegsStepInTwoGroupsWingsBeatTogetherTailCurls) {
    LogCapture quiet;
    World world;
    Object& body = world.create_object("Creature");
    auto& animator = body.add_component<Animator>();
    animator.set_controller(test::parse_or_fail(R"({ "layers": [ { "states": [
        { "name": "walk", "loop": true, "length": 0.5, "pose": { "stride": 30, "flap": 40 } },
        { "name": "sting", "length": 1, "pose": { "armsUp": 100 } } ] } ] })"));
    auto part = [&](const char* name, Vec3 position, Vec3 scale, Vec3 euler) -> Object& {
        Object& o = world.create_object(name);
        o.set_parent(&body, false);
        o.transform().set_local_position(position);
        o.transform().set_local_scale(scale);
        o.transform().set_local_rotation(Quat::from_euler(euler));
        return o;
    };
    // Splayed spider legs: rolled outwards, so their tops sit against the body.
    Object* legs[4];
    // Indexes 0 and 1 are the left legs and 2 and 3 the right; even ones stand in front, at z 0.2,
    // and odd ones behind, at -0.2. The roll changes sign with the side so that both sides splay
    // outwards.
    for (int i = 0; i < 4; ++i) {
        const float side = i < 2 ? -1.0f : 1.0f;
        legs[i] = &part("Leg", {side * 0.35f, 0.2f, i % 2 ? -0.2f : 0.2f}, {0.05f, 0.5f, 0.05f}, {0, 0, side * 50});
    }
    // The wing is 0.6 wide and centred 0.5 from the middle, so its inner end lies at 0.2. That end
    // is the hinge, and the tip is 0.6 away from it.
    Object& wing_left = part("Wing Left", {-0.5f, 0.5f, 0}, {0.6f, 0.05f, 0.3f}, {0, 0, 0});
    Object& wing_right = part("Wing Right", {0.5f, 0.5f, 0}, {0.6f, 0.05f, 0.3f}, {0, 0, 0});
    Object& tail = part("Tail", {0, 0.9f, -0.3f}, {0.1f, 0.6f, 0.1f}, {0, 0, 0});
    auto& rig = body.add_component<PoseRig>();
    // Legs in order 0 (left front), 2 (right front), 1 (left back), 3 (right back): even, odd, even, odd.
    rig.legs = {legs[0], legs[2], legs[1], legs[3]};
    rig.wing_left = &wing_left;
    rig.wing_right = &wing_right;
    rig.tail = &tail;
    // One frame first, so that the rig has started before the leg tops and the tail's base are
    // recorded as fixed points.
    world.step_frame(kFrame);
    Vec3 leg_tops[4];
    for (int i = 0; i < 4; ++i) leg_tops[i] = top_of(*legs[i]);
    const Vec3 tail_base = bottom_of(tail);

    float widest = 0, highest_tip = -1;
    // Thirty frames at 60 per second are 0.5 s, exactly one cycle of the walk.
    for (int frame = 0; frame < 30; ++frame) {
        world.step_frame(kFrame);
        for (int i = 0; i < 4; ++i) ASSERT_LT(distance(top_of(*legs[i]), leg_tops[i]), 1e-4f) << "turns about its top";
        // Fore-and-aft swing of each foot; legs 0 and 1 (both in the even group) together,
        // against 2 and 3.
        const float swing0 = bottom_of(*legs[0]).z - 0.2f, swing2 = bottom_of(*legs[2]).z - 0.2f;
        const float swing1 = bottom_of(*legs[1]).z + 0.2f;
        ASSERT_NEAR(swing0, swing1, 1e-3f);
        // Legs 0 and 2 are in opposite groups, so their swings have equal size and opposite sign
        // at every frame.
        ASSERT_NEAR(swing0, -swing2, 1e-3f);
        widest = std::max(widest, std::fabs(swing0));
        // The wings' inner ends hold; their tips mirror each other.
        const Vec3 tip_left = wing_left.transform().local_position() +
                              wing_left.transform().local_rotation() * Vec3{-0.3f, 0, 0};
        // Half the wing's width is written out as 0.3 because the rotation is applied to a plain
        // vector and the object's scale plays no part in it.
        const Vec3 tip_right = wing_right.transform().local_position() +
                               wing_right.transform().local_rotation() * Vec3{0.3f, 0, 0};
        ASSERT_NEAR(tip_left.y, tip_right.y, 1e-4f);
        ASSERT_NEAR(tip_left.x, -tip_right.x, 1e-4f);
        // Tracking the left tip is enough, as the two lines above tie the right one to the same
        // height.
        highest_tip = std::max(highest_tip, tip_left.y);
    }
    EXPECT_GT(widest, 0.1f) << "the legs step";
    // With the hinge at height 0.5 and a wing of 0.6, a beat of 30 degrees lifts the tip to 0.8
    // and one of 40 degrees to about 0.89. The bound sits between them, leaving room for frames
    // that miss the exact peak.
    EXPECT_GT(highest_tip, 0.5f + 0.6f * std::sin(30 * kDegToRad)) << "the wings beat up to about 40 degrees";

    animator.play_from("sting", 0);
    world.step_frame(kFrame);
    EXPECT_LT(distance(bottom_of(tail), tail_base), 1e-4f) << "the tail turns about its base";
    // The hint is 100, so half of it is 50 degrees. One frame has passed since play_from, so the
    // curl is there from the start of the state.
    EXPECT_NEAR(pitch_of(tail), 50, 1) << "curled forward by half the hint";
}

// ---------------------------------------------------------------- the shipped hero

// The hero's figure as the levels place it: its objects with their rest
// transforms (components other than its PoseRig play no part here) under a
// body that has the player's animator.
struct ShippedHero {
    World& world;
    Object& body;
    std::map<std::string, Object*> by_id;
    // A constructor cannot use fatal assertions, so a failure is kept here as text and the
    // fixture's SetUp asserts that it is empty. When it is not, the figure may be partly built or
    // missing.
    std::string error;

    // Creates one object from its JSON and then its children below it, depth first. Each object
    // with an "id" is also entered in by_id, which is how the rig's references find their parts
    // later.
    Object& build(const Json& spec, Object& parent) {
        Object& o = world.create_object(spec.value("name", "Part"));
        o.set_parent(&parent, false);
        auto vec = [&](const char* key, Vec3 fallback) {
            // A key that is absent gets the neutral value: no offset, no rotation, and a scale of
            // one rather than zero, which would collapse the part.
            if (!spec.contains(key)) return fallback;
            const Json& v = spec[key];
            return Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        };
        o.transform().set_local_position(vec("position", Vec3{}));
        o.transform().set_local_rotation(Quat::from_euler(vec("rotation", Vec3{})));
        o.transform().set_local_scale(vec("scale", Vec3::one()));
        if (spec.contains("id")) by_id[spec["id"].get<std::string>()] = &o;
        if (spec.contains("children"))
            for (const Json& c : spec["children"]) build(c, o);
        return o;
    }
    // Depth-first search through the children. The returned pointer points into the JSON it was
    // given, so it is good only while that document lives and is not changed; null means that no
    // object has the id.
    static const Json* find_id(const Json& objects, const std::string& id) {
        for (const Json& o : objects) {
            if (o.value("id", "") == id) return &o;
            if (o.contains("children"))
                if (const Json* found = find_id(o["children"], id)) return found;
        }
        return nullptr;
    }
    // The figure as the levels place it: the object `id` of the scene file
    // that keeps it (the others take it from there).
    ShippedHero(World& w, const char* scene_file, const char* id) : world(w), body(w.create_object("Player")) {
        set_content_root(AFUS_CONTENT_DIR);
        FileText file = read_data_file(std::string(AFUS_CONTENT_DIR) + "/scenes/" + scene_file);
        Json j;
        // Either the file's own read error or the parser's message ends up here; an empty string
        // means the text was read and parsed.
        error = file.text ? parse_json_text(*file.text, j) : file.error;
        if (!error.empty()) return;
        const Json* found = find_id(j["objects"], id);
        if (!found) {
            error = std::string(scene_file) + " holds no object \"" + id + "\"";
            return;
        }
        const Json& object = *found;
        Object& model = build(object, body);
        auto& rig = model.add_component<PoseRig>();
        // The rig's settings are expected in the first component; the type check below records an
        // error if something else is there, and that error also keeps the loop from running.
        const Json& spec = object["components"][0];
        // Runs in step with the names below: entry i of one list belongs to entry i of the other.
        // A new part has to be added to both at the same position.
        ObjectRef PoseRig::*fields[] = {&PoseRig::torso, &PoseRig::head, &PoseRig::head_prop,
                                         &PoseRig::leg_left, &PoseRig::leg_right, &PoseRig::shin_left,
                                         &PoseRig::shin_right, &PoseRig::arm_left, &PoseRig::arm_right,
                                         &PoseRig::forearm_left, &PoseRig::forearm_right, &PoseRig::hand_prop};
        const char* names[] = {"torso", "head", "headProp", "legLeft", "legRight", "shinLeft",
                               "shinRight", "armLeft", "armRight", "forearmLeft", "forearmRight", "handProp"};
        if (spec.value("type", "") != "PoseRig") error = "the figure's first component is not its PoseRig";
        for (std::size_t i = 0; i < std::size(names) && error.empty(); ++i) {
            // A reference is one leading character followed by the id, so that character is
            // dropped for the lookup. An empty or one-character text counts as not found, and the
            // first part that is not found ends the loop with its name in the error.
            const std::string ref = spec.value(names[i], "");
            auto it = ref.size() > 1 ? by_id.find(ref.substr(1)) : by_id.end();
            if (it == by_id.end()) error = std::string("no part for \"") + names[i] + "\"";
            else rig.*fields[i] = it->second;
        }
    }
    // Throws for an unknown id instead of returning null, so a renamed part stops the test here.
    Object& part(const char* id) { return *by_id.at(id); }
    Limbs limbs() {
        return {part("torso"), part("legLeft"), part("legRight"), part("shinLeft"), part("shinRight"),
                part("armLeft"), part("armRight"), part("forearmLeft"), part("forearmRight")};
    }
};

// Takes a path below the animators folder, so the enemy test can pass "enemies/" plus a file name.
// Callers must check the pointer before use, because a failed load is reported without ending the
// test.
std::shared_ptr<const AnimatorController> load_shipped(const std::string& name) {
    set_content_root(AFUS_CONTENT_DIR);
    std::string error;
    auto c = load_controller("animators/" + name, error);
    EXPECT_TRUE(c) << name << ": " << error;
    return c;
}

// What a state's figure must show, measured over its cycle (or, for a state
// that ends, until just before its end; a death at its held end).
enum class Reads {
    Standing,  // upright, feet down, arms low
    Crouching, // upright, the body down, feet down
    LookingUp, // leaning back a little
    Striding,  // thighs swinging, the trailing knee bending, a foot down
    Jumping,   // a knee raised and bent
    Falling,   // knees a little up, arms out
    Hanging,   // both hands overhead
    Climbing,  // hands up, above the shoulders' height
    Reaching,  // hands up for something above
    Crawling,  // on all fours: leaning far forward, body low, legs moving
    Sliding,   // body low, leaning back
    Rolling,   // curled: leaning forward, knees tight
    Pushing,   // both arms forward, leaning in
    Pulling,   // both arms forward, leaning back
    Striking,  // the sword arm sweeps up and back
    Throwing,  // the arms go out forward
    Hurt,      // knocked back: leaning back
    Lying,     // flat on the ground
};

// The two numbers default to 0, so a row names them only when its pose depends on where it lies in
// the blend.
struct StateCase {
    const char* state;
    Reads reads;
    float x = 0, z = 0;  // blend parameters
};

class HeroStates : public ::testing::Test {
protected:
    LogCapture quiet;  // no sound components here: their events warn
    World world;
    // The hero is built from the level file before the animator is added to its body, which is the
    // parent of the model that carries the rig.
    ShippedHero hero{world, "Level1.scene.json", "model"};
    Animator& animator = hero.body.add_component<Animator>();
    void SetUp() override {
        // Fatal in SetUp, so the test body does not run on a figure that was not completed.
        ASSERT_EQ(hero.error, "");
        animator.set_controller(load_shipped("player.controller.json"));
        animator.apply_root_motion = false;
    }
};

// Plays each state, gathers the extremes of lean, heights and joint angles over it, and then
// judges them by the kind of pose its row expects. The bounds are wide on purpose of reading the
// figure as a whole: they tell a crouch from a jump, not one tuning of it from another.
TEST_F(HeroStates, EveryStateReadsAsWhatTheHeroIsDoing) {
    const StateCase cases[] = {
        {"Blend Tree", Reads::Standing},
        {"Blend Tree", Reads::Crouching, 0, -1},
        {"Blend Tree", Reads::LookingUp, 0, 1},
        {"Blend Tree", Reads::Striding, 0.25f},
        {"Blend Tree", Reads::Striding, 1},
        {"dhagar", Reads::Pushing, 1},
        {"dhagar", Reads::Pushing, 0},
        {"dhagar", Reads::Pulling, -1},
        {"dhagar 0", Reads::Pushing},
        {"runn", Reads::Sliding},
        {"debo", Reads::Reaching},
        {"Edelsoti", Reads::Jumping},
        {"sotiRun", Reads::Jumping},
        {"sotiDarwat", Reads::Rolling},
        {"sotiIri", Reads::Falling},
        {"jumbSpi", Reads::Jumping},
        {"attack1", Reads::Striking},
        {"attack2", Reads::Striking},
        {"attack3", Reads::Striking},
        {"attack4", Reads::Striking},
        {"owatheJOZZ", Reads::Throwing},
        {"AyiSor", Reads::Climbing},
        {"AyiSor2", Reads::Crouching},
        {"AyiSor3", Reads::Jumping},
        {"AyiSor4", Reads::Climbing},
        {"ayiAsalom", Reads::Climbing},
        {"SobAsalom", Reads::Climbing},
        {"a3yoya9HAJA", Reads::Hanging},
        {"AyiTIYOTH", Reads::Climbing},
        {"A3YOYA9sOTI", Reads::Jumping},
        {"A3you9Wall", Reads::Striding},
        {"wallAyi", Reads::Jumping},
        {"wallSobb", Reads::Falling},
        {"soticotidd", Reads::Jumping},
        {"SOTIlAKS", Reads::Jumping},
        {"wallT3angeshe", Reads::Hanging},
        {"sotiUp", Reads::Jumping},
        {"sotidawn", Reads::Falling},
        {"sotiWalllDarwat", Reads::Jumping},
        {"sotSotiiCotit", Reads::Jumping},
        {"sotiCotitDawnn", Reads::Falling},
        {"a3", Reads::Striding},
        {"t3angechh", Reads::Crawling},
        {"sotiMachinn", Reads::Jumping},
        {"KatiSansorr", Reads::Standing},
        {"GhagarrrKan", Reads::Pulling},
        {"AyiThizizwitheee", Reads::Hanging},
        {"BLISII", Reads::Hurt},
        {"MORT", Reads::Lying},
        {"MortL9ODAM", Reads::Lying},
        {"agheliAmathe", Reads::Lying},
        {"bommmmb", Reads::Lying},
    };
    // Every state of the controller has its row: a new state shows something too.
    std::map<std::string, int> rows;
    for (const StateCase& c : cases) ++rows[c.state];
    // Looking up a name that has no row adds it with a count of 0, which fails the check. A state
    // may have several rows, as "Blend Tree" and "dhagar" do.
    for (const StateDef& s : animator.controller()->layers[0].states)
        EXPECT_GT(rows[s.name], 0) << "state \"" << s.name << "\" has no row here";

    const Limbs f = hero.limbs();
    // Before any row is played the animator is in its default state with its parameters untouched,
    // so the torso height taken here is the reference for "the body down" in the checks below.
    world.step_frame(kFrame);
    const float rest_torso = f.torso.transform().local_position().y;
    for (const StateCase& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " x " + std::to_string(c.x) + " z " + std::to_string(c.z));
        // Parameters are set before the state is played, so its first evaluation already uses this
        // row's values and not those of the row before.
        animator.set_float("X", c.x);
        animator.set_float("Z", c.z);
        // What holds the looping states that wait for a condition.
        const std::string name = c.state;
        // Written for every row, not only where it is true: otherwise the flag set for "dhagar"
        // would remain on and affect the rows that follow.
        animator.set_bool("ziz", name == "dhagar");
        animator.set_bool("Achhe", name == "debo");
        animator.set_float("up", name == "debo" ? -1.0f : 0.0f);
        animator.play_from(c.state, 0);
        world.step_frame(kFrame);
        // Fatal, because a state that is left within one frame would have the figure of some other
        // state measured under its name.
        ASSERT_TRUE(animator.is_in_state(c.state));
        const StateDef& def = animator.controller()->layers[0].states[static_cast<std::size_t>(
            animator.controller()->layers[0].find_state(c.state))];
        // A looping state is measured over a full cycle. One that ends stops at nine tenths,
        // before its exit: a state of 1 s gets 54 frames instead of 60.
        const int frames = static_cast<int>(animator.current_state_length() * 60 * (def.loop ? 1.0f : 0.9f));
        // Extremes over the cycle.
        float lean_min = 180, lean_max = -180, torso_max = -1, torso_min = 9, foot_max = -1;
        float arm_min = 360, arm_max = -360, right_min = 360, right_max = -360, left_max = -360;
        float thigh_min = 360, thigh_max = -360, knee_max = 0;
        for (int i = 0; i < frames && animator.is_in_state(c.state); ++i) {
            world.step_frame(kFrame);
            const float lean = pitch_of(f.torso);
            lean_min = std::min(lean_min, lean);
            lean_max = std::max(lean_max, lean);
            torso_max = std::max(torso_max, f.torso.transform().local_position().y);
            torso_min = std::min(torso_min, f.torso.transform().local_position().y);
            // The highest point the lower foot reaches. If this maximum is small, a foot was down
            // in every frame.
            foot_max = std::max(foot_max, f.lowest_foot());
            // The lowest angle of either arm at any time, so a lower bound on it holds for both
            // arms through the whole cycle.
            arm_min = std::min({arm_min, f.arm(0), f.arm(1)});
            // Takes the lower arm of each frame first and then the highest of those. One raised
            // arm does not count here; both must be up in the same frame.
            arm_max = std::max({arm_max, std::min(f.arm(0), f.arm(1))});  // both arms at once
            right_min = std::min(right_min, f.arm(1));
            right_max = std::max(right_max, f.arm(1));
            left_max = std::max(left_max, f.arm(0));
            // Only the left thigh gives the minimum, while both give the maximum, so the
            // difference covers the back swing of one leg and the front swing of either.
            thigh_min = std::min(thigh_min, f.thigh(0));
            thigh_max = std::max({thigh_max, f.thigh(0), f.thigh(1)});
            knee_max = std::max({knee_max, f.knee(0), f.knee(1)});
        }
        // Both limits apply to the extremes, so a single frame leaning 20 degrees or more either
        // way makes the state not upright.
        const bool upright = lean_min > -20 && lean_max < 20;
        const bool feet_down = foot_max < 0.03f;
        switch (c.reads) {
            case Reads::Standing:
                EXPECT_TRUE(upright && feet_down) << lean_min << " " << lean_max << " " << foot_max;
                EXPECT_LT(arm_max, 30);
                EXPECT_GT(torso_min, rest_torso - 0.08f);
                break;
            case Reads::Crouching:
                EXPECT_TRUE(upright && feet_down) << lean_min << " " << lean_max << " " << foot_max;
                // Compares the highest torso position with the rest height, so the body has to
                // stay down throughout and not merely dip.
                EXPECT_LT(torso_max, rest_torso - 0.05f);
                EXPECT_GT(knee_max, 40);
                break;
            case Reads::LookingUp:
                // The largest lean is still negative, so the figure leans back in every frame. The
                // pulling and sliding checks use the maximum in the same way.
                EXPECT_LT(lean_max, -3);
                EXPECT_TRUE(feet_down);
                break;
            case Reads::Striding:
                EXPECT_GT(thigh_max - thigh_min, 30);
                EXPECT_GT(knee_max, 20);
                break;
            case Reads::Jumping:
                // Maxima are enough here: the raised thigh and the folded knee need to appear at
                // some moment of the jump, not all through it.
                EXPECT_GT(thigh_max, 35);
                EXPECT_GT(knee_max, 50);
                break;
            case Reads::Falling:
                EXPECT_GT(thigh_max, 15);
                EXPECT_GT(arm_max, 25);
                break;
            case Reads::Hanging:
                EXPECT_GT(arm_min, 140) << "both hands overhead all along";
                break;
            case Reads::Climbing:
                EXPECT_GT(arm_max, 80);
                break;
            case Reads::Reaching:
                EXPECT_GT(arm_min, 60);
                EXPECT_TRUE(feet_down);
                break;
            case Reads::Crawling:
                EXPECT_GT(lean_min, 30);
                EXPECT_LT(torso_max, rest_torso - 0.2f);
                EXPECT_GT(thigh_max - thigh_min, 20);
                break;
            case Reads::Sliding:
                EXPECT_LT(torso_max, rest_torso - 0.15f);
                EXPECT_LT(lean_max, 0);
                break;
            case Reads::Rolling:
                EXPECT_GT(lean_min, 40);
                EXPECT_GT(knee_max, 120);
                EXPECT_GT(thigh_max, 60);
                break;
            case Reads::Pushing:
                EXPECT_GT(arm_min, 25);
                // An upper limit as well, which separates arms held out in front from arms raised
                // overhead. It applies to the lower of the two arms.
                EXPECT_LT(arm_max, 120);
                EXPECT_GT(lean_min, 0);
                break;
            case Reads::Pulling:
                EXPECT_GT(arm_min, 40);
                EXPECT_LT(arm_max, 120);
                EXPECT_LT(lean_max, -3);
                break;
            case Reads::Striking:
                EXPECT_GT(right_max - right_min, 80) << "the sword arm sweeps";
                EXPECT_GT(right_max, 100);
                // The left arm's peak has to be at least 40 degrees lower than the right's, which
                // a strike raising both arms would fail.
                EXPECT_LT(left_max, right_max - 40) << "one arm, not both";
                break;
            case Reads::Throwing:
                EXPECT_GT(right_max, 80);
                break;
            case Reads::Hurt:
                // Uses the minimum, so one moment of leaning back by more than 15 degrees is
                // enough; the figure may recover within the state.
                EXPECT_LT(lean_min, -15);
                break;
            case Reads::Lying:
                // Reads the figure as the loop left it, at the last measured frame, since on the
                // way down it passes through other poses. The magnitude accepts lying on the back
                // and on the face.
                EXPECT_GT(std::fabs(pitch_of(f.torso)), 80) << "flat at the end";
                EXPECT_LT(f.torso.transform().local_position().y, 0.3f) << "on the ground";
                break;
        }
    }
}

TEST(ShippedEnemyControllers, EveryFileLoadsAndEveryStateMovesItsFigure) {
    namespace fs = std::filesystem;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(AFUS_CONTENT_DIR) / "animators" / "enemies")) {
        const std::string name = entry.path().filename().string();
        // Skips whatever else is in the folder; subfolders are not entered.
        if (!name.ends_with(".controller.json")) continue;
        ++files;
        auto c = load_shipped("enemies/" + name);
        ASSERT_TRUE(c);
        for (const StateDef& s : c->layers[0].states)
            for (const Motion& m : s.motions) {
                // Counts the knee, elbow and flap hints too, so a state that shows nothing but
                // beating wings passes. Magnitudes keep opposite signs from cancelling.
                const PoseHints& p = m.pose;
                const float total = std::fabs(p.stride) + std::fabs(p.arm_swing) + std::fabs(p.lean) + p.crouch +
                                    p.tuck + std::fabs(p.arms_up) + std::fabs(p.arm_reach) + std::fabs(p.swing) +
                                    p.lie + p.knee + p.elbow + std::fabs(p.flap);
                EXPECT_GT(total, 0) << name << " state \"" << s.name << "\"";
            }
    }
    // Guards against an empty folder, where the loop would pass without having loaded anything.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace afus
