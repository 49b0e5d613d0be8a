#include "controls/button_hold_detector.h"

#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ButtonHoldDetector)

void ButtonHoldDetector::describe(Describe<ButtonHoldDetector>& d) {
    AFUS_FIELD(d, isHolding);
    AFUS_FIELD(d, pp);
}

// A button hidden or switched off mid-press never hears its pointer-up, so
// the flag must not outlive it.
void ButtonHoldDetector::on_enable() { isHolding = false; }

void ButtonHoldDetector::on_disable() { isHolding = false; }

void ButtonHoldDetector::on_pointer_down(const PointerEventData&) {
    const Animator* player = pp.get();
    if (!player) return;
    if (player->is_in_state(contract::state::dhagar) || player->is_in_state(contract::state::BlendTree))
        isHolding = true;
}

void ButtonHoldDetector::on_pointer_up(const PointerEventData&) { isHolding = false; }

}  // namespace afus
