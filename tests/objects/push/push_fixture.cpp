/*
 * Builds the world the push tests share: it registers the components, gives the player looping
 * animation states, switches PlayerMovement off and makes the physics step as long as a frame.
 * steps() then runs frames and checks that each held exactly one physics step, which is what lets
 * tests multiply a distance per step by a count.
 */
#include "push_fixture.h"

#include <string>

#include "objects/push/register_push.h"
#include "platform/animation/animation_controller.h"

namespace afus::test {

AFUS_DEFINE_COMPONENT(DeadFlag)

void DeadFlag::describe(Describe<DeadFlag>& d) { AFUS_FIELD(d, matt); }

std::shared_ptr<const AnimatorController> still_controller() {
    constexpr std::string_view kText = R"({
      "parameters": [ { "name": "X", "type": "float" }, { "name": "ziz", "type": "bool" } ],
      "layers": [ { "defaultState": "Blend Tree", "ikPass": true, "states": [
        { "name": "Blend Tree", "length": 1, "loop": true }, { "name": "dhagar", "length": 1, "loop": true },
        { "name": "sotiRun", "length": 1, "loop": true }, { "name": "AyiSor4", "length": 1, "loop": true },
        { "name": "1", "length": 1, "loop": true }, { "name": "2", "length": 1, "loop": true } ] } ] })";
    std::string error;
    auto c = parse_controller(kText, "push.controller.json", error);
    // Not ASSERT_TRUE, which needs a function returning void; a bad text yields null here.
    EXPECT_TRUE(c) << error;
    return c;
}

PushStage::PushStage() {
    register_push_components();
    register_component<DeadFlag>();
    hero.set_tag("Player");
    animator.set_controller(still_controller());
    animator.apply_root_motion = false;
    movement.set_enabled(false);
    world.time().fixed_delta_time = kStep;
}

void PushStage::steps(int n) {
    for (int i = 0; i < n; ++i) {
        const auto before = world.time().physics_step_count;
        world.step_frame(kStep);
        // Ends steps() early, but not the calling test.
        ASSERT_EQ(world.time().physics_step_count, before + 1) << "a frame of one step ran " << (world.time().physics_step_count - before);
    }
}

}  // namespace afus::test
