// A push button: a click (pointer down and up over it) or the submit button
// while it is selected fires onClick, when the button is interactable. The
// pointer-down alone fires onPointerDown: actions that must answer at the
// touch (a jump) bind there, menu buttons keep onClick so a finger can
// still slide off to cancel. onPointerUp answers the release of a press that
// onPointerDown answered, wherever the finger is then, so a held action
// (a push) always hears its end.
#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace afus {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
    AFUS_COMPONENT(Button, Selectable)
    static void describe(Describe<Button>& d);

    // ---- settings
    Event onClick;        // scene bindings and listeners; no argument
    Event onPointerDown;  // the same, fired as the pointer goes down on it
    Event onPointerUp;    // fired as that press ends (pointer up, on or off the button)

    // ---- handlers
    void on_pointer_down(const PointerEventData& event) override;
    void on_pointer_up(const PointerEventData& event) override;
    void on_pointer_click(const PointerEventData& event) override;
    void on_submit() override;

    // ---- entry points
    // What a click does: fires onClick when active and interactable. Firing
    // onClick.invoke() directly skips those checks, as code that "presses"
    // a button on the player's behalf expects.
    void press();

private:
    bool down_fired_ = false;  // onPointerDown answered the press now held
};

}  // namespace afus
