// Button feedback: a touched on-screen button grows and sounds, and while one
// is held every other scaled button stops answering, so a thumb sliding over
// the pad cannot press two at once.
//
// ButtonScaler, in order:
//   settings   pressedScale, scaleSpeed, hoverSound, clickSound
//   state      originalScale, targetScale, isHovered, button, audioSource
//   phases     start, update (eases the scale)
//   handlers   pointer enter, pointer up, pointer exit
//   entry      ResetScale, SetInteractable
// ButtonScalerManager: class-wide Instance (the first of a scene survives),
//   currentButton; SetActiveButton, ClearActiveButton, IsAnyButtonPressed.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_event.h"

namespace afus {

class ButtonScaler : public Component,
                     public PointerEnterHandler,
                     public PointerUpHandler,
                     public PointerExitHandler {
    AFUS_COMPONENT(ButtonScaler, Component)
    static void describe(Describe<ButtonScaler>& d);

    // ---- settings
    Vec3 pressedScale{1.2f, 1.2f, 1.2f};  // local scale while touched
    float scaleSpeed = 10;                // blend rate, per second
    AssetRef hoverSound;                  // once on touch; empty: none
    AssetRef clickSound;                  // once on release over the button; empty: none

    // ---- state
    Vec3 originalScale = Vec3::one();  // the local scale at start
    Vec3 targetScale = Vec3::one();
    bool isHovered = false;
    Ref<Button> button;            // own, found on start
    Ref<AudioSource> audioSource;  // own, found or added on start

    // ---- phases
    void start() override;
    void update() override;
    // A button hidden or switched off while held never hears its release;
    // letting go here keeps it from locking every other button.
    void on_disable() override;

    // ---- handlers
    void on_pointer_enter(const PointerEventData& event) override;
    void on_pointer_up(const PointerEventData& event) override;
    void on_pointer_exit(const PointerEventData& event) override;

    // ---- entry points
    void ResetScale();
    void SetInteractable(bool value);

private:
    void release();
};

class ButtonScalerManager : public Component {
    AFUS_COMPONENT(ButtonScalerManager, Component)
    static void describe(Describe<ButtonScalerManager>& d);

    static Ref<ButtonScalerManager> Instance;  // empty once its object is gone

    Ref<ButtonScaler> currentButton;  // the button held now, or empty

    void awake() override;

    void SetActiveButton(ButtonScaler& newButton);
    void ClearActiveButton(ButtonScaler& button);
    bool IsAnyButtonPressed() const { return currentButton.get() != nullptr; }

private:
    void set_all_interactable(const ButtonScaler* except, bool value);
};

}  // namespace afus
