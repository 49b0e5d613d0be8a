// Devices, device axes and buttons, and the virtual axes, as components read
// them after each frame's sampling.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace afus {
namespace {

// Checks what a component reads from the input system once a frame has run. A test feeds raw
// events from keys, mouse, fingers or gamepad, calls frame() to step the world, and then reads the
// state that step sampled, so the usual order is feed, frame, read. The table tests run their rows
// against one world: a row starts from whatever earlier rows left held, and moving one changes
// what later rows should expect. The axis tests also compare device axes with virtual axes, since
// scripted and on-screen values reach the virtual ones alone.
constexpr float kDt = 0.1f;  // a round step makes the smoothing easy to follow

// GoogleTest builds a new fixture for each test, so keys and touches left down in one test cannot
// leak into another.
class Input : public ::testing::Test {
protected:
    // Events fed beforehand are picked up by the first of the n steps; the remaining steps run
    // with no new input, which shows what persists and what lasts a single frame.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.step_frame(kDt);
    }
    // Must stay declared above input: members are initialised in declaration order, and the
    // reference below is taken from this world.
    World world;
    InputSystem& input = world.system<InputSystem>();
};

// ---------------------------------------------------------------- keys and buttons

struct KeyState {
    // The flags are independent, not three exclusive states: a quick tap reads held false with
    // pressed and released both true.
    bool held, pressed, released;
    bool operator==(const KeyState&) const = default;
};

TEST_F(Input, KeysReadHeldPressedAndReleasedPerFrame) {
    struct Step {
        const char* name;
        std::function<void(InputSystem&)> feed;
        KeyState f;  // the F key after the next frame
    };
    // The rows form one sequence on the F key. "held" expects pressed to be false because the row
    // before it used up the press, and "up" shows the release clearing after one frame in the same
    // way.
    const std::vector<Step> steps = {
        {"pressed", [](InputSystem& i) { i.feed_key("F", true); }, {true, true, false}},
        {"held", [](InputSystem&) {}, {true, false, false}},
        {"a repeat of down is no new press", [](InputSystem& i) { i.feed_key("F", true); }, {true, false, false}},
        {"released", [](InputSystem& i) { i.feed_key("F", false); }, {false, false, true}},
        {"up", [](InputSystem&) {}, {false, false, false}},
        {"tapped between two frames: both in one frame",
         [](InputSystem& i) {
             // Both events arrive before the frame. Comparing just the final state with the last
             // frame would show up and up, so the two edges have to be remembered separately.
             i.feed_key("F", true);
             i.feed_key("F", false);
         },
         {false, true, true}},
        {"lost focus releases it",
         [](InputSystem& i) {
             i.feed_key("F", true);
             // Stands in for the key-up that does not arrive when the window loses focus; the
             // result must equal the tap above, with no key left stuck down.
             i.release_all();
         },
         {false, true, true}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.feed(input);
        frame();
        // The outer parentheses keep the commas inside the braces from being read as extra macro
        // arguments.
        EXPECT_EQ((KeyState{input.key_held(Key::F), input.key_pressed(Key::F), input.key_released(Key::F)}), s.f);
    }
}

TEST_F(Input, EveryContractKeyNameIsKnownAndUnknownOnesWarnOnce) {
    for (const char* name : {"Space", "A", "Z", "0", "9", "Left", "Right", "Up", "Down", "LeftShift", "RightShift",
                             "Escape", "Return", "Tab", "F1", "F12"}) {
        // A fatal assertion, because the next line dereferences the result.
        ASSERT_TRUE(key_from_name(name)) << name;
        EXPECT_STREQ(key_name(*key_from_name(name)), name);
    }
    // Created after the loop, so the count below covers just the three feeds that follow.
    LogCapture log;
    input.feed_key("Backspace", true);
    input.feed_key("Backspace", true);
    input.feed_key("space", true);  // names are exact
    frame();
    // Three bad feeds give two lines: the repeated "Backspace" warns once and the lower-case
    // "space" is a second unknown name.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_FALSE(input.key_held(Key::Space));
}

TEST_F(Input, GamepadButtonsHeldAcrossFramesPressAndReleaseOnce) {
    input.feed_gamepad_button(2, true);
    int presses = 0, releases = 0;
    for (int i = 0; i < 10; ++i) {
        // Fed before frame 6, so frames 0 to 5 see the button held. The sums add one per frame in
        // which an edge is reported, and a press that repeated while held would give 6 instead of
        // 1.
        if (i == 6) input.feed_gamepad_button(2, false);
        frame();
        presses += input.gamepad_button_pressed(2);
        releases += input.gamepad_button_released(2);
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    LogCapture log;
    // The count used as an index is already out of range. The feed itself must log, as no frame
    // runs before the check, and reading that index gives false.
    input.feed_gamepad_button(kGamepadButtonCount, true);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(input.gamepad_button_held(kGamepadButtonCount));
}

TEST_F(Input, JumpIsSpaceOrTheSouthButton) {
    input.feed_key("Space", true);
    frame();
    EXPECT_TRUE(input.device_button_pressed("Jump"));
    // Space has to be up again first, so that the next press can come from the gamepad button
    // alone.
    input.feed_key("Space", false);
    frame();
    EXPECT_FALSE(input.device_button_pressed("Jump"));
    input.feed_gamepad_button(0, true);
    frame();
    EXPECT_TRUE(input.device_button_pressed("Jump"));
    EXPECT_TRUE(input.device_button_held("Jump"));
    // A button name with no binding reads as not pressed.
    EXPECT_FALSE(input.device_button_pressed("Fly"));
}

// ---------------------------------------------------------------- touches and the primary pointer

// The on-screen controls fade for keyboard and gamepad players and come
// back for the mouse and fingers: the last device is what was last *used*,
// so releases, a stick resting in its dead zone and scripts leave it alone.
TEST_F(Input, TheLastUsedDeviceFollowsPressesAndMovesNotReleases) {
    struct Step {
        const char* name;
        std::function<void(InputSystem&)> feed;
        InputDevice after;
    };
    // Each expected device depends on the rows before it: the key-up row still reads Touch because
    // the finger landed later, and the lifted finger leaves Gamepad in place.
    const std::vector<Step> steps = {
        {"nothing yet", [](InputSystem&) {}, InputDevice::None},
        {"a key down", [](InputSystem& i) { i.feed_key("D", true); }, InputDevice::Keyboard},
        {"a finger lands", [](InputSystem& i) { i.feed_touch(0, TouchPhase::Began, {10, 10}); }, InputDevice::Touch},
        {"the key comes up", [](InputSystem& i) { i.feed_key("D", false); }, InputDevice::Touch},
        {"a stick in its dead zone", [](InputSystem& i) { i.feed_gamepad_axis(GamepadAxis::LeftX, 0.1f); },
         InputDevice::Touch},
        {"a scripted axis", [](InputSystem& i) { i.set_virtual_axis("Horizontal", 1); }, InputDevice::Touch},
        {"the stick pushed", [](InputSystem& i) { i.feed_gamepad_axis(GamepadAxis::LeftX, 0.8f); },
         InputDevice::Gamepad},
        {"the finger lifts", [](InputSystem& i) { i.feed_touch(0, TouchPhase::Ended, {10, 10}); },
         InputDevice::Gamepad},
        {"the mouse moves", [](InputSystem& i) { i.feed_pointer_move({5, 5}); }, InputDevice::Mouse},
        {"a gamepad button", [](InputSystem& i) { i.feed_gamepad_button(0, true); }, InputDevice::Gamepad},
        {"a key then the mouse in one frame",
         [](InputSystem& i) {
             // With two devices used in one frame, the event fed last decides.
             i.feed_key("J", true);
             i.feed_mouse_button(0, true, {5, 5});
         },
         InputDevice::Mouse},
    };
    for (const Step& s : steps) {
        s.feed(input);
        frame();
        EXPECT_EQ(input.last_used_device(), s.after) << s.name;
    }
}

TEST_F(Input, ATouchCarriesItsPhaseFromBeganToEnded) {
    // Finger id 3 is used to show that touch(0) takes a position in the list, not a finger id.
    input.feed_touch(3, TouchPhase::Began, {100, 100});
    frame();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0).finger_id, 3);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.primary_pointer_pressed());
    // No event is fed for this frame, and a finger that is still down then reads Stationary
    // instead of repeating Began.
    frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
    input.feed_touch(3, TouchPhase::Moved, {110, 90});
    frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    // The delta is the new position minus the previous one: (110 - 100, 90 - 100).
    EXPECT_EQ(input.touch(0).delta, (Vec2{10, -10}));
    EXPECT_EQ(input.primary_pointer_position(), (Vec2{110, 90}));
    input.feed_touch(3, TouchPhase::Ended, {110, 90});
    frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for one frame, and the next frame drops it.
    frame();
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_EQ(input.touch(0).finger_id, -1);  // out of range reads a default touch
}

TEST_F(Input, ATapBetweenTwoFramesIsSeenDownThenUp) {
    input.feed_touch(0, TouchPhase::Began, {5, 5});
    input.feed_touch(0, TouchPhase::Ended, {5, 5});
    // Unlike a tapped key, which shows both edges in one frame, a touch has a single phase, so
    // Ended is held back until the next frame and the tap takes three frames to disappear.
    frame();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(input.touch_count(), 0);
}

TEST_F(Input, ThePrimaryPointerIsTheMouseWithoutTouches) {
    input.feed_mouse_button(0, true, {30, 40});
    frame();
    EXPECT_TRUE(input.primary_pointer_pressed());
    EXPECT_EQ(input.primary_pointer_position(), (Vec2{30, 40}));
    frame();
    EXPECT_FALSE(input.primary_pointer_pressed());
    EXPECT_TRUE(input.primary_pointer_held());
    input.feed_mouse_button(1, true, {30, 40});  // the right button is not the primary pointer
    // Pressing the right button in the same frame must not hide the release of the left one.
    input.feed_mouse_button(0, false, {30, 40});
    frame();
    EXPECT_TRUE(input.primary_pointer_released());
    EXPECT_TRUE(input.mouse_button_pressed(1));
}

// ---------------------------------------------------------------- axes

TEST_F(Input, RawAxesJumpWhileSmoothedAxesMoveAtAFixedRate) {
    frame();  // the smoothing steps by the previous frame's time; start with one behind us
    struct Step {
        const char* name;
        std::function<void(InputSystem&)> feed;
        float raw, smoothed;  // "Horizontal" after the frame
    };
    // Smoothing moves 3 units per second, so a 0.1 s frame adds 0.3: the values run 0.3, 0.6, 0.9,
    // and the fourth step stops at 1 instead of 1.2. Reversing starts again from zero, giving -0.3
    // rather than 1 - 0.3 = 0.7.
    const std::vector<Step> steps = {
        {"D down", [](InputSystem& i) { i.feed_key("D", true); }, 1.0f, 0.3f},
        {"held", [](InputSystem&) {}, 1.0f, 0.6f},
        {"held", [](InputSystem&) {}, 1.0f, 0.9f},
        {"reaches the raw value", [](InputSystem&) {}, 1.0f, 1.0f},
        {"reversed: through zero at once",
         [](InputSystem& i) {
             // Both changes land before one frame, so the raw value goes from 1 to -1 with no
             // frame at zero between them.
             i.feed_key("D", false);
             i.feed_key("A", true);
         },
         -1.0f, -0.3f},
        {"released: snaps to zero", [](InputSystem& i) { i.feed_key("A", false); }, 0.0f, 0.0f},
        {"both directions cancel",
         [](InputSystem& i) {
             i.feed_key("Left", true);
             i.feed_key("Right", true);
         },
         0.0f, 0.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.feed(input);
        frame();
        EXPECT_FLOAT_EQ(input.axis_raw("Horizontal"), s.raw);
        EXPECT_NEAR(input.axis("Horizontal"), s.smoothed, 1e-5f);
        // With no scripted or on-screen value set, the device axis must match the virtual one.
        EXPECT_FLOAT_EQ(input.device_axis_raw("Horizontal"), s.raw);
        EXPECT_NEAR(input.device_axis("Horizontal"), s.smoothed, 1e-5f);
    }
}

TEST_F(Input, EachAxisHasItsKeysAndItsStick) {
    struct Case {
        const char* axis;
        const char* key;
        GamepadAxis stick;
        float key_value;
    };
    const std::vector<Case> cases = {
        {"Horizontal", "D", GamepadAxis::LeftX, 1},  {"Horizontal", "Left", GamepadAxis::LeftX, -1},
        {"Vertical", "W", GamepadAxis::LeftY, 1},    {"Vertical", "Down", GamepadAxis::LeftY, -1},
        {"Horizontal1", "J", GamepadAxis::RightX, -1}, {"Horizontal1", "L", GamepadAxis::RightX, 1},
        {"Vertical1", "I", GamepadAxis::RightY, 1},  {"Vertical1", "K", GamepadAxis::RightY, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.axis) + " " + c.key);
        input.feed_key(c.key, true);
        frame();
        EXPECT_FLOAT_EQ(input.device_axis_raw(c.axis), c.key_value);
        // The key goes up before the stick moves, so the next reading comes from the stick alone.
        input.feed_key(c.key, false);
        input.feed_gamepad_axis(c.stick, 0.5f);
        frame();
        // Past the dead zone, rescaled so that a full stick still reads 1.
        float expected = (0.5f - kGamepadStickDeadZone) / (1 - kGamepadStickDeadZone);
        EXPECT_NEAR(input.device_axis_raw(c.axis), expected, 1e-5f);
        EXPECT_NEAR(input.axis_raw(c.axis), expected, 1e-5f);
        input.feed_gamepad_axis(c.stick, 0.1f);  // resting drift
        frame();
        EXPECT_EQ(input.device_axis_raw(c.axis), 0.0f);
        // Two rows share each stick, so it is centred before the next row tests its key.
        input.feed_gamepad_axis(c.stick, 0);
    }
}

TEST_F(Input, ScriptedAndOnScreenValuesFeedOnlyTheVirtualAxes) {
    input.set_virtual_axis("Horizontal", 0.61f);
    frame(3);
    EXPECT_FLOAT_EQ(input.axis_raw("Horizontal"), 0.61f);  // held until changed
    EXPECT_EQ(input.device_axis_raw("Horizontal"), 0.0f);
    // A scripted value has no release event; it must be set back to zero by hand.
    input.set_virtual_axis("Horizontal", 0);
    input.set_on_screen_axis("Vertical", -0.4f);
    frame();
    EXPECT_EQ(input.axis_raw("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(input.axis_raw("Vertical"), -0.4f);
    EXPECT_EQ(input.device_axis_raw("Vertical"), 0.0f);
    // A key held at the same time: the stronger source wins, they do not add.
    input.feed_key("W", true);
    frame();
    // Adding the two sources would give 1 - 0.4 = 0.6.
    EXPECT_FLOAT_EQ(input.axis_raw("Vertical"), 1.0f);
}

TEST_F(Input, UnknownAxesReadZeroAndWarnOnce) {
    LogCapture log;
    EXPECT_EQ(input.axis_raw("Mouse X"), 0.0f);
    EXPECT_EQ(input.axis("Mouse X"), 0.0f);
    EXPECT_EQ(input.device_axis_raw("Throttle"), 0.0f);
    // Four things are at play in two lines: "Mouse X" warns once although both axis_raw and axis
    // read it, and "Throttle" warns once through the device axis.
    EXPECT_EQ(log.lines().size(), 2u);
    input.set_on_screen_axis("Mouse X", 0.5f);  // a joystick made it known
    // Read without a frame in between: an on-screen value takes effect at once.
    EXPECT_FLOAT_EQ(input.axis_raw("Mouse X"), 0.5f);
}

}  // namespace
}  // namespace afus
