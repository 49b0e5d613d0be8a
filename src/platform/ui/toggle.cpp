#include "platform/ui/toggle.h"

namespace afus {

AFUS_DEFINE_COMPONENT(Toggle)

void Toggle::describe(Describe<Toggle>& d) {
    d.field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::update() {
    Selectable::update();
    refresh_graphic();
}

void Toggle::refresh_graphic() {
    if (UiGraphic* g = graphic.get()) g->tint.a = isOn ? 1.0f : 0.0f;
}

void Toggle::on_pointer_click(const PointerEventData& event) {
    if (event.button != PointerButton::Left) return;
    if (!is_active_and_enabled() || !is_interactable()) return;
    set_is_on(!isOn);
}

void Toggle::on_submit() {
    if (!is_active_and_enabled() || !is_interactable()) return;
    set_is_on(!isOn);
}

void Toggle::set_is_on(bool value) {
    if (value == isOn) return;
    isOn = value;
    refresh_graphic();
    onValueChanged.invoke(Value::boolean(isOn));
}

void Toggle::set_is_on_without_notify(bool value) {
    isOn = value;
    refresh_graphic();
}

}  // namespace afus
