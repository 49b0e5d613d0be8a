/*
 * Keeps the check mark's tint alpha in step with is_on. update re-applies it whenever it runs, so
 * a direct write to is_on shows without notifying, while clicks and submits go through set_is_on,
 * which notifies.
 */
#include "platform/ui/toggle.h"

namespace afus {

AFUS_DEFINE_COMPONENT(Toggle)

void Toggle::describe(Describe<Toggle>& d) {
    d.field("isOn", &Toggle::is_on)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::on_value_changed)
        .method("SetIsOn", &Toggle::set_is_on);
}

void Toggle::update() {
    Selectable::update();
    refresh_graphic();
}

void Toggle::refresh_graphic() {
    if (UiGraphic* g = graphic.get()) g->tint.a = is_on ? 1.0f : 0.0f;
}

void Toggle::on_pointer_click(const PointerEventData& event) {
    if (event.button != PointerButton::Left) return;
    if (!is_active_and_enabled() || !is_interactable()) return;
    set_is_on(!is_on);
}

void Toggle::on_submit() {
    if (!is_active_and_enabled() || !is_interactable()) return;
    set_is_on(!is_on);
}

void Toggle::set_is_on(bool value) {
    if (value == is_on) return;
    is_on = value;
    // The value and graphic are settled before the event, so a listener that calls set_is_on again
    // compares against the new value.
    refresh_graphic();
    on_value_changed.invoke(Value::boolean(is_on));
}

void Toggle::set_is_on_without_notify(bool value) {
    is_on = value;
    refresh_graphic();
}

}  // namespace afus
