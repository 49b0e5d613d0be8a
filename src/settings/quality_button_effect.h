// The quality menu's buttons: a press grows the button and plays a sound, the
// release shrinks it back and plays another. The scene's manager lets only
// one button be pressed at a time, so two fingers cannot hold two levels.
//
// Index: QualityButtonEffect, QualityButtonEffectManager.
#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/pointer_event.h"

namespace afus {

class Button;

// ---------------------------------------------------------------- QualityButtonEffect
// QualityButtonEffect, in order:
//   settings     pressedScale, scaleSpeed, hoverSound, clickSound
//   state        originalScale, targetScale, isHovered, button, audioSource
//   phases       start (takes the button and a sound source, adding one),
//                update (scale blend), on_disable (a hidden press is released)
//   handlers     pointer enters (press), pointer released, pointer leaves
//   entry points ResetScale, SetInteractable
class QualityButtonEffect : public Component,
                            public PointerEnterHandler,
                            public PointerUpHandler,
                            public PointerExitHandler {
    AFUS_COMPONENT(QualityButtonEffect, Component)
    static void describe(Describe<QualityButtonEffect>& d);

    // ---- settings
    Vec3 pressedScale{1.2f, 1.2f, 1.2f};  // local scale while pressed
    float scaleSpeed = 10.0f;             // blend rate per second of real time
    AssetRef hoverSound;                  // on press; empty: silent
    AssetRef clickSound;                  // on release; empty: silent

    // ---- state
    Vec3 originalScale;  // the local scale at start
    Vec3 targetScale;    // the scale being approached
    bool isHovered = false;  // this button is the pressed one
    Ref<Button> button;
    Ref<AudioSource> audioSource;

    // ---- phases
    void start() override;
    // Real frame time: the menu also opens from the pause panel, at time scale 0.
    void update() override;
    // A button hidden while pressed never hears its release; without this the
    // manager would keep every other button locked until the scene reloads.
    void on_disable() override;

    // ---- handlers
    void on_pointer_enter(const PointerEventData& event) override;
    void on_pointer_up(const PointerEventData& event) override;
    void on_pointer_exit(const PointerEventData& event) override;

    // ---- entry points
    void ResetScale();
    void SetInteractable(bool value);

private:
    bool can_press() const;
    void release(bool with_sound);
};

// ---------------------------------------------------------------- QualityButtonEffectManager
// One per menu scene: registers itself in Instance on creation; a second one
// destroys its own object. Instance counts as empty once its object is gone,
// so the next scene's manager takes the slot.
class QualityButtonEffectManager : public Component {
    AFUS_COMPONENT(QualityButtonEffectManager, Component)
    static void describe(Describe<QualityButtonEffectManager>& d);

    static Ref<QualityButtonEffectManager> Instance;

    // ---- state
    bool IsAnyButtonPressed = false;
    Ref<QualityButtonEffect> activeButton;  // may be empty

    // ---- phases
    void awake() override;

    // ---- entry points
    void SetActiveButton(QualityButtonEffect* button);
    // Clears the record (and the pressed flag) only when `button` holds it.
    void ClearActiveButton(QualityButtonEffect* button);

private:
    // Scene bindings name an object: its QualityButtonEffect.
    void set_active_button_object(Object* button_object);
};

}  // namespace afus
