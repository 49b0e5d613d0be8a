// The gamepad bridges: a gamepad button gives an on-screen button the events
// a finger would, once per press; and the guard that keeps the stick off the
// interface's selection.
#include "controls/gamepad_bridges.h"

#include <functional>

#include "controls_fixture.h"

namespace afus::test {
namespace {

using Journal = std::vector<std::string>;

// ---------------------------------------------------------------- pointer bridges

struct PointerBridgeCase {
    const char* name;
    int gamepad_button;
    // The bridges name their target field differently, so each row does its own wiring. A null
    // target is allowed and is used by the missing-target test.
    std::function<void(Object& host, Object* target)> attach;
    const char* press_log;    // null: logs nothing
    const char* release_log;  // null: logs nothing
};

// The table is built on the first call and shared by the tests, which only read it.
const std::vector<PointerBridgeCase>& pointer_bridges() {
    static const std::vector<PointerBridgeCase> cases = {
        {"PS3XPressUI", 0, [](Object& h, Object* t) { h.add_component<PS3XPressUI>().targetUIButton = t; },
         "✅ PointerDown تم تنفيذه بزر X", nullptr},
        {"PS3CirclePressUI", 1, [](Object& h, Object* t) { h.add_component<PS3CirclePressUI>().targetButton = t; },
         nullptr, nullptr},
        {"PS3PointerUIPress", 2, [](Object& h, Object* t) { h.add_component<PS3PointerUIPress>().targetButton = t; },
         "📦 PointerDown أُرسل إلى الزر", "📦 PointerUp أُرسل إلى الزر"},
    };
    return cases;
}

// A null line counts as 0, which lets rows with and without a message share one comparison.
std::size_t lines(const LogCapture& log, const char* line) { return line ? log.count(line) : 0; }

TEST(GamepadPointerBridges, ATapInsideOneFrameGivesDownThenUpThenClickInThatFrame) {
    for (const PointerBridgeCase& c : pointer_bridges()) {
        SCOPED_TRACE(c.name);
        ControlsScene s;
        Object& target = s.button("Jump");
        c.attach(target, &target);
        // Opened after the scene is wired, so only lines logged from the tap onwards are counted.
        LogCapture log;

        // Both edges are fed before the frame runs, so the button is already up again when the
        // bridge updates. A bridge that looked only at the held level would miss this tap.
        s.gamepad(c.gamepad_button, true);
        s.gamepad(c.gamepad_button, false);
        s.frame();

        // Read after the step, this is the number the recorder stamped during it. With f = 2 the
        // journal must be down@2, up@2, click@2, in that order.
        std::uint64_t f = s.frame_number();
        EXPECT_EQ(s.journal, (Journal{at_frame("down", f), at_frame("up", f), at_frame("click", f)}));
        EXPECT_EQ(s.clicks, 1);
        EXPECT_EQ(lines(log, c.press_log), c.press_log ? 1u : 0u);
        EXPECT_EQ(lines(log, c.release_log), c.release_log ? 1u : 0u);
    }
}

TEST(GamepadPointerBridges, AButtonHeldAcrossFramesGivesOneDownAndOnRelease_OneUp) {
    for (const PointerBridgeCase& c : pointer_bridges()) {
        SCOPED_TRACE(c.name);
        ControlsScene s;
        Object& target = s.button("Hold");
        c.attach(target, &target);
        LogCapture log;

        s.gamepad(c.gamepad_button, true);
        s.frame();
        std::uint64_t down = s.frame_number();
        // Forty more held frames must leave the journal with its single entry, since the bridge
        // acts on the edge and not on the level.
        s.frame(40);
        EXPECT_EQ(s.journal, (Journal{at_frame("down", down)}));
        // The click belongs to the release, so none has been counted yet. Nothing was selected
        // before the press, so the submit on gamepad button 0 had nothing to click either.
        EXPECT_EQ(s.clicks, 0);

        s.gamepad(c.gamepad_button, false);
        s.frame();
        std::uint64_t up = s.frame_number();
        // These extra frames would expose a release that is sent more than once.
        s.frame(5);
        EXPECT_EQ(s.journal, (Journal{at_frame("down", down), at_frame("up", up), at_frame("click", up)}));
        EXPECT_EQ(s.clicks, 1);
        EXPECT_EQ(lines(log, c.press_log), c.press_log ? 1u : 0u);
        EXPECT_EQ(lines(log, c.release_log), c.release_log ? 1u : 0u);
    }
}

TEST(GamepadPointerBridges, OtherGamepadButtonsAndTheirOwnHeldButtonSendNothing) {
    for (const PointerBridgeCase& c : pointer_bridges()) {
        SCOPED_TRACE(c.name);
        ControlsScene s;
        Object& target = s.button("Jump");
        c.attach(target, &target);
        // Each foreign button gets a full press and release in separate frames, so both of its
        // edges are seen.
        for (int n = 0; n < kGamepadButtonCount; ++n) {
            if (n == c.gamepad_button) continue;
            s.gamepad(n, true);
            s.frame();
            s.gamepad(n, false);
            s.frame();
        }
        EXPECT_TRUE(s.journal.empty());
    }
}

// The bridge on one object driving a button elsewhere, as a scene may wire it;
// the events go to the target only, not to the bridge's own object.
TEST(GamepadPointerBridges, EventsGoToTheTargetObjectOnly) {
    for (const PointerBridgeCase& c : pointer_bridges()) {
        SCOPED_TRACE(c.name);
        ControlsScene s;
        Object& target = s.button("Crouch", {200, 0});
        // The host has its own recorder and journal, so an event sent to the wrong object would
        // show up there instead of going unnoticed.
        Object& host = s.world.create_object("Bridges", s.canvas);
        Journal host_journal;
        host.add_component<TapRecorder>().journal = &host_journal;
        c.attach(host, &target);

        s.gamepad(c.gamepad_button, true);
        s.gamepad(c.gamepad_button, false);
        s.frame();

        // Down, up and click.
        EXPECT_EQ(s.journal.size(), 3u);
        EXPECT_TRUE(host_journal.empty());
    }
}

// Gamepad button 0 is also the event system's submit, which presses the
// selected button at sampling time. A target left selected by the previous
// tap must still be clicked once per tap, not twice.
TEST(GamepadPointerBridges, EachTapClicksOnceAlsoWhenTheTargetIsSelected) {
    for (const PointerBridgeCase& c : pointer_bridges()) {
        SCOPED_TRACE(c.name);
        ControlsScene s;
        Object& target = s.button("Jump");
        c.attach(target, &target);

        // The first tap starts with nothing selected. The second and third start with the target
        // selected by the tap before, which is where submit and bridge could both click.
        for (int tap = 1; tap <= 3; ++tap) {
            s.gamepad(c.gamepad_button, true);
            s.gamepad(c.gamepad_button, false);
            s.frame();
            EXPECT_EQ(s.events().selected(), &target) << "a pointer-down selects the button, as a finger's does";
            EXPECT_EQ(s.clicks, tap) << "tap " << tap;
        }
        // Held across frames: the submit presses on the way down, so the release adds nothing.
        s.gamepad(c.gamepad_button, true);
        s.frame(3);
        s.gamepad(c.gamepad_button, false);
        s.frame();
        // Three taps and one hold make four clicks. A bridge that clicked again on release after
        // the submit would give five here.
        EXPECT_EQ(s.clicks, 4);
    }
}

// The guard clears the selection in its each-frame phase, after the submit
// has pressed the selected button; whichever of guard and bridge runs first,
// a tap while the stick is held still clicks once.
TEST(GamepadPointerBridges, ATapWhileTheStickClearsTheSelectionClicksOnce) {
    // Both creation orders are tried, because they decide whether the guard or the bridge updates
    // first within a frame.
    for (bool guard_first : {true, false}) {
        SCOPED_TRACE(guard_first ? "guard updates first" : "bridge updates first");
        ControlsScene s;
        if (guard_first) s.world.create_object("Guard").add_component<IgnoreJoystickNavigation>();
        Object& target = s.button("Jump");
        target.add_component<PS3XPressUI>().targetUIButton = &target;
        if (!guard_first) s.world.create_object("Guard").add_component<IgnoreJoystickNavigation>();
        // The stick is pushed once and never returned to zero, so it stays held through all the
        // taps that follow.
        s.input.feed_gamepad_axis(GamepadAxis::LeftX, 1.0f);
        s.frame();

        for (int tap = 1; tap <= 3; ++tap) {
            s.gamepad(0, true);
            s.gamepad(0, false);
            s.frame();
            // The running total is checked after every tap, so a doubled click cannot be hidden by
            // a lost one later.
            EXPECT_EQ(s.clicks, tap) << "tap " << tap;
        }
    }
}

TEST(GamepadPointerBridges, PS3PointerUIPressWithoutATargetKeepsItsFlagAndSendsAndLogsNothing) {
    ControlsScene s;
    // The host is itself a recording button, so a bridge that fell back to its own object when it
    // has no target would leave journal entries.
    Object& host = s.button("Host");
    auto& bridge = host.add_component<PS3PointerUIPress>();
    LogCapture log;

    s.gamepad(2, true);
    s.frame();
    // The flag follows the gamepad button even with no target to send to; only the events and the
    // log lines are skipped.
    EXPECT_TRUE(bridge.isPressed);
    s.gamepad(2, false);
    s.frame();
    EXPECT_FALSE(bridge.isPressed);
    EXPECT_TRUE(s.journal.empty());
    EXPECT_TRUE(log.lines().empty());
}

// ---------------------------------------------------------------- click bridges

struct ClickBridgeCase {
    const char* name;
    int gamepad_button;
    // These bridges take the Button and not its object, because they invoke on_click directly
    // instead of sending pointer events.
    std::function<void(Object& host, Button* target)> attach;
    const char* log_line;
};

const std::vector<ClickBridgeCase>& click_bridges() {
    // The log lines are compared as exact text. R2TriggerButtonClick is driven here by gamepad
    // button 4, and its message says L1.
    static const std::vector<ClickBridgeCase> cases = {
        {"R1PressUI", 5, [](Object& h, Button* t) { h.add_component<R1PressUI>().targetButton = t; },
         "✅ تم تنفيذ onClick بزر R1"},
        {"R2TriggerButtonClick", 4,
         [](Object& h, Button* t) { h.add_component<R2TriggerButtonClick>().targetButton = t; },
         "✅ تم تنفيذ onClick بزر L1"},
    };
    return cases;
}

TEST(GamepadClickBridges, APressFiresOnClickOnceWithoutPointerEvents) {
    for (const ClickBridgeCase& c : click_bridges()) {
        SCOPED_TRACE(c.name);
        ControlsScene s;
        Object& target = s.button("Attack");
        c.attach(target, target.get_component<Button>());
        LogCapture log;

        s.gamepad(c.gamepad_button, true);
        s.frame();
        // The click comes with the press. The pointer bridges differ here, as they click on
        // release.
        EXPECT_EQ(s.clicks, 1);
        s.frame(30);
        s.gamepad(c.gamepad_button, false);
        s.frame();
        EXPECT_EQ(s.clicks, 1) << "holding and releasing add nothing";
        // Checked before the second tap below, so exactly one line is expected for the whole hold.
        EXPECT_EQ(log.count(c.log_line), 1u);
        EXPECT_TRUE(s.journal.empty()) << "no pointer events: the button is not pressed or selected";

        s.gamepad(c.gamepad_button, true);
        s.gamepad(c.gamepad_button, false);
        s.frame();
        EXPECT_EQ(s.clicks, 2) << "a tap inside one frame fires too";
    }
}

TEST(GamepadClickBridges, TheClickSkipsTheInteractableFlagAndOtherButtonsDoNothing) {
    for (const ClickBridgeCase& c : click_bridges()) {
        SCOPED_TRACE(c.name);
        ControlsScene s;
        Object& target = s.button("Zoom");
        auto* button = target.get_component<Button>();
        c.attach(target, button);
        // Gamepad button 0 is among the others tried here, but nothing is selected, so its submit
        // clicks nothing.
        for (int n = 0; n < kGamepadButtonCount; ++n) {
            if (n == c.gamepad_button) continue;
            s.gamepad(n, true);
            s.frame();
            s.gamepad(n, false);
            s.frame();
        }
        EXPECT_EQ(s.clicks, 0);

        // Invoking on_click directly bypasses this flag, so the press below still counts.
        button->interactable = false;
        s.gamepad(c.gamepad_button, true);
        s.frame();
        EXPECT_EQ(s.clicks, 1);
    }
}

// ---------------------------------------------------------------- missing targets

TEST(GamepadBridges, WithoutATargetEveryBridgeSkipsItsStepSilently) {
    ControlsScene s;
    Object& host = s.world.create_object("Bridges", s.canvas);
    // All five bridges share one host. Each listens to its own gamepad button, so the loop below
    // exercises them one at a time.
    for (const PointerBridgeCase& c : pointer_bridges()) c.attach(host, nullptr);
    for (const ClickBridgeCase& c : click_bridges()) c.attach(host, nullptr);
    Object& gone = s.button("Gone");
    // This replaces the null target of one bridge with an object that is then destroyed, so the
    // test covers both a target never set and one that has gone away.
    host.get_component<PS3XPressUI>()->targetUIButton = &gone;
    s.world.destroy(gone);
    // A frame passes after the destruction and before the capture opens, so only the presses can
    // put lines in the log.
    s.frame();
    LogCapture log;

    // The gamepad buttons of the three pointer bridges (0, 1, 2) and the two click bridges (4, 5).
    for (int n : {0, 1, 2, 4, 5}) {
        s.gamepad(n, true);
        s.frame();
        s.gamepad(n, false);
        s.frame();
    }
    EXPECT_TRUE(log.lines().empty());
}

// ---------------------------------------------------------------- IgnoreJoystickNavigation

struct NavigationCase {
    const char* name;
    bool guard;
    // Feeds one input source a single time; the value stays in place for the frames that follow.
    std::function<void(InputSystem&)> move;
    bool selection_kept;
};

TEST(IgnoreJoystickNavigation, TheDeviceStickClearsTheSelectionAndTheOnScreenJoystickDoesNot) {
    // The rows separate device input from on-screen and scripted axes. Among the stick rows, 0.8
    // clears the selection while 0.1 lies inside the dead zone and leaves it. The row without a
    // guard shows that the clearing is the guard's work.
    const std::vector<NavigationCase> cases = {
        {"gamepad stick right", true, [](InputSystem& in) { in.feed_gamepad_axis(GamepadAxis::LeftX, 0.8f); }, false},
        {"gamepad stick down", true, [](InputSystem& in) { in.feed_gamepad_axis(GamepadAxis::LeftY, -0.8f); }, false},
        {"d-pad left", true, [](InputSystem& in) { in.feed_gamepad_button(12, true); }, false},
        {"keyboard W (a device axis too)", true, [](InputSystem& in) { in.feed_key("W", true); }, false},
        {"on-screen joystick", true,
         [](InputSystem& in) {
             // This drives the same axes as the stick, yet the selection must stay: what counts is
             // where the value comes from, not its size.
             in.set_on_screen_axis("Horizontal", 1.0f);
             in.set_on_screen_axis("Vertical", -0.5f);
         },
         true},
        {"scripted virtual axis", true, [](InputSystem& in) { in.set_virtual_axis("Horizontal", 0.7f); }, true},
        {"stick drift inside the dead zone", true,
         [](InputSystem& in) { in.feed_gamepad_axis(GamepadAxis::LeftX, 0.1f); }, true},
        {"look stick", true, [](InputSystem& in) { in.feed_gamepad_axis(GamepadAxis::RightX, 1.0f); }, true},
        {"no guard: the stick leaves the selection alone", false,
         [](InputSystem& in) { in.feed_gamepad_axis(GamepadAxis::LeftX, 0.8f); }, true},
    };
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(c.name);
        ControlsScene s;
        Object& menu_button = s.button("Resume");
        if (c.guard) s.world.create_object("Guard").add_component<IgnoreJoystickNavigation>();
        // Selected directly and not by a tap, so no pointer event or click is involved.
        s.events().set_selected(&menu_button);
        // These idle frames run with the guard already present, which shows that it leaves the
        // selection alone until something moves.
        s.frame(3);
        ASSERT_EQ(s.events().selected(), &menu_button) << "nothing moves yet";

        c.move(s.input);
        s.frame(2);
        // Compared as a bool, so "kept" means this very button is still selected; an empty
        // selection or another object both count as not kept.
        EXPECT_EQ(s.events().selected() == &menu_button, c.selection_kept);
    }
}

}  // namespace
}  // namespace afus::test
