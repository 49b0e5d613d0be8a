// ChoWiNSTICHANSS: an ad zone. A trigger volume that asks the level's
// InterstitialAdManager `TT` for an ad each time a collider tagged "Player"
// enters it (every entry; the manager decides whether one is ready).
#pragma once

#include "ads/interstitial_ad_manager.h"
#include "platform/core/component.h"

namespace afus {

class ChoWiNSTICHANSS : public Component {
    AFUS_COMPONENT(ChoWiNSTICHANSS, Component)
    static void describe(Describe<ChoWiNSTICHANSS>& d);

    // ---- settings
    Ref<InterstitialAdManager> TT;  // empty: the zone does nothing

    // ---- events
    void on_trigger_enter(Collider& other) override;
};

}  // namespace afus
