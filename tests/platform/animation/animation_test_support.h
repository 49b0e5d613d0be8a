// Shared by the animation tests: a small controller that has one state for
// each behaviour under test, a fixture holding one animated object, and
// components that record what the animator did to them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace afus::test {

// States: "Blend Tree" (1D over "X": still at 0, 2 m/s forward at 1; to
// "dhagar" while "ziz"), "dhagar" (back while not "ziz"), "dhagar 0",
// "walk" (looping 0.5 s, 1.5 m/s, event "Step" at 0.25), "sotiIri" (0.6 s,
// event "Land" at 0.5, back to "Blend Tree" at exit time 1), "MORT" (holds),
// "BLISII" (0.5 s, entered from any state on the trigger "hurt"), "count"
// (to "MORT" when the int "n" equals 3).
extern const char* const kTestController;

std::shared_ptr<const AnimatorController> parse_or_fail(std::string_view text, const char* label = "test.controller.json");

class AnimatorFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    LogCapture quiet;  // events without receivers warn; tests that care capture their own
    World world;
    Object& hero = world.create_object("Hero");
    Animator& animator = hero.add_component<Animator>();

    void SetUp() override { animator.set_controller(parse_or_fail(kTestController)); }
    void run(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) world.step_frame(dt);
    }
    // Yaw 90 faces +x, as the player facing right.
    void face_right() { hero.transform().set_euler_angles({0, 90, 0}); }
};

// Counts the animation events it receives.
class EventLog : public Component {
    AFUS_COMPONENT(EventLog, Component)
    static void describe(Describe<EventLog>& d);
    int steps = 0, lands = 0, hits = 0;
    float last_arg = 0;
    void Step() { ++steps; }
    void Land() { ++lands; }
    void Hit(float v) {
        ++hits;
        last_arg = v;
    }
};

// Puts the right hand on `target` from the IK pass while `reach` is set.
class HandReacher : public Component {
    AFUS_COMPONENT(HandReacher, Component)
    Vec3 target;
    bool reach = true;
    std::vector<int> layers_seen;
    void on_animator_ik(int layer) override;
};

}  // namespace afus::test
