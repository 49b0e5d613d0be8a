// The shipped controllers: they load, carry every name the game's components
// use, and move the player the way the levels are built for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/animation/animator.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {
namespace {

// Sets the content root on each call, so a test can run alone or in any order. The check is
// non-fatal because a fatal one needs a function returning void; callers that dereference the
// result assert it themselves.
std::shared_ptr<const AnimatorController> load_shipped(const char* name) {
    set_content_root(AFUS_CONTENT_DIR);
    std::string error;
    auto c = load_controller(std::string("animators/") + name, error);
    EXPECT_TRUE(c) << error;
    return c;
}

TEST(ShippedControllers, EveryFileInTheFolderLoads) {
    namespace fs = std::filesystem;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(AFUS_CONTENT_DIR) / "animators")) {
        std::string name = entry.path().filename().string();
        // The suffix has 16 characters. The size test comes first because size() - 16 is unsigned
        // and would wrap to a huge position for a shorter name.
        if (name.size() < 16 || name.substr(name.size() - 16) != ".controller.json") continue;
        ++count;
        EXPECT_TRUE(load_shipped(name.c_str())) << name;
    }
    // Without a lower bound, a folder with no matching files would pass, as the loop would check
    // nothing.
    EXPECT_GE(count, 5);
}

TEST(ShippedControllers, PlayerHasEveryStateAndParameterTheGameNames) {
    auto c = load_shipped("player.controller.json");
    ASSERT_TRUE(c);
    const LayerDef& base = c->layers[0];
    const char* states[] = {
        "Blend Tree", "Edelsoti", "sotiRun", "sotiDarwat", "sotiIri", "attack1", "attack2", "attack3", "attack4",
        "owatheJOZZ", "dhagar", "dhagar 0", "runn", "debo", "AyiSor", "AyiSor2", "AyiSor3", "AyiSor4", "ayiAsalom",
        "SobAsalom", "a3yoya9HAJA", "AyiTIYOTH", "wallAyi", "wallSobb", "soticotidd", "SOTIlAKS", "A3you9Wall",
        "A3YOYA9sOTI", "wallT3angeshe", "sotiUp", "sotidawn", "sotiWalllDarwat", "sotSotiiCotit", "sotiCotitDawnn",
        "jumbSpi", "a3", "t3angechh", "sotiMachinn", "KatiSansorr", "GhagarrrKan", "AyiThizizwitheee", "BLISII",
        "MORT", "MortL9ODAM", "agheliAmathe", "bommmmb"};
    // A found state has an index of 0 or more. The check is non-fatal, so one run lists every
    // missing name.
    for (const char* s : states) EXPECT_GE(base.find_state(s), 0) << s;
    EXPECT_EQ(base.states[static_cast<std::size_t>(base.default_state)].name, "Blend Tree");
    EXPECT_TRUE(base.ik_pass);
    struct Param {
        const char* name;
        ParameterType type;
    };
    for (Param p : {Param{"X", ParameterType::Float}, Param{"Z", ParameterType::Float}, Param{"up", ParameterType::Float},
                    Param{"ziz", ParameterType::Bool}, Param{"Achhe", ParameterType::Bool}}) {
        int i = c->find_parameter(p.name);
        // Fatal, because the next line uses the index and a negative one would turn into a huge
        // position after the cast.
        ASSERT_GE(i, 0) << p.name;
        EXPECT_EQ(c->parameters[static_cast<std::size_t>(i)].type, p.type) << p.name;
    }
}

TEST(ShippedControllers, EveryPlayerStateAndMotionGivesThePoseRigSomethingToShow) {
    // A motion without hints freezes the hero's limbs in the rest pose.
    auto c = load_shipped("player.controller.json");
    ASSERT_TRUE(c);
    for (const StateDef& s : c->layers[0].states) {
        for (const Motion& m : s.motions) {
            const PoseHints& p = m.pose;
            // Signed hints go in by magnitude so that they cannot cancel: a stride of 12 and a
            // lean of -12 would otherwise add up to 0 and look like no pose at all.
            const float total = std::fabs(p.stride) + std::fabs(p.arm_swing) + std::fabs(p.lean) + p.crouch + p.tuck +
                                std::fabs(p.arms_up) + std::fabs(p.arm_reach) + std::fabs(p.swing) + p.lie;
            EXPECT_GT(total, 0) << "state \"" << s.name << "\" motion \"" << m.name << "\"";
        }
    }
}

TEST(ShippedControllers, MechanismAndEnemyNames) {
    for (const char* file : {"door.controller.json", "bridge.controller.json"}) {
        auto c = load_shipped(file);
        ASSERT_TRUE(c);
        // The states of the door and the bridge are named by digits; these are names to look up,
        // not positions in the list.
        for (const char* s : {"0", "1", "2", "5"}) EXPECT_GE(c->layers[0].find_state(s), 0) << file << " " << s;
        int open = c->find_parameter("Open");
        ASSERT_GE(open, 0) << file;
        EXPECT_EQ(c->parameters[static_cast<std::size_t>(open)].type, ParameterType::Bool);
    }
    auto enemy = load_shipped("enemy.controller.json");
    ASSERT_TRUE(enemy);
    for (const char* s : {"walk", "attack", "blise", "mort"}) EXPECT_GE(enemy->layers[0].find_state(s), 0) << s;
    EXPECT_EQ(enemy->layers[0].states[static_cast<std::size_t>(enemy->layers[0].find_state("walk"))].tag, "walk");
}

// ---------------------------------------------------------------- the player in motion

class PlayerAnimator : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    // Declaration order matters here: the player is created in the world and the animator on the
    // player, and both are held as references, so the world has to be built first.
    World world;
    Object& player = world.create_object("Player");
    Animator& animator = player.add_component<Animator>();
    LogCapture quiet;  // no sound components here: their events warn

    void SetUp() override {
        animator.set_controller(load_shipped("player.controller.json"));
        player.transform().set_position({0, 1, -0.98f});
        player.transform().set_euler_angles({0, 90, 0});  // facing +x
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.step_frame(kFrame);
    }
    // Plays `state` until it is left, or for at most `seconds`.
    void play_out(const char* state, float seconds, float* top = nullptr) {
        // Starts the state at time 0 even if it is already playing. The loop then ends on the
        // first frame that finds another state, so a caller sees the direct successor before that
        // one can run out in turn.
        animator.play_from(state, 0);
        for (float t = 0; t < seconds && animator.is_in_state(state); t += kFrame) {
            run(1);
            // The maximum continues from the value passed in, so the caller seeds it with the
            // starting height.
            if (top) *top = std::max(*top, player.transform().position().y);
        }
    }
    // Evaluates the animator directly for 0.1 s and divides the distance by that time, so 0.5 m
    // reads as 5 m/s. The last root motion stays readable afterwards, which the direction checks
    // in the test below rely on.
    float speed_at(float x, float z) {
        animator.play("Blend Tree");
        animator.set_float("X", x);
        animator.set_float("Z", z);
        animator.evaluate(0.1f);
        return animator.last_root_motion().length() / 0.1f;
    }
};

TEST_F(PlayerAnimator, BlendTreeWalksBelowTheRunThresholdAndRunsFromIt) {
    EXPECT_FLOAT_EQ(speed_at(0, 0), 0);
    EXPECT_LT(speed_at(0.3f, 0), 2.0f);
    // This and the next line pin the switch from walk to run between 0.48 and 0.49: the speed
    // jumps from under 2.6 to at least 3.4 m/s.
    EXPECT_LT(speed_at(0.48f, 0), 2.6f);
    EXPECT_GE(speed_at(0.49f, 0), 3.4f);
    EXPECT_NEAR(speed_at(1, 0), 5.0f, 1e-4f);
    // "Z" reshapes the pose, not the speed; negative "X" (mid-turn) moves forward too.
    for (float z : {-1.0f, -0.4f, 0.7f, 1.0f}) EXPECT_NEAR(speed_at(0.75f, z), speed_at(0.75f, 0), 1e-4f) << z;
    EXPECT_NEAR(speed_at(-1, 0), 5.0f, 1e-4f);
    // Speed is a length and has no sign, so the direction is checked apart. This reads the motion
    // left by the call with -1 just above; another speed_at call in between would change what is
    // tested.
    EXPECT_GT(animator.last_root_motion().x, 0);
    EXPECT_NEAR(animator.last_root_motion().y, 0, 1e-6f);  // root motion never lifts or turns the walk
}

TEST_F(PlayerAnimator, RunningJumpClearsAGapOfThreeMetresAtAboutOneMetreTwenty) {
    // Seeded with the take-off height from SetUp, so top - 1 below is the rise of the jump.
    float top = 1;
    play_out("sotiRun", 3, &top);
    EXPECT_TRUE(animator.is_in_state("Blend Tree"));
    Vec3 p = player.transform().position();
    EXPECT_GT(p.x, 3.0f);
    EXPECT_LT(p.x, 4.5f);
    EXPECT_NEAR(top - 1, 1.25f, 0.05f);
    EXPECT_NEAR(p.y, 1, 0.02f);  // lands at take-off height
    EXPECT_NEAR(p.z, -0.98f, 1e-5f);
}

TEST_F(PlayerAnimator, StatesLeaveByExitTimeToWhereTheGameExpects) {
    struct Case {
        const char* state;
        const char* after;  // the state once it has played out; itself when it holds
    };
    const Case cases[] = {
        {"Edelsoti", "Blend Tree"},   {"sotiRun", "Blend Tree"},      {"sotiIri", "Blend Tree"},
        {"sotiDarwat", "Blend Tree"}, {"jumbSpi", "sotiIri"},         {"attack1", "Blend Tree"},
        {"attack2", "Blend Tree"},    {"attack3", "Blend Tree"},      {"attack4", "Blend Tree"},
        {"owatheJOZZ", "Blend Tree"}, {"BLISII", "Blend Tree"},       {"AyiSor", "AyiSor2"},
        {"AyiSor2", "Blend Tree"},    {"AyiSor4", "Blend Tree"},      {"sotiUp", "sotiIri"},
        {"sotidawn", "sotiIri"},      {"sotSotiiCotit", "sotiIri"},   {"wallAyi", "sotiIri"},
        {"GhagarrrKan", "Blend Tree"}, {"dhagar 0", "Blend Tree"},    {"MORT", "MORT"},
        {"MortL9ODAM", "MortL9ODAM"}, {"agheliAmathe", "agheliAmathe"}, {"bommmmb", "bommmmb"},
        {"wallT3angeshe", "wallT3angeshe"}, {"A3you9Wall", "A3you9Wall"}, {"t3angechh", "t3angechh"},
    };
    for (const Case& c : cases) {
        // A state that holds uses up the full 6 s and is still current; the others stop on the
        // frame they leave. That is how "jumbSpi" can be seen in "sotiIri", which itself goes on
        // to "Blend Tree".
        play_out(c.state, 6);
        EXPECT_TRUE(animator.is_in_state(c.after)) << c.state << " ended in \"" << animator.current_state_name() << "\"";
    }
}

TEST_F(PlayerAnimator, PushProbeEntersAndLeavesDhagar) {
    animator.set_bool("ziz", true);
    run(1);
    EXPECT_TRUE(animator.is_in_state("dhagar"));
    // Its root motion follows "X": forward when pushing, back when pulling.
    animator.set_float("X", 1);
    run(1);
    EXPECT_GT(animator.last_root_motion().x, 0);
    // The opposite of the blend tree, where a negative "X" still moves the player forward.
    animator.set_float("X", -1);
    run(1);
    EXPECT_LT(animator.last_root_motion().x, 0);
    animator.set_bool("ziz", false);
    run(1);
    EXPECT_TRUE(animator.is_in_state("Blend Tree"));
}

TEST_F(PlayerAnimator, FallingIsForcedEveryStepYetStillEnds) {
    // Zones force "sotiIri" every physics step while the player stays inside:
    // the fall keeps playing instead of freezing on its first frame.
    for (int i = 0; i < 20; ++i) {
        animator.play("sotiIri");
        run(1);
    }
    EXPECT_TRUE(animator.is_in_state("sotiIri"));
    // Twenty frames are 0.333 s of a 0.4 s state, about 0.83 of it. Had each play call restarted
    // the state, the time would never get past one frame.
    EXPECT_NEAR(animator.normalized_time(), 20 * kFrame / 0.4f, 1e-4f);
    // Five more frames bring the total to 25, or 0.417 s, just past the state's 0.4 s.
    run(5);
    EXPECT_TRUE(animator.is_in_state("Blend Tree"));
}

}  // namespace
}  // namespace afus
