// The on-screen controls fade while the keyboard or the gamepad is in use and
// come back at the first touch or mouse use; faded, they still work.
#include "controls/touch_controls_fade.h"

#include <functional>

#include "controls_fixture.h"

namespace afus {
namespace {

using test::ControlsScene;
using test::kCenter;

TEST(TouchControlsFade, FadesForKeyboardAndGamepadAndReturnsForTouchAndMouse) {
    ControlsScene s;
    CanvasGroup& group = s.canvas->add_component<CanvasGroup>();
    s.canvas->add_component<TouchControlsFade>();  // finds the group on start
    s.button("Jump");
    s.frame();
    EXPECT_FLOAT_EQ(group.alpha, 1) << "nothing used yet: shown";

    struct Step {
        const char* name;
        std::function<void(ControlsScene&)> use;
        float alpha;  // a quarter of a second later (the fade takes about 0.21 s)
    };
    const Step steps[] = {
        {"keyboard", [](ControlsScene& c) { c.input.feed_key("D", true); }, 0.15f},
        {"touch",
         [](ControlsScene& c) {
             c.input.feed_touch(0, TouchPhase::Began, {10, 10});
         },
         1},
        {"gamepad", [](ControlsScene& c) { c.gamepad(0, true); }, 0.15f},
        {"mouse",
         [](ControlsScene& c) {
             c.input.feed_pointer_move({20, 20});
         },
         1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.use(s);
        s.frame(2);
        EXPECT_GT(group.alpha, 0.15f) << "a fade, not a jump";
        EXPECT_LT(group.alpha, 1);
        s.frame(13);
        EXPECT_FLOAT_EQ(group.alpha, step.alpha);
    }

    // Faded by the gamepad, a finger on a button still presses it.
    s.gamepad(1, true);
    s.frame(20);
    ASSERT_FLOAT_EQ(group.alpha, 0.15f);
    s.input.feed_touch(1, TouchPhase::Began, kCenter);
    s.frame();
    s.input.feed_touch(1, TouchPhase::Ended, kCenter);
    s.frame();
    EXPECT_EQ(s.clicks, 1);
}

}  // namespace
}  // namespace afus
