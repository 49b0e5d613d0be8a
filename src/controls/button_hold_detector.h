// ButtonHoldDetector: the hold button. Pressing it while the player can push
// or pull sets isHolding; letting go clears it. The push-and-drag components
// read isHolding (and clear it when the player leaves their volume).
//
// ButtonHoldDetector, in order:
//   settings   pp
//   state      isHolding
//   phases     on_enable, on_disable (both clear the flag)
//   handlers   pointer down, pointer up
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/ui/pointer_event.h"

namespace afus {

class ButtonHoldDetector : public Component, public PointerDownHandler, public PointerUpHandler {
    AFUS_COMPONENT(ButtonHoldDetector, Component)
    static void describe(Describe<ButtonHoldDetector>& d);

    // ---- settings
    Ref<Animator> pp;  // the player animator; empty: presses are ignored

    // ---- state
    // Set by a press in "dhagar" or "Blend Tree" (a press in any other state,
    // mid-air or mid-attack, is ignored); cleared by any pointer-up, by being
    // enabled or disabled, and by the push-and-drag components.
    bool isHolding = false;

    // ---- phases
    void on_enable() override;
    void on_disable() override;

    // ---- handlers
    void on_pointer_down(const PointerEventData& event) override;
    void on_pointer_up(const PointerEventData& event) override;
};

}  // namespace afus
