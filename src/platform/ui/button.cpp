/*
 * Turns pointer and submit handlers into the button's events, testing for an active, interactable
 * button when a press starts and again when it clicks.
 */
#include "platform/ui/button.h"

namespace afus {

AFUS_DEFINE_COMPONENT(Button)

void Button::describe(Describe<Button>& d) {
    d.field("onClick", &Button::on_click)
        .field("onPointerDown", &Button::on_pointer_down_event)
        .field("onPointerUp", &Button::on_pointer_up_event)
        .method("Press", &Button::press);
}

void Button::on_pointer_down(const PointerEventData& event) {
    Selectable::on_pointer_down(event);
    if (event.button != PointerButton::Left || !is_active_and_enabled() || !is_interactable()) return;
    down_fired_ = true;
    on_pointer_down_event.invoke();
}

void Button::on_pointer_up(const PointerEventData& event) {
    Selectable::on_pointer_up(event);
    // Interactability is not tested again, so a button made non-interactable during a press still
    // reports its end. Without the flag, a release could arrive with no down event before it.
    if (event.button != PointerButton::Left || !down_fired_) return;
    down_fired_ = false;
    on_pointer_up_event.invoke();
}

void Button::on_pointer_click(const PointerEventData& event) {
    if (event.button != PointerButton::Left) return;
    press();
}

void Button::on_submit() { press(); }

void Button::press() {
    if (!is_active_and_enabled() || !is_interactable()) return;
    on_click.invoke();
}

}  // namespace afus
