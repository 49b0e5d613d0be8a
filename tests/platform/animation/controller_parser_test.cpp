/*
 * Feeds controller texts to the parser and compares what comes back: a filled structure for a good
 * text, or null plus one exact message for a bad one. The good text goes through a test helper,
 * while the bad ones call parse_controller directly with a file name that each message repeats at
 * its start. References by name inside a file, such as a default state or a speed parameter, come
 * back as indexes into the parsed lists. The last test leaves the parser aside and checks the root
 * motion curve against areas worked out by hand.
 */
#include <gtest/gtest.h>

#include "animation_test_support.h"
#include "platform/animation/animation_controller.h"

namespace afus {
namespace {

TEST(ControllerParser, ReadsEveryPartOfAController) {
    // The "//" line is inside the raw string, so it reaches the parser as part of the text. The
    // default state "b" is listed after "a", and "a" has a transition to "b", so names must
    // resolve to states that come later in the list.
    auto c = test::parse_or_fail(R"({
      // comments are allowed
      "parameters": [ { "name": "X", "type": "float", "default": 0.5 },
                      { "name": "n", "type": "int", "default": 2 },
                      { "name": "on", "type": "bool", "default": true },
                      { "name": "go", "type": "trigger" } ],
      "layers": [
        { "name": "Base Layer", "ikPass": true, "defaultState": "b", "states": [
          { "name": "a", "tag": "t", "loop": true, "length": 2, "speed": 1.5, "speedParameter": "X",
            "rootMotion": [ { "time": 0, "velocity": [0, 0, 1] }, { "time": 1, "velocity": [0, 0, 3] } ],
            "events": [ { "time": 0.5, "method": "Step", "arg": 3 } ],
            "pose": { "stride": 20, "armsUp": 5 },
            "transitions": [ { "to": "b", "exitTime": 0.9, "durationFraction": 0.1, "offset": 0.25,
                               "conditions": [ { "param": "n", "op": "equals", "value": 2 } ] } ] },
          { "name": "b", "length": 1 } ],
          "anyState": [ { "to": "a", "duration": 0.2, "conditions": [ { "param": "go", "op": "trigger" } ] } ] },
        { "name": "Upper", "weight": 0.5, "states": [ { "name": "wave", "length": 1 } ] } ] })");
    // Fatal, because the lines below dereference the pointer. The two size checks are fatal for
    // the same reason: indexing follows them.
    ASSERT_TRUE(c);
    ASSERT_EQ(c->parameters.size(), 4u);
    EXPECT_FLOAT_EQ(c->parameters[0].default_float, 0.5f);
    EXPECT_EQ(c->parameters[1].default_int, 2);
    EXPECT_TRUE(c->parameters[2].default_bool);
    ASSERT_EQ(c->layers.size(), 2u);
    const LayerDef& base = c->layers[0];
    EXPECT_TRUE(base.ik_pass);
    // Both sides are indexes. Since "b" is the second state, a parser that simply took the first
    // state as the default would fail here.
    EXPECT_EQ(base.default_state, base.find_state("b"));
    const StateDef& a = base.states[static_cast<std::size_t>(base.find_state("a"))];
    EXPECT_EQ(a.tag, "t");
    // The name "X" has become a position in the parameter list, and "X" is the first one declared,
    // hence 0.
    EXPECT_EQ(a.speed_parameter, 0);
    // Velocity ramps 1 to 3 m/s over 2 s: 4 m per cycle.
    EXPECT_FLOAT_EQ(a.motions[0].root_motion.integral_of_cycle().z * a.motions[0].length, 4.0f);
    EXPECT_EQ(a.events[0].arg.as_int(), 3);
    EXPECT_FLOAT_EQ(a.motions[0].pose.stride, 20);
    const Transition& t = a.transitions[0];
    // The file gives "exitTime" and "durationFraction"; the parser records the first as a flag
    // beside the value and the second as a duration counted in fractions rather than seconds.
    EXPECT_TRUE(t.has_exit_time && t.duration_is_fraction);
    EXPECT_FLOAT_EQ(t.offset, 0.25f);
    EXPECT_EQ(base.any_state[0].conditions[0].op, ConditionOp::Trigger);
    EXPECT_FLOAT_EQ(c->layers[1].weight, 0.5f);
}

TEST(ControllerParser, BadFilesGetOneMessageNamingTheStateAndTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text is the whole file; messages are exact.
    const Case cases[] = {
        {R"({ "layers": [ { "states": [ { "name": "run", "length": -1 } ] } ] })",
         "t.controller.json: state \"run\": field \"length\": expected a positive number, got -1"},
        {R"({ "layers": [ { "states": [ { "name": "run" } ] } ] })",
         "t.controller.json: state \"run\": missing field \"length\" (seconds of one cycle)"},
        {R"({ "layers": [ { "states": [ { "name": "run", "length": 1, "lopp": true } ] } ] })",
         "t.controller.json: state \"run\": unknown field \"lopp\": expected one of name, tag, length, loop, speed, "
         "speedParameter, rootMotion, events, pose, blend, transitions"},
        {R"({ "layers": [ { "states": [ { "name": "run", "length": 1, "transitions": [ { "to": "walk", "exitTime": 1 } ] } ] } ] })",
         "t.controller.json: state \"run\": transition 1: field \"to\": no state named \"walk\" in this layer"},
        {R"({ "layers": [ { "states": [ { "name": "run", "length": 1, "transitions": [ { "to": "run" } ] } ] } ] })",
         "t.controller.json: state \"run\": transition 1 (to \"run\"): needs \"conditions\" or an \"exitTime\" (it "
         "would otherwise fire every frame)"},
        {R"({ "parameters": [ { "name": "ziz", "type": "bool" } ],
              "layers": [ { "states": [ { "name": "run", "length": 1, "transitions": [
                { "to": "run", "conditions": [ { "param": "ziz", "op": "greater", "value": 0 } ] } ] } ] } ] })",
         "t.controller.json: state \"run\": transition 1 (to \"run\"): condition 1: field \"op\": \"greater\" does not "
         "apply to the bool parameter \"ziz\""},
        {R"({ "layers": [ { "states": [ { "name": "run", "length": 1, "transitions": [
                { "to": "run", "conditions": [ { "param": "Z", "op": "true" } ] } ] } ] } ] })",
         "t.controller.json: state \"run\": transition 1 (to \"run\"): condition 1: field \"param\": no parameter named \"Z\""},
        {R"({ "layers": [ { "states": [ { "name": "run", "length": 1 }, { "name": "run", "length": 2 } ] } ] })",
         "t.controller.json: state \"run\": a second state has this name"},
        {R"({ "parameters": [ { "name": "ziz", "type": "bool" } ],
              "layers": [ { "states": [ { "name": "push", "blend": { "type": "1d", "parameters": ["ziz"], "motions": [] } } ] } ] })",
         "t.controller.json: state \"push\": field \"blend\": field \"parameters\": parameter \"ziz\" is a bool, expected a float"},
        {R"({ "parameters": [ { "name": "X", "type": "float" }, { "name": "Z", "type": "float" } ],
              "layers": [ { "states": [ { "name": "tree", "blend": { "type": "grid", "parameters": ["X", "Z"], "motions": [
                { "at": [0, 0], "length": 1 }, { "at": [1, 0], "length": 1 }, { "at": [0, 1], "length": 1 } ] } } ] } ] })",
         "t.controller.json: state \"tree\": field \"blend\": field \"motions\": a grid needs a motion at every point; "
         "none at [1, 1]"},
        {R"({ "layers": [ { "states": [ { "name": "run", "length": 1, "events": [ { "time": 1.5, "method": "Step" } ] } ] } ] })",
         "t.controller.json: state \"run\": field \"events\": event 1: field \"time\": expected a number from 0 to 1, got 1.5"},
        {R"({ "layers": [ { "states": [ { "name": "run", "length": 1, "rootMotion": [
                { "time": 0.5, "velocity": [0, 0, 1] }, { "time": 0.2, "velocity": [0, 0, 1] } ] } ] } ] })",
         "t.controller.json: state \"run\": field \"rootMotion\": key 2: field \"time\": keys must be in increasing time"},
        {R"({ "layers": [ { "defaultState": "fly", "states": [ { "name": "run", "length": 1 } ] } ] })",
         "t.controller.json: layer \"Base Layer\": field \"defaultState\": no state named \"fly\""},
        {R"({ "layers": [ { "states": [ { "name": "run", "length": 1 } ] },
                          { "name": "Upper", "states": [ { "name": "wave", "length": 0 } ] } ] })",
         "t.controller.json: layer \"Upper\": state \"wave\": field \"length\": expected a positive number, got 0"},
        {R"({ "states": [] })",
         "t.controller.json: unknown field \"states\": expected one of parameters, layers"},
    };
    // Non-fatal checks let the table run to its end, so one wrong message does not hide the
    // others. Positions in the messages count from 1: the second root motion key is "key 2".
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_EQ(parse_controller(c.text, "t.controller.json", error), nullptr) << c.text;
        EXPECT_EQ(error, c.message);
    }
}

TEST(ControllerParser, SyntaxErrorsGiveTheLineAndColumn) {
    std::string error;
    EXPECT_EQ(parse_controller("{\n  \"layers\": [\n    { \"states\": [ } ]\n}", "t.controller.json", error), nullptr);
    EXPECT_EQ(error.rfind("t.controller.json: line 3, column 19: not valid JSON", 0), 0u) << error;
}

TEST(RootMotionCurve, IntegralIsExactBetweenKeysAndHoldsTheEnds) {
    // 0 m/s until 0.25, ramps to 4 m/s at 0.75, then holds 4 m/s.
    RootMotionCurve curve({{0.25f, {0, 0, 0}}, {0.75f, {0, 0, 4}}});
    // The first key's velocity holds before it too, and that is 0, so nothing has accumulated by
    // 0.25.
    EXPECT_FLOAT_EQ(curve.integral_to(0.25f).z, 0);
    EXPECT_FLOAT_EQ(curve.integral_to(0.5f).z, 0.25f);  // half the ramp: 0.25 * 2 / 2
    EXPECT_FLOAT_EQ(curve.integral_to(0.75f).z, 1.0f);
    // The ramp gives 0.5 * 4 / 2 = 1 and the held end gives 0.25 * 4 = 1. Time runs from 0 to 1
    // over the cycle, so the result still has to be multiplied by the length in seconds to give
    // metres.
    EXPECT_FLOAT_EQ(curve.integral_of_cycle().z, 2.0f);
    EXPECT_FLOAT_EQ(curve.velocity_at(0.5f).z, 2.0f);
}

}  // namespace
}  // namespace afus
