// A push button: a click (pointer down and up over it) or the submit button
// while it is selected fires on_click, when the button is interactable. The
// pointer-down alone fires on_pointer_down_event: actions that must answer at
// the touch (a jump) bind there, menu buttons keep on_click so a finger can
// still slide off to cancel. on_pointer_up_event answers the release of a
// press that on_pointer_down_event answered, wherever the finger is then, so a
// held action (a push) always hears its end. Scene files name the three events
// "onClick", "onPointerDown" and "onPointerUp".
#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace afus {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
    AFUS_COMPONENT(Button, Selectable)
    static void describe(Describe<Button>& d);

    // ---- settings
    Event on_click;               // scene bindings and listeners; no argument
    Event on_pointer_down_event;  // the same, fired as the pointer goes down on it
    Event on_pointer_up_event;    // fired as that press ends (pointer up, on or off the button)

    // ---- handlers
    void on_pointer_down(const PointerEventData& event) override;
    void on_pointer_up(const PointerEventData& event) override;
    void on_pointer_click(const PointerEventData& event) override;
    void on_submit() override;

    // ---- entry points
    // What a click does: fires on_click when active and interactable. Firing
    // on_click.invoke() directly skips those checks, as code that "presses"
    // a button on the player's behalf expects.
    void press();

private:
    bool down_fired_ = false;  // on_pointer_down_event answered the press now held
};

}  // namespace afus
