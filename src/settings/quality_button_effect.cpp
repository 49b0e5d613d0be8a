/*
 * Grows a button while it is pressed and shrinks it back on release, with a sound for each. The
 * pointer handlers only choose targetScale, and update moves the real scale toward it. Before a
 * press starts, the button checks the scene's QualityButtonEffectManager through Instance and
 * claims it; release gives the claim back. A button therefore needs a living manager to react to
 * presses at all.
 */
#include "settings/quality_button_effect.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"

namespace afus {

// ---------------------------------------------------------------- QualityButtonEffect

AFUS_DEFINE_COMPONENT(QualityButtonEffect)

void QualityButtonEffect::describe(Describe<QualityButtonEffect>& d) {
    AFUS_FIELD(d, pressedScale);
    AFUS_FIELD(d, scaleSpeed);
    AFUS_FIELD(d, hoverSound);
    AFUS_FIELD(d, clickSound);
    AFUS_FIELD(d, originalScale);
    AFUS_FIELD(d, targetScale);
    AFUS_FIELD(d, isHovered);
    AFUS_FIELD(d, button);
    AFUS_FIELD(d, audioSource);
    d.method("ResetScale", &QualityButtonEffect::ResetScale)
        .method("SetInteractable", &QualityButtonEffect::SetInteractable);
}

void QualityButtonEffect::start() {
    // Taken once, before any press: this is the size each release returns to. targetScale must
    // start equal to it, because update blends toward targetScale from the first frame on.
    originalScale = transform().local_scale();
    targetScale = originalScale;
    button = object().get_component<Button>();
    AudioSource* source = object().get_component<AudioSource>();
    if (!source) {
        source = &object().add_component<AudioSource>();
        source->play_on_start = false;
    }
    audioSource = source;
}

void QualityButtonEffect::update() {
    // At scaleSpeed 10 a frame of 0.02 seconds gives t = 0.2, so a scale of 1 heading for 1.2
    // becomes 1.04, then 1.072. The clamp makes a frame longer than 0.1 seconds land on the target
    // instead of beyond it.
    const float t = std::clamp(scaleSpeed * world().time().unscaled_delta_time, 0.0f, 1.0f);
    const Vec3 now = transform().local_scale();
    transform().set_local_scale(now + (targetScale - now) * t);
}

void QualityButtonEffect::on_disable() {
    if (isHovered) release(false);
}

bool QualityButtonEffect::can_press() const {
    const Button* b = button.get();
    return b && b->is_interactable();
}

void QualityButtonEffect::on_pointer_enter(const PointerEventData&) {
    QualityButtonEffectManager* manager = QualityButtonEffectManager::Instance.get();
    if (!can_press() || !manager) return;
    if (manager->IsAnyButtonPressed) return;
    manager->activeButton = this;
    manager->IsAnyButtonPressed = true;
    isHovered = true;
    targetScale = pressedScale;
    if (AudioSource* source = audioSource.get(); source && !hoverSound.empty()) source->play_one_shot(hoverSound);
}

// Pointer-up comes with the click sound, leaving the button without it. An exit that follows an up
// finds isHovered already false and does nothing.
void QualityButtonEffect::on_pointer_up(const PointerEventData&) { release(true); }

void QualityButtonEffect::on_pointer_exit(const PointerEventData&) { release(false); }

void QualityButtonEffect::release(bool with_sound) {
    // Hidden buttons are released whatever their flag says (on_disable).
    if (!isHovered || (is_active_and_enabled() && !can_press())) return;
    targetScale = originalScale;
    isHovered = false;
    if (QualityButtonEffectManager* manager = QualityButtonEffectManager::Instance.get())
        manager->ClearActiveButton(this);
    if (!with_sound) return;
    if (AudioSource* source = audioSource.get(); source && !clickSound.empty()) source->play_one_shot(clickSound);
}

void QualityButtonEffect::ResetScale() {
    targetScale = originalScale;
    isHovered = false;
}

void QualityButtonEffect::SetInteractable(bool value) {
    if (Button* b = button.get()) b->set_interactable(value);
}

// ---------------------------------------------------------------- QualityButtonEffectManager

AFUS_DEFINE_COMPONENT(QualityButtonEffectManager)

Ref<QualityButtonEffectManager> QualityButtonEffectManager::Instance;

void QualityButtonEffectManager::describe(Describe<QualityButtonEffectManager>& d) {
    AFUS_FIELD(d, IsAnyButtonPressed);
    AFUS_FIELD(d, activeButton);
    d.method("SetActiveButton", &QualityButtonEffectManager::set_active_button_object);
}

void QualityButtonEffectManager::awake() { register_unique_instance(Instance, *this); }

void QualityButtonEffectManager::SetActiveButton(QualityButtonEffect* button) { activeButton = button; }

void QualityButtonEffectManager::ClearActiveButton(QualityButtonEffect* button) {
    // A release from a button that does not hold the record must not unlock the one that does, so
    // the button is compared before anything is cleared.
    if (!button || activeButton.get() != button) return;
    activeButton = nullptr;
    IsAnyButtonPressed = false;
}

void QualityButtonEffectManager::set_active_button_object(Object* button_object) {
    SetActiveButton(button_object ? button_object->get_component<QualityButtonEffect>() : nullptr);
}

}  // namespace afus
