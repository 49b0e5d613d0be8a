/*
 * Supplies the animation tests with their controller text, a parse step that reports a bad
 * controller as a test failure, and two recording components. The names registered for the log's
 * methods are the strings that the controller's events carry, so an event such as "Step" ends up
 * in a counter. The hand component sets its goal from inside the IK callback and keeps the layer
 * numbers it was called with.
 */
#include "animation_test_support.h"

#include "platform/core/object.h"

namespace afus::test {

const char* const kTestController = R"({
  "parameters": [
    { "name": "X", "type": "float" },
    { "name": "ziz", "type": "bool" },
    { "name": "hurt", "type": "trigger" },
    { "name": "n", "type": "int" }
  ],
  "layers": [ {
    "ikPass": true,
    "defaultState": "Blend Tree",
    "states": [
      { "name": "Blend Tree", "loop": true,
        "blend": { "type": "1d", "parameters": ["X"], "motions": [
          { "at": 0, "length": 1.0 }, { "at": 1, "length": 1.0, "rootMotion": [0, 0, 2] } ] },
        "transitions": [ { "to": "dhagar", "conditions": [ { "param": "ziz", "op": "true" } ] } ] },
      { "name": "dhagar", "loop": true, "length": 1.0,
        "transitions": [ { "to": "Blend Tree", "conditions": [ { "param": "ziz", "op": "false" } ] } ] },
      { "name": "dhagar 0", "length": 1.0 },
      { "name": "walk", "tag": "walk", "loop": true, "length": 0.5, "rootMotion": [0, 0, 1.5],
        "events": [ { "time": 0.25, "method": "Step" } ] },
      { "name": "sotiIri", "length": 0.6, "events": [ { "time": 0.5, "method": "Land" } ],
        "transitions": [ { "to": "Blend Tree", "exitTime": 1 } ] },
      { "name": "MORT", "tag": "death", "length": 1.0 },
      { "name": "BLISII", "length": 0.5, "transitions": [ { "to": "Blend Tree", "exitTime": 1 } ] },
      { "name": "count", "length": 1.0,
        "transitions": [ { "to": "MORT", "conditions": [ { "param": "n", "op": "equals", "value": 3 } ] } ] }
    ],
    "anyState": [ { "to": "BLISII", "conditions": [ { "param": "hurt", "op": "trigger" } ] } ]
  } ]
})";

// EXPECT rather than ASSERT, because ASSERT needs a function returning void. On a parse error the
// test is marked failed, yet the caller still receives the null pointer.
std::shared_ptr<const AnimatorController> parse_or_fail(std::string_view text, const char* label) {
    std::string error;
    auto c = parse_controller(text, label, error);
    EXPECT_TRUE(c) << error;
    return c;
}

AFUS_DEFINE_COMPONENT(EventLog)
AFUS_DEFINE_COMPONENT(HandReacher)

void EventLog::describe(Describe<EventLog>& d) {
    d.method("Step", &EventLog::Step).method("Land", &EventLog::Land).method("Hit", &EventLog::Hit);
}

void HandReacher::on_animator_ik(int layer) {
    // Recorded before the early return, so passes can be counted even while `reach` is off.
    layers_seen.push_back(layer);
    if (!reach) return;
    auto* a = object().get_component<Animator>();
    a->set_ik_position(IkGoal::RightHand, target);
    a->set_ik_position_weight(IkGoal::RightHand, 1);
}

}  // namespace afus::test
