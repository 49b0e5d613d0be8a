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

namespace afus {
namespace {

using test::ControlsScene;

// The fade runs on real time, so the pause menu's frozen game still shows the
// controls coming back; a speed of 0 or less changes at once; a named group
// is faded instead of the one beside the component.
TEST(TouchControlsFade, RealTimeAtOnceAndANamedGroup) {
    struct Case {
        const char* name;
        float time_scale;
        float fade_speed;
        bool named_group;
        int frames;   // after the key
        float alpha;  // then
    };
    const Case cases[] = {
        {"paused game, still fading", 0, 4, false, 6, 0.6f},
        {"speed 0 snaps", 1, 0, false, 1, 0.15f},
        {"negative speed snaps", 1, -2, false, 1, 0.15f},
        {"the named group", 1, 4, true, 30, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlsScene s;
        CanvasGroup& own = s.canvas->add_component<CanvasGroup>();
        CanvasGroup& named = s.world.create_object("Other Controls").add_component<CanvasGroup>();
        TouchControlsFade& fade = s.canvas->add_component<TouchControlsFade>();
        fade.fadeSpeed = c.fade_speed;
        if (c.named_group) fade.group = Ref<CanvasGroup>(&named);
        s.frame();
        s.world.time().time_scale = c.time_scale;
        s.input.feed_key("D", true);
        s.frame(c.frames);
        CanvasGroup& faded = c.named_group ? named : own;
        EXPECT_NEAR(faded.alpha, c.alpha, 1e-4f);
        if (c.named_group) {
            EXPECT_FLOAT_EQ(own.alpha, 1) << "its own group is left alone";
        }
    }
}

}  // namespace
}  // namespace afus
