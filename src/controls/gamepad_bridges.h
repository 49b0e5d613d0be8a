// The gamepad's stand-ins for fingers: one bridge per on-screen button turns
// a gamepad button (numbered as platform/input/README.md maps them) into the
// events a finger would give that button, and a guard keeps the stick from
// moving the interface's selection.
//
// Index: GamepadTap (shared by the pointer bridges), the pointer bridges
// PS3XPressUI, PS3CirclePressUI and PS3PointerUIPress, the click bridges
// R1PressUI and R2TriggerButtonClick, IgnoreJoystickNavigation.
//
// Every bridge reads its button's pressed- and released-this-frame flags in
// its each-frame phase; a press and release inside one frame give both, the
// press first.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace afus {

// ---------------------------------------------------------------- GamepadTap
// What one press and release deliver to an on-screen button, as a finger
// tapping it would: pointer-down on press; pointer-up on release, then a
// click when this tap's press went to the same object. Each event is a fresh
// record made for the current event system (pointer id kCodePointerId).
//
// The click is skipped when the event system's submit (gamepad button 0 or
// Return) already pressed the target in the frame of this tap's press (the
// target was still selected from an earlier press when input was sampled),
// so one tap is one click.
class GamepadTap {
public:
    void press(World& world, Object& target);
    void release(World& world, Object& target);

private:
    ObjectRef pressed_;  // the object this tap's pointer-down went to
    bool submit_pressed_it_ = false;
};

// ---------------------------------------------------------------- PS3XPressUI
// Gamepad button 0 (south): pointer-down on press, pointer-up on release.
class PS3XPressUI : public Component {
    AFUS_COMPONENT(PS3XPressUI, Component)
    static void describe(Describe<PS3XPressUI>& d);

    // ---- settings
    ObjectRef targetUIButton;  // the on-screen button object; empty: nothing is sent

    // ---- phases
    void update() override;

private:
    GamepadTap tap_;
};

// ---------------------------------------------------------------- PS3CirclePressUI
// Gamepad button 1 (east): pointer-down on press, pointer-up on release.
class PS3CirclePressUI : public Component {
    AFUS_COMPONENT(PS3CirclePressUI, Component)
    static void describe(Describe<PS3CirclePressUI>& d);

    // ---- settings
    ObjectRef targetButton;  // the on-screen button object; empty: nothing is sent

    // ---- phases
    void update() override;

private:
    GamepadTap tap_;
};

// ---------------------------------------------------------------- PS3PointerUIPress
// Gamepad button 2 (west), the hold button's bridge: one pointer-down when
// the button goes down and one pointer-up when it comes up, however long it
// is held in between.
class PS3PointerUIPress : public Component {
    AFUS_COMPONENT(PS3PointerUIPress, Component)
    static void describe(Describe<PS3PointerUIPress>& d);

    // ---- settings
    ObjectRef targetButton;  // the on-screen button object; empty: nothing is sent, nothing logged

    // ---- state
    bool isPressed = false;  // between the gamepad button's down and up

    // ---- phases
    void update() override;

private:
    GamepadTap tap_;
};

// ---------------------------------------------------------------- R1PressUI
// Gamepad button 5 (right shoulder): fires the button's onClick on press.
class R1PressUI : public Component {
    AFUS_COMPONENT(R1PressUI, Component)
    static void describe(Describe<R1PressUI>& d);

    // ---- settings
    // Its onClick is fired directly, as a press on the player's behalf: the
    // button's interactable flag is not consulted.
    Ref<Button> targetButton;

    // ---- phases
    void update() override;
};

// ---------------------------------------------------------------- R2TriggerButtonClick
// Gamepad button 4 (left shoulder, despite the name): fires the button's
// onClick on press.
class R2TriggerButtonClick : public Component {
    AFUS_COMPONENT(R2TriggerButtonClick, Component)
    static void describe(Describe<R2TriggerButtonClick>& d);

    // ---- settings
    Ref<Button> targetButton;  // onClick fired directly, as for R1PressUI

    // ---- phases
    void update() override;
};

// ---------------------------------------------------------------- IgnoreJoystickNavigation
// Each frame, while the device axis "Horizontal" or "Vertical" (keyboard and
// gamepad stick, raw; never the on-screen joystick) is not 0, clears the
// event system's selected object, so the stick steers the player and not
// the interface's selection.
class IgnoreJoystickNavigation : public Component {
    AFUS_COMPONENT(IgnoreJoystickNavigation, Component)

    // ---- phases
    void update() override;
};

}  // namespace afus
