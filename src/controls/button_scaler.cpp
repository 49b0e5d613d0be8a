/*
 * Grows a button toward its pressed scale when a pointer enters it and lets it shrink back when
 * the pointer lifts or leaves, or when the button is disabled. The pointer handlers just set a
 * target scale; the per-frame update does the moving. Entering also claims the shared manager,
 * which switches the other scaled buttons off, and letting go hands the claim back and switches
 * them on. Without a manager in the scene, a touch is ignored.
 */
#include "controls/button_scaler.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ButtonScaler)
AFUS_DEFINE_COMPONENT(ButtonScalerManager)

Ref<ButtonScalerManager> ButtonScalerManager::Instance;

void ButtonScaler::describe(Describe<ButtonScaler>& d) {
    AFUS_FIELD(d, pressedScale);
    AFUS_FIELD(d, scaleSpeed);
    AFUS_FIELD(d, hoverSound);
    AFUS_FIELD(d, clickSound);
    AFUS_FIELD(d, originalScale);
    AFUS_FIELD(d, targetScale);
    AFUS_FIELD(d, isHovered);
    AFUS_FIELD(d, button);
    AFUS_FIELD(d, audioSource);
    d.method("ResetScale", &ButtonScaler::ResetScale);
    d.method("SetInteractable", &ButtonScaler::SetInteractable);
}

void ButtonScaler::start() {
    originalScale = targetScale = object().transform().local_scale();
    button = object().get_component<Button>();
    AudioSource* source = object().get_component<AudioSource>();
    if (!source) source = &object().add_component<AudioSource>();
    audioSource = source;
}

void ButtonScaler::update() {
    // The step is a fraction of the remaining distance, so the scale slows as it nears the target:
    // at scaleSpeed 10 a 0.02 s frame covers 0.2 of it. The clamp makes a frame of 0.1 s or longer
    // land on the target instead of passing it.
    float t = std::clamp(world().time().delta_time * scaleSpeed, 0.0f, 1.0f);
    object().transform().set_local_scale(lerp(object().transform().local_scale(), targetScale, t));
}

void ButtonScaler::on_disable() {
    if (isHovered) release();
}

void ButtonScaler::on_pointer_enter(const PointerEventData&) {
    ButtonScalerManager* manager = ButtonScalerManager::Instance.get();
    if (!manager || manager->IsAnyButtonPressed()) return;
    manager->SetActiveButton(*this);
    targetScale = pressedScale;
    isHovered = true;
    if (AudioSource* source = audioSource.get(); source && !hoverSound.empty()) source->play_one_shot(hoverSound);
}

void ButtonScaler::on_pointer_up(const PointerEventData&) {
    // An exit has already cleared the flag, so lifting the finger off the button plays no click
    // sound.
    if (!isHovered) return;
    release();
    if (AudioSource* source = audioSource.get(); source && !clickSound.empty()) source->play_one_shot(clickSound);
}

void ButtonScaler::on_pointer_exit(const PointerEventData&) {
    if (isHovered) release();
}

void ButtonScaler::release() {
    isHovered = false;
    targetScale = originalScale;
    if (ButtonScalerManager* manager = ButtonScalerManager::Instance.get()) manager->ClearActiveButton(*this);
}

void ButtonScaler::ResetScale() {
    isHovered = false;
    targetScale = originalScale;
}

void ButtonScaler::SetInteractable(bool value) {
    if (Button* b = button.get()) b->set_interactable(value);
}

void ButtonScalerManager::describe(Describe<ButtonScalerManager>& d) {
    AFUS_FIELD(d, currentButton);
}

void ButtonScalerManager::awake() { register_unique_instance(Instance, *this); }

void ButtonScalerManager::SetActiveButton(ButtonScaler& newButton) {
    currentButton = &newButton;
    set_all_interactable(&newButton, false);
}

void ButtonScalerManager::ClearActiveButton(ButtonScaler& button) {
    // Only the current holder may unlock the rest; a late call from another button changes
    // nothing.
    if (currentButton.get() != &button) return;
    currentButton = nullptr;
    set_all_interactable(nullptr, true);
}

void ButtonScalerManager::set_all_interactable(const ButtonScaler* except, bool value) {
    std::vector<ButtonScaler*> all;
    world().find_all_of_type(all);
    for (ButtonScaler* s : all)
        if (s != except) s->SetInteractable(value);
}

}  // namespace afus
