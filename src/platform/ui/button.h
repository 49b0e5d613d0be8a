// A push button: a click (pointer down and up over it) or the submit button
// while it is selected fires onClick, when the button is interactable.
#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace afus {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
    AFUS_COMPONENT(Button, Selectable)
    static void describe(Describe<Button>& d);

    // ---- settings
    Event onClick;  // scene bindings and listeners; no argument

    // ---- handlers
    void on_pointer_click(const PointerEventData& event) override;
    void on_submit() override;

    // ---- entry points
    // What a click does: fires onClick when active and interactable. Firing
    // onClick.invoke() directly skips those checks, as code that "presses"
    // a button on the player's behalf expects.
    void press();
};

}  // namespace afus
