/*
 * Checks an animator by forcing a state, stepping the world a counted number of frames and
 * comparing state, normalised time, events, root motion and hand goals with values worked out by
 * hand. The fixture aliases only group test names: each test still gets a fresh world with one
 * "Hero" playing the shared controller. Recording components show what reached an object, and log
 * captures show what was warned about. The content root, the controller cache and the memory of
 * warnings already given outlive a single test, so tests that depend on them set them up first,
 * and those that change the root put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "animation_test_support.h"
#include "platform/animation/animation.h"
#include "platform/animation/animation_system.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/scene/scene_manager.h"

namespace afus {
namespace {

using test::AnimatorFixture;
using test::EventLog;
using test::HandReacher;

// ---------------------------------------------------------------- forcing states

using Forcing = AnimatorFixture;

TEST_F(Forcing, ForcingTheCurrentStateLeavesItPlayingAndItsEventsKeepFiring) {
    auto& log = hero.add_component<EventLog>();
    animator.play("walk");
    // As zones do: force the state again before every frame for one second.
    for (int i = 0; i < 60; ++i) {
        // Must be a no-op while "walk" is current. If it restarted the state, time would never get
        // beyond one frame, 0.033 of a cycle, and the event at 0.25 would not be reached.
        animator.play("walk");
        run(1);
    }
    EXPECT_TRUE(animator.is_in_state("walk"));
    EXPECT_NEAR(animator.normalized_time(), 2.0f, 1e-4f);  // two 0.5 s cycles, not frozen at 0
    // One second covers cycles 0 to 2, so the event is passed at 0.25 and at 1.25.
    EXPECT_EQ(log.steps, 2);

    // The explicit restart does go back, and the event comes round again.
    animator.play_from("walk", 0);
    EXPECT_FLOAT_EQ(animator.normalized_time(), 0);
    run(9);  // 0.15 s: past the event at a quarter of the cycle
    EXPECT_EQ(log.steps, 3);
}

TEST_F(Forcing, PlaySwitchesAtOnceAndPlayFromStartsWhereAsked) {
    animator.play("MORT");
    EXPECT_TRUE(animator.is_in_state("MORT"));
    // No frame has run since the call, so both the switch and the reset to 0 have to happen inside
    // play() itself.
    EXPECT_FLOAT_EQ(animator.normalized_time(), 0);
    animator.play_from("walk", 0.85f);
    EXPECT_FLOAT_EQ(animator.normalized_time(), 0.85f);
    EXPECT_EQ(animator.current_state_tag(), "walk");
}

TEST_F(Forcing, StateNamesAreExactAndCaseSensitive) {
    struct Case {
        const char* current;
        const char* asked;
        bool matches;
    };
    // The "dhagar" pairs catch prefix matching, and the "MORT" pairs catch case folding and
    // trimming of a trailing blank. The last row leaves the animator in "MORT", which the check
    // after the failed play() calls relies on.
    const Case cases[] = {
        {"dhagar 0", "dhagar", false}, {"dhagar", "dhagar 0", false}, {"dhagar", "dhagar", true},
        {"MORT", "mort", false},       {"MORT", "MORT ", false},      {"MORT", "MORT", true},
    };
    for (const Case& c : cases) {
        animator.play(c.current);
        EXPECT_EQ(animator.is_in_state(c.asked), c.matches) << c.current << " asked as \"" << c.asked << "\"";
    }
    EXPECT_FALSE(animator.has_state("mort"));
    // Opened only after the loop, so the count below covers just the two calls that follow.
    LogCapture capture;
    animator.play("mort");
    animator.play("mort");
    EXPECT_TRUE(animator.is_in_state("MORT"));  // nothing changed
    ASSERT_EQ(capture.lines().size(), 1u);      // one warning, not one per call
    EXPECT_NE(capture.lines()[0].text.find("no state \"mort\""), std::string::npos) << capture.lines()[0].text;
}

// ---------------------------------------------------------------- time and transitions

using Transitions = AnimatorFixture;

TEST_F(Transitions, ExitTimeTransitionHappensOnTheFrameThatReachesIt) {
    // "sotiIri" is 0.6 s long and leaves at normalised time 1, whatever the frame length.
    for (float dt : {1.0f / 60.0f, 0.05f, 0.25f, 1.0f / 3.0f}) {
        // The longer frames do not land on 0.6 s. With dt 0.25 the third frame ends at 0.75 s, so
        // 0.15 s is left over for "Blend Tree"; with 1/3 the second ends at 0.667 s and leaves
        // 0.067 s.
        SCOPED_TRACE(dt);
        auto& log = hero.add_component<EventLog>();
        animator.play_from("sotiIri", 0);
        double elapsed = 0;
        // Runs the frames that end before the exit time. The small margin absorbs rounding in the
        // sum, so that a frame ending at 0.6 s, such as the twelfth at dt 0.05, is left for the
        // step after the loop.
        while (elapsed + dt < 0.6 - 1e-6) {
            run(1, dt);
            elapsed += dt;
            ASSERT_TRUE(animator.is_in_state("sotiIri")) << "left early at " << elapsed << " s";
        }
        run(1, dt);
        elapsed += dt;
        EXPECT_TRUE(animator.is_in_state("Blend Tree"));
        // The rest of the frame already plays the next state (1 s long at X = 0).
        EXPECT_NEAR(animator.normalized_time(), elapsed - 0.6, 1e-4);
        // The event lies at 0.3 s, half of the state. At dt 1/3 the very first frame jumps over
        // it, and it must still fire exactly once.
        EXPECT_EQ(log.lands, 1);
        // Each frame length gets its own log, so the count of landings starts from zero again.
        world.destroy(log);
        run(1);
    }
}

TEST_F(Transitions, ConditionsTriggersAndIntegers) {
    animator.set_bool("ziz", true);
    run(1);
    EXPECT_TRUE(animator.is_in_state("dhagar"));
    animator.set_bool("ziz", false);
    run(1);
    EXPECT_TRUE(animator.is_in_state("Blend Tree"));

    // A trigger is used up by the transition that takes it.
    animator.set_trigger("hurt");
    run(1);
    EXPECT_TRUE(animator.is_in_state("BLISII"));
    // 40 frames are 0.667 s. A trigger that stayed set would send the animator back into "BLISII"
    // through the any-state transition soon after it left at 0.5 s, and it would still be there
    // now.
    run(40);  // past its 0.5 s: back, and not hurt again
    EXPECT_TRUE(animator.is_in_state("Blend Tree"));

    animator.play("count");
    // 2 is tried first to show that "equals" needs the exact value and that the state otherwise
    // stays.
    animator.set_integer("n", 2);
    run(1);
    EXPECT_TRUE(animator.is_in_state("count"));
    animator.set_integer("n", 3);
    run(1);
    EXPECT_TRUE(animator.is_in_state("MORT"));
}

TEST_F(Transitions, CrossFadesInSecondsOrAsAFractionOfTheCurrentState) {
    // Length 0 switches before any frame runs.
    animator.cross_fade_seconds("sotiIri", 0);
    // Checked without running a frame: a zero-length fade acts like play() and leaves no
    // transition pending.
    EXPECT_TRUE(animator.is_in_state("sotiIri"));
    EXPECT_FALSE(animator.is_in_transition());

    // A real fade keeps reporting the source until it ends.
    animator.play("walk");
    animator.cross_fade_seconds("MORT", 0.2f);
    EXPECT_TRUE(animator.is_in_state("walk"));
    EXPECT_EQ(animator.next_state_name(), "MORT");
    run(11);  // 0.183 s
    EXPECT_TRUE(animator.is_in_state("walk"));
    run(1);  // 0.2 s
    EXPECT_TRUE(animator.is_in_state("MORT"));
    // "MORT" is 1 s long, so the 0.2 s spent fading reads as 0.2 in normalised time. A target that
    // only started when the fade ended would read 0.
    EXPECT_NEAR(animator.normalized_time(), 0.2f, 1e-4f);  // it played during the fade

    // 0.05 of the 0.5 s walk is 0.025 s: one 60 Hz frame is not enough, two are.
    animator.play("walk");
    // The fraction is taken of the source state's length, not the target's. Measured against the 1
    // s "MORT" it would be 0.05 s, and two frames would not finish it.
    animator.cross_fade_fraction("MORT", 0.05f);
    run(1);
    EXPECT_TRUE(animator.is_in_state("walk"));
    run(1);
    EXPECT_TRUE(animator.is_in_state("MORT"));

    // Fading to the state that is already current changes nothing.
    animator.cross_fade_seconds("MORT", 0.3f);
    EXPECT_FALSE(animator.is_in_transition());
}

TEST_F(Transitions, EventsFireOncePerPassWithLongFramesAndSpeedChanges) {
    auto& log = hero.add_component<EventLog>();
    // walk: 0.5 s cycle, event at a quarter. 1.5 s at speed 1 then 1.5 s at
    // speed 2 is 3 + 6 = 9 cycles, so 9 events whatever the frame length.
    for (float dt : {1.0f / 60.0f, 0.25f, 0.3f}) {
        SCOPED_TRACE(dt);
        log.steps = 0;
        // The pass before this one ended at speed 2, so the speed has to be put back.
        animator.set_speed(1);
        animator.play_from("walk", 0);
        // Rounded, not truncated: 0.3f is slightly above 0.3, so 1.5 / dt comes out just under 5
        // and a plain cast would give 4 frames.
        int frames = static_cast<int>(std::lround(1.5 / dt));
        run(frames, dt);
        animator.set_speed(2);
        run(frames, dt);
        EXPECT_NEAR(animator.normalized_time(), 9.0f, 1e-3f);
        EXPECT_EQ(log.steps, 9);
    }
}

TEST_F(Transitions, DampedFloatsConvergeSmoothlyAndNeverOvershoot) {
    for (float damp : {0.05f, 0.21f, 0.5f}) {
        // The second step is longer than the two smaller damping times. At damp 0.05 it is nearly
        // seven times as long, where simply adding dt / damp of the remaining gap would shoot far
        // past the target.
        for (float dt : {1.0f / 60.0f, 1.0f / 3.0f}) {
            SCOPED_TRACE(testing::Message() << "damp " << damp << ", dt " << dt);
            // The pass before left X near -0.5, so it is set back directly, without damping.
            animator.set_float("X", 0);
            float last = 0;
            // The time allowed grows with the damping time, plus one second so that the shortest
            // one still gets several long steps: damp 0.05 with dt 1/3 makes four.
            for (float t = 0; t < 6 * damp + 1; t += dt) {
                animator.set_float_damped("X", 1, damp, dt);
                float x = animator.get_float("X");
                // Holding every value between the previous one and the target rules out both
                // wobble and overshoot. The second loop makes the same check downwards, to a
                // negative target.
                ASSERT_GE(x, last);
                ASSERT_LE(x, 1.0f);
                last = x;
            }
            EXPECT_GT(last, 0.99f);
            for (float t = 0; t < 6 * damp + 1; t += dt) {
                animator.set_float_damped("X", -0.5f, damp, dt);
                float x = animator.get_float("X");
                ASSERT_LE(x, last);
                ASSERT_GE(x, -0.5f);
                last = x;
            }
            EXPECT_LT(last, -0.49f);
        }
    }
    animator.set_float_damped("X", 0.3f, 0, kFrame);  // no damping time: set at once
    EXPECT_FLOAT_EQ(animator.get_float("X"), 0.3f);
}

TEST_F(Transitions, BadParameterNamesWarnOnceAndChangeNothing) {
    LogCapture capture;
    animator.set_float("x", 1);  // "X" exists; "x" does not
    animator.set_float("x", 2);
    EXPECT_FLOAT_EQ(animator.get_float("x"), 0);
    EXPECT_FLOAT_EQ(animator.get_float("X"), 0);
    animator.set_float("ziz", 1);  // a bool, not a float
    EXPECT_FALSE(animator.get_bool("ziz"));
    // One warning for the unknown "x", however often it is used, and one for writing a float to
    // the bool "ziz".
    EXPECT_EQ(capture.lines().size(), 2u);
    for (const LogLine& l : capture.lines()) EXPECT_EQ(l.level, LogLevel::Warning) << l.text;
}

// ---------------------------------------------------------------- holding still

using Holding = AnimatorFixture;

TEST_F(Holding, DisabledAnimatorHoldsItsPose) {
    auto& log = hero.add_component<EventLog>();
    face_right();
    animator.play("walk");
    // Ten frames are a third of a cycle, so one step has been logged and the object has moved.
    // Time, position and count therefore all have values that an animator still running would
    // change.
    run(10);
    const float time = animator.normalized_time();
    const Vec3 position = hero.transform().position();
    const int steps = log.steps;

    animator.set_enabled(false);
    animator.set_trigger("hurt");  // would leave "walk" at once, were it evaluated
    run(60);
    EXPECT_TRUE(animator.is_in_state("walk"));
    EXPECT_FLOAT_EQ(animator.normalized_time(), time);
    EXPECT_EQ(hero.transform().position(), position);
    EXPECT_EQ(log.steps, steps);

    // Enabled again it goes on from where it was held.
    animator.set_enabled(true);
    run(1);
    // The trigger set while disabled was kept, not dropped, and the first evaluated frame takes
    // it.
    EXPECT_TRUE(animator.is_in_state("BLISII"));
}

TEST_F(Holding, InactiveObjectsAndAPausedGameHoldToo) {
    animator.play("walk");
    run(3);
    const float time = animator.normalized_time();
    hero.set_active(false);
    // Half a second is one full "walk" cycle, so an animator that kept running would be off by
    // 1.0.
    run(30);
    EXPECT_FLOAT_EQ(animator.normalized_time(), time);
    hero.set_active(true);
    world.time().time_scale = 0;
    run(30);
    EXPECT_FLOAT_EQ(animator.normalized_time(), time);
    // Unless it runs on real time (a fade screen over the pause menu).
    animator.unscaled_time = true;
    run(30);
    // The time scale is still 0 here. 30 real frames of 1/60 s are 0.5 s, which adds exactly one
    // cycle.
    EXPECT_NEAR(animator.normalized_time(), time + 1.0f, 1e-3f);
}

TEST_F(Holding, DestroyedAnimatorsLeaveTheSystem) {
    run(1);
    auto* system = world.find_system<AnimationSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->animator_count(), 1u);
    Object& other = world.create_object("Other");
    other.add_component<Animator>();
    EXPECT_EQ(system->animator_count(), 2u);
    // The fixture's `hero` and `animator` refer to this object, so nothing below may use them. The
    // one animator still counted belongs to "Other".
    world.destroy(hero);
    run(2);
    EXPECT_EQ(system->animator_count(), 1u);
}

// ---------------------------------------------------------------- root motion

using RootMotion = AnimatorFixture;

TEST_F(RootMotion, MovesTheObjectAlongItsFacing) {
    struct Case {
        float yaw, x;
        bool apply;
        float expected_dx;  // metres after one second
    };
    const Case cases[] = {
        {90, 1, true, 2.0f},     // facing +x at full blend: 2 m/s
        {90, 0.5f, true, 1.0f},  // half way between still and 2 m/s
        {-90, 1, true, -2.0f},   // facing -x
        {90, 1, false, 0.0f},    // root motion switched off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << ", X " << c.x);
        // Every case starts from the same point. The z offset is there to show that motion along x
        // leaves the other axes alone.
        hero.transform().set_position({0, 0, -0.98f});
        hero.transform().set_euler_angles({0, c.yaw, 0});
        animator.apply_root_motion = c.apply;
        animator.play("Blend Tree");
        // X is the weight between the two motions, so 0.5 gives half of 2 m/s, and 60 frames of
        // 1/60 s then cover 1 m.
        animator.set_float("X", c.x);
        run(60);
        Vec3 p = hero.transform().position();
        EXPECT_NEAR(p.x, c.expected_dx, 1e-3f);
        EXPECT_NEAR(p.y, 0, 1e-5f);
        EXPECT_NEAR(p.z, -0.98f, 1e-5f);
    }
}

TEST_F(RootMotion, DistanceDoesNotDependOnTheFrameLength) {
    face_right();
    for (float dt : {1.0f / 60.0f, 0.1f, 1.0f / 3.0f}) {
        hero.transform().set_position({});
        animator.play_from("walk", 0);
        // Gives 180, 30 and 9 frames. Rounding matters as 3.0 / dt can fall just under a whole
        // number. At dt 1/3 a frame is two thirds of the 0.5 s cycle, so some frames run across
        // the loop point and must lose no distance there.
        run(static_cast<int>(std::lround(3.0 / dt)), dt);
        EXPECT_NEAR(hero.transform().position().x, 4.5f, 1e-3f) << dt;  // 1.5 m/s for 3 s
    }
}

TEST_F(RootMotion, TwoParameterBlendsHitEachPointExactly) {
    auto c = test::parse_or_fail(R"({
      "parameters": [ { "name": "a", "type": "float" }, { "name": "b", "type": "float" } ],
      "layers": [ { "states": [ { "name": "tree", "loop": true, "blend": { "type": "2d", "parameters": ["a", "b"],
        "motions": [ { "at": [0, 0], "length": 1 },
                     { "at": [1, 0], "length": 1, "rootMotion": [0, 0, 1] },
                     { "at": [0, 1], "length": 1, "rootMotion": [0, 0, 3] } ] } } ] } ] })");
    animator.set_controller(c);
    face_right();
    struct Case {
        float a, b, speed;
    };
    // The last case lies outside the points and must give the speed of the nearest one, 1, not an
    // extrapolated 2.
    for (const Case& k : {Case{0, 0, 0}, Case{1, 0, 1}, Case{0, 1, 3}, Case{2, 0, 1}}) {
        animator.set_float("a", k.a);
        animator.set_float("b", k.b);
        // Evaluates the animator directly for half a second, without a world frame. At (0, 1) that
        // is 3 m/s times 0.5 s, or 1.5 m, read from x because the object faces that way.
        animator.evaluate(0.5f);
        EXPECT_NEAR(animator.last_root_motion().x, k.speed * 0.5f, 1e-4f) << k.a << ", " << k.b;
    }
}

// ---------------------------------------------------------------- events and IK

using Callbacks = AnimatorFixture;

TEST_F(Callbacks, EventsCallEveryComponentThatDefinesTheMethodAndWarnOnceWhenNoneDoes) {
    forget_animation_warnings();  // earlier tests in this process may have run "walk" unheard
    auto& first = hero.add_component<EventLog>();
    auto& disabled = hero.add_component<EventLog>();
    disabled.set_enabled(false);
    animator.play("walk");
    run(30);  // one cycle
    EXPECT_EQ(first.steps, 1);
    // Disabling a component does not stop it from receiving animation events.
    EXPECT_EQ(disabled.steps, 1);

    world.destroy(first);
    world.destroy(disabled);
    // This frame only reaches 1.03 cycles, short of the next event at 1.25, so no warning can be
    // given before the capture opens.
    run(1);
    LogCapture capture;
    run(60);  // two more cycles, nobody listening
    ASSERT_EQ(capture.lines().size(), 1u);
    // The file name is the default label of parse_or_fail, so changing that label breaks this
    // text.
    EXPECT_EQ(capture.lines()[0].text,
              "test.controller.json: state \"walk\": animation event \"Step\": no component on \"Hero\" defines it");
}

TEST(AnimationWarnings, AMissingReceiverIsReportedOncePerRunNotOncePerSceneLoad) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / "afus_animation_reload";
    fs::create_directories(root / "animators");
    fs::create_directories(root / "scenes");
    std::ofstream(root / "animators" / "steps.controller.json") << R"({ "layers": [ { "states": [
        { "name": "walk", "loop": true, "length": 0.5, "events": [ { "time": 0.25, "method": "Step" } ] } ] } ] })";
    std::ofstream(root / "scenes" / "walker.scene.json") << R"({ "objects": [ { "id": "hero", "name": "Hero",
        "components": [ { "type": "Animator", "controller": "asset:animators/steps.controller.json" } ] } ] })";
    // The content root is shared by the whole process, so it is saved here and restored at the
    // end.
    const std::string old_root = content_root();
    set_content_root(root.string());
    // Clears cached controllers and remembered warnings, so that neither can carry over from a
    // test that ran earlier.
    clear_controller_cache();
    forget_animation_warnings();
    register_animation_components();

    World world;
    LogCapture capture;
    for (int load = 0; load < 2; ++load) {
        // load_now returns an error text, and an empty one means success. The second load builds a
        // new "Hero", so the warning must be remembered outside the object for the four unheard
        // steps to give one line.
        ASSERT_EQ(world.system<SceneManager>().load_now("scenes/walker.scene.json"), "");
        for (int i = 0; i < 60; ++i) world.step_frame(1.0f / 60.0f);  // two cycles, two unheard steps
    }
    EXPECT_EQ(capture.count("steps.controller.json: state \"walk\": animation event \"Step\": no component on "
                            "\"Hero\" defines it"),
              1u);
    EXPECT_EQ(capture.lines().size(), 1u);

    set_content_root(old_root);
    clear_controller_cache();
}

TEST_F(Callbacks, SceneBoundEventsCallTheirTargets) {
    Object& screen = world.create_object("GameOver screen");
    auto& target = screen.add_component<EventLog>();
    AnimationEventBinding b;
    b.state = "sotiIri";
    b.time = 0.5f;
    // The target sits on another object, so the call has to go through the bound handle and not
    // through a search of the animated object's components.
    b.call.bindings.push_back({Value::component(target.handle()), "Hit", Value::number(7)});
    animator.events.push_back(b);
    animator.play("sotiIri");
    run(17);  // 0.283 s: under half of 0.6 s
    EXPECT_EQ(target.hits, 0);
    // Frame 19 ends at 0.317 s, just past the event at 0.3 s.
    run(2);
    EXPECT_EQ(target.hits, 1);
    EXPECT_FLOAT_EQ(target.last_arg, 7);
    run(60);
    EXPECT_EQ(target.hits, 1);  // not a looping state: once
}

TEST_F(Callbacks, IkPassSetsHandGoalsOnlyWhileAComponentKeepsSettingThem) {
    auto& hand = hero.add_component<HandReacher>();
    hand.target = {1, 2, 3};
    hand.set_enabled(false);  // the callback reaches disabled components too
    run(1);
    // The callback ran once, for layer 0, the only layer in the controller.
    EXPECT_EQ(hand.layers_seen, std::vector<int>{0});
    const IkGoalState& goal = animator.ik_goal(IkGoal::RightHand);
    EXPECT_FLOAT_EQ(goal.position_weight, 1);
    EXPECT_EQ(goal.position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(animator.ik_goal(IkGoal::LeftHand).position_weight, 0);

    hand.reach = false;
    run(1);
    // A goal lasts for one pass: the weight falls back to 0 on the first frame in which the
    // callback does not set it.
    EXPECT_FLOAT_EQ(animator.ik_goal(IkGoal::RightHand).position_weight, 0);

    animator.set_enabled(false);
    run(1);
    // The two entries are the first frame and the one with `reach` off, which is recorded as well.
    EXPECT_EQ(hand.layers_seen.size(), 2u);  // no pass for a held animator

    // A controller whose layers do not ask for the pass never calls back.
    animator.set_enabled(true);
    animator.set_controller(test::parse_or_fail(R"({ "layers": [ { "states": [ { "name": "a", "length": 1 } ] } ] })"));
    run(3);
    EXPECT_EQ(hand.layers_seen.size(), 2u);
}

// ---------------------------------------------------------------- controller swap and fields

using Swapping = AnimatorFixture;

TEST_F(Swapping, SwappingKeepsTheSameNamedStateAndParameters) {
    auto pulling = test::parse_or_fail(R"({
      "parameters": [ { "name": "X", "type": "float" }, { "name": "ziz", "type": "int" } ],
      "layers": [ { "states": [ { "name": "idle", "length": 1 }, { "name": "dhagar", "loop": true, "length": 2 } ] } ] })",
                                       "pull.controller.json");
    // Keeps the fixture's controller so that it can be put back at the end of the test.
    auto idle = animator.controller_asset().controller;
    animator.play_from("dhagar", 0.3f);
    animator.set_float("X", 0.7f);
    animator.set_bool("ziz", true);
    animator.set_controller(pulling);
    EXPECT_TRUE(animator.is_in_state("dhagar"));
    // Normalised time is carried over, not seconds: "dhagar" lasts 1 s in the first controller and
    // 2 s in this one, and 0.3 stays 0.3.
    EXPECT_FLOAT_EQ(animator.normalized_time(), 0.3f);
    EXPECT_FLOAT_EQ(animator.get_float("X"), 0.7f);
    EXPECT_EQ(animator.get_integer("ziz"), 0);  // same name, other type: starts at its default

    // Setting the same controller every physics step does not restart anything.
    run(30);
    // Half a second of a 2 s state adds 0.25, so a restart would show up as a clear jump back.
    const float t = animator.normalized_time();
    animator.set_controller(pulling);
    EXPECT_FLOAT_EQ(animator.normalized_time(), t);

    animator.play("idle");
    animator.set_controller(idle);  // no "idle" there: its default state
    EXPECT_TRUE(animator.is_in_state("Blend Tree"));
}

TEST_F(Swapping, ControllerFieldParsesTheFileAndReportsItsErrors) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / "afus_animation_content";
    fs::create_directories(root / "animators");
    std::ofstream(root / "animators" / "good.controller.json") << test::kTestController;
    std::ofstream(root / "animators" / "bad.controller.json")
        << R"({ "layers": [ { "states": [ { "name": "run", "length": "fast" } ] } ] })";
    const std::string old_root = content_root();
    set_content_root(root.string());
    clear_controller_cache();

    // Goes through the reflected field rather than set_controller, so that path lookup, parsing
    // and error text are covered too. The setter returns an empty string on success.
    const FieldInfo* field = Animator::static_type().find_field("controller");
    ASSERT_NE(field, nullptr);
    void* self = Animator::static_type().self(&animator);
    EXPECT_EQ(field->set(self, Value::string("asset:animators/bad.controller.json")),
              "bad.controller.json: state \"run\": field \"length\": expected a number, got a string \"fast\"");
    EXPECT_TRUE(animator.has_state("walk"));  // the old controller stays
    // rfind with position 0 can only match at the start, so this tests for a prefix without fixing
    // the rest of the message.
    EXPECT_EQ(field->set(self, Value::string("animators/missing.controller.json")).rfind("missing controller", 0), 0u);
    EXPECT_EQ(field->set(self, Value::string("animators/good.controller.json")), "");
    // The getter returns the path as it was given, not a resolved file name.
    EXPECT_EQ(field->get(self).as_string(), "animators/good.controller.json");

    set_content_root(old_root);
    clear_controller_cache();
}

// ---------------------------------------------------------------- module helpers

TEST(AnimationModule, ForceAndReadTheStateOfAnObject) {
    World world;
    Object& player = world.create_object("Player");
    Object& crate = world.create_object("Crate");
    player.add_component<Animator>().set_controller(test::parse_or_fail(test::kTestController));
    // No frame has run, so the default state must be current as soon as the controller is set.
    EXPECT_EQ(current_animator_state(player), "Blend Tree");
    EXPECT_TRUE(force_animator_state(player, "sotiIri"));
    EXPECT_EQ(current_animator_state(player), "sotiIri");

    LogCapture capture;
    EXPECT_FALSE(force_animator_state(player, "SotiIri"));
    EXPECT_FALSE(force_animator_state(crate, "sotiIri"));
    EXPECT_EQ(current_animator_state(crate), "");
    // One line for the misspelt state and one for the crate without an animator. Reading the
    // crate's state gives an empty string and logs nothing.
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_TRUE(capture.contains("force_animator_state: \"Crate\" has no Animator to play \"sotiIri\" on"));
    EXPECT_EQ(current_animator_state(player), "sotiIri");

    // Scene bindings reach the animator by method name.
    auto* animator = find_animator(player);
    // The name is the registered "Play", with a capital, not the C++ name of the function.
    EXPECT_TRUE(animator->call_method("Play", Value::string("MORT")));
    EXPECT_EQ(current_animator_state(player), "MORT");
}

}  // namespace
}  // namespace afus
