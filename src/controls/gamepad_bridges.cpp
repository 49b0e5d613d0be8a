/*
 * Polls the gamepad each frame and passes its button presses on to on-screen buttons. Three of the
 * components send pointer events through a GamepadTap, which remembers between frames what it
 * pressed so that the release can decide whether to add a click. Two others skip the pointer
 * events and fire on_click straight away on press. The last one sends nothing and instead clears
 * the interface selection while a stick axis is off centre. An empty target is skipped.
 */
#include "controls/gamepad_bridges.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/event_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(PS3XPressUI)
AFUS_DEFINE_COMPONENT(PS3CirclePressUI)
AFUS_DEFINE_COMPONENT(PS3PointerUIPress)
AFUS_DEFINE_COMPONENT(R1PressUI)
AFUS_DEFINE_COMPONENT(R2TriggerButtonClick)
AFUS_DEFINE_COMPONENT(IgnoreJoystickNavigation)

namespace {

// The gamepad's button numbers (platform/input/README.md).
constexpr int kButtonSouth = 0;
constexpr int kButtonEast = 1;
constexpr int kButtonWest = 2;
constexpr int kButtonLeftShoulder = 4;
constexpr int kButtonRightShoulder = 5;

// Without an event system a default record still reaches the handlers:
// buttons on a canvas work for code even before the scene has one.
PointerEventData fresh_pointer_event(World& world) {
    if (const EventSystem* es = EventSystem::current(world)) return es->make_pointer_event();
    return PointerEventData{};
}

}  // namespace

// ---------------------------------------------------------------- GamepadTap

void GamepadTap::press(World& world, Object& target) {
    // The event system hands the submit to its selection at sampling time,
    // before any bridge runs; it may have pressed this target already.
    const EventSystem* es = EventSystem::current(world);
    // Kept until release, because the submit record is about this frame alone. With the target
    // still selected, button 0 gives the submit, then this tap's down and up, and no second click.
    submit_pressed_it_ = es && es->submitted_this_frame() == &target;
    PointerEventData event = fresh_pointer_event(world);
    deliver_pointer_down(target, event);
    pressed_ = ObjectRef(&target);
}

void GamepadTap::release(World& world, Object& target) {
    PointerEventData event = fresh_pointer_event(world);
    // False when the target was swapped while held, or when no press was delivered: the object
    // then gets a pointer-up without a click.
    bool same_target = pressed_.get() == &target;
    if (same_target) {
        event.pointer_press = ObjectRef(&target);
        event.raw_pointer_press = ObjectRef(&target);
        event.eligible_for_click = true;
        event.click_count = 1;
    }
    deliver_pointer_up(target, event);
    // A finger lifted over the object it pressed clicks it; so does this tap,
    // or buttons bound to onClick would never answer the gamepad.
    if (same_target && !submit_pressed_it_) deliver_pointer_click(target, event);
    // Forgetting the object means another release without a new press cannot click again.
    pressed_.reset();
    submit_pressed_it_ = false;
}

// ---------------------------------------------------------------- PS3XPressUI

void PS3XPressUI::describe(Describe<PS3XPressUI>& d) { AFUS_FIELD(d, targetUIButton); }

void PS3XPressUI::update() {
    const InputSystem& input = world().system<InputSystem>();
    if (input.gamepad_button_pressed(kButtonSouth))
        if (Object* target = targetUIButton.get()) {
            tap_.press(world(), *target);
            log_message("✅ PointerDown تم تنفيذه بزر X");
        }
    // The target is looked up afresh here; if it is gone by now, no pointer-up is sent.
    if (input.gamepad_button_released(kButtonSouth))
        if (Object* target = targetUIButton.get()) tap_.release(world(), *target);
}

// ---------------------------------------------------------------- PS3CirclePressUI

void PS3CirclePressUI::describe(Describe<PS3CirclePressUI>& d) { AFUS_FIELD(d, targetButton); }

void PS3CirclePressUI::update() {
    const InputSystem& input = world().system<InputSystem>();
    if (input.gamepad_button_pressed(kButtonEast))
        if (Object* target = targetButton.get()) tap_.press(world(), *target);
    if (input.gamepad_button_released(kButtonEast))
        if (Object* target = targetButton.get()) tap_.release(world(), *target);
}

// ---------------------------------------------------------------- PS3PointerUIPress

void PS3PointerUIPress::describe(Describe<PS3PointerUIPress>& d) {
    AFUS_FIELD(d, targetButton);
    AFUS_FIELD(d, isPressed);
}

void PS3PointerUIPress::update() {
    const InputSystem& input = world().system<InputSystem>();
    // The flag flips even when the target is empty, so it follows the gamepad button and not the
    // delivery. A target set while the button is held gets the pointer-up alone.
    if (input.gamepad_button_pressed(kButtonWest) && !isPressed) {
        isPressed = true;
        if (Object* target = targetButton.get()) {
            tap_.press(world(), *target);
            log_message("📦 PointerDown أُرسل إلى الزر");
        }
    }
    // Without an earlier press seen here, for instance when the component was first enabled
    // mid-hold, the release is dropped.
    if (input.gamepad_button_released(kButtonWest) && isPressed) {
        isPressed = false;
        if (Object* target = targetButton.get()) {
            tap_.release(world(), *target);
            log_message("📦 PointerUp أُرسل إلى الزر");
        }
    }
}

// ---------------------------------------------------------------- R1PressUI

void R1PressUI::describe(Describe<R1PressUI>& d) { AFUS_FIELD(d, targetButton); }

void R1PressUI::update() {
    // Acts on the press edge alone: holding does not repeat the click, and the release is not
    // read.
    if (!world().system<InputSystem>().gamepad_button_pressed(kButtonRightShoulder)) return;
    Button* button = targetButton.get();
    if (!button) return;
    button->on_click.invoke();
    log_message("✅ تم تنفيذ onClick بزر R1");
}

// ---------------------------------------------------------------- R2TriggerButtonClick

void R2TriggerButtonClick::describe(Describe<R2TriggerButtonClick>& d) { AFUS_FIELD(d, targetButton); }

void R2TriggerButtonClick::update() {
    if (!world().system<InputSystem>().gamepad_button_pressed(kButtonLeftShoulder)) return;
    Button* button = targetButton.get();
    if (!button) return;
    button->on_click.invoke();
    log_message("✅ تم تنفيذ onClick بزر L1");
}

// ---------------------------------------------------------------- IgnoreJoystickNavigation

void IgnoreJoystickNavigation::update() {
    const InputSystem& input = world().system<InputSystem>();
    // Exact zero is the test, so the slightest raw deflection counts; the selection stays as it
    // was while both axes rest.
    if (input.device_axis_raw("Horizontal") == 0 && input.device_axis_raw("Vertical") == 0) return;
    EventSystem* es = EventSystem::current(world());
    // The selection is written just when there is one to clear, not on each frame the stick is
    // held.
    if (!es || !es->selected()) return;
    es->set_selected(nullptr);
}

}  // namespace afus
