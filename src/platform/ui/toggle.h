// An on/off switch: a click flips is_on and fires on_value_changed with the new
// value. Its check-mark graphic shows only while on.
#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace afus {

class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
    AFUS_COMPONENT(Toggle, Selectable)
    static void describe(Describe<Toggle>& d);

    // ---- settings
    // Written by scene files and by code without notifying; use set_is_on to notify.
    bool is_on = true;
    Ref<UiGraphic> graphic;  // the check mark
    Event on_value_changed;  // argument: the new value (bool)

    // ---- phases
    void update() override;  // shows the check mark as is_on says

    // ---- handlers
    void on_pointer_click(const PointerEventData& event) override;
    void on_submit() override;

    // ---- entry points
    // Changes the value; only a change fires on_value_changed (its current
    // bindings and listeners: one attached later hears nothing of this).
    void set_is_on(bool value);  // also the named method "SetIsOn"
    void set_is_on_without_notify(bool value);

private:
    void refresh_graphic();
};

}  // namespace afus
