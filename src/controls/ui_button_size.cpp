/*
 * Scales buttons by a factor kept in the preferences. The manager ties that factor to a slider and
 * rescales its samples on every change, while the applier uses it once, on start.
 */
#include "controls/ui_button_size.h"

#include <algorithm>

#include "platform/core/reflect.h"
#include "progress/keys/progress_keys.h"

namespace afus {

AFUS_DEFINE_COMPONENT(UIButtonSizeManager)
AFUS_DEFINE_COMPONENT(UIButtonSizeApplier)

namespace {

float stored_button_size() {
    return prefs().get_float(progress_keys::button_size, progress_keys::button_size_default);
}

}  // namespace

void UIButtonSizeManager::describe(Describe<UIButtonSizeManager>& d) {
    AFUS_FIELD(d, sizeSlider);
    AFUS_FIELD(d, buttonsToResize);
    d.method("OnSizeChanged", &UIButtonSizeManager::OnSizeChanged);
}

void UIButtonSizeManager::start() {
    // Bases are recorded before the first apply() overwrites the sizes; a 120 by 80 rectangle gets
    // base 80.
    for (const Ref<UiRect>& r : buttonsToResize)
        if (UiRect* rect = r.get()) baseSizes.emplace_back(r, std::min(rect->size.x, rect->size.y));
    float scale = stored_button_size();
    Slider* slider = sizeSlider.get();
    // Set before listening, so showing the stored value does not store it again.
    if (slider) slider->set_value(scale);
    // The slider has no listener from here yet, so the buttons are sized directly, which also
    // covers a missing slider.
    apply(scale);
    if (slider)
        listener_ = slider->on_value_changed.add_listener([this](const Value& v) { OnSizeChanged(v.as_float()); });
}

void UIButtonSizeManager::on_destroy() {
    // The listener captures this, so it has to be removed before the component goes away.
    if (Slider* slider = sizeSlider.get(); slider && listener_) slider->on_value_changed.remove_listener(listener_);
    listener_ = 0;
}

// Scaling starts from the base, so changes do not compound: base 80 gives 120 at 1.5, then 40 at
// 0.5.
void UIButtonSizeManager::apply(float scale) {
    for (auto& [ref, base] : baseSizes)
        if (UiRect* rect = ref.get()) rect->size = {base * scale, base * scale};
}

void UIButtonSizeManager::OnSizeChanged(float newSize) {
    apply(newSize);
    prefs().set_float(progress_keys::button_size, newSize);
}

void UIButtonSizeApplier::describe(Describe<UIButtonSizeApplier>& d) { AFUS_FIELD(d, buttonsToResize); }

void UIButtonSizeApplier::start() {
    float scale = stored_button_size();
    for (const Ref<UiRect>& r : buttonsToResize) {
        UiRect* rect = r.get();
        if (!rect) continue;
        baseSizes.emplace_back(r, OriginalSize{rect->size.x, rect->size.y});
        // Both sides take the same factor: 120 by 80 at 1.5 becomes 180 by 120.
        rect->size = {rect->size.x * scale, rect->size.y * scale};
    }
}

}  // namespace afus
