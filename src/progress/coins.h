// coins: a plain coin that is never stored. Picked up, it hides and has its
// sound hub play the coin sound.
//
// coins, in order:
//   settings  coinss (not used), cc (the hub that plays the sound)
//   events    trigger enter (colliders tagged "Player" only)
#pragma once

#include "platform/core/component.h"
#include "progress/sound_hubs.h"

namespace afus {

class coins : public Component {
    AFUS_COMPONENT(coins, Component)
    static void describe(Describe<coins>& d);

    // ---- settings
    ObjectRef coinss;     // kept for the scenes that set it; nothing reads it
    Ref<SonCoinsSc> cc;   // empty: the coin hides silently

    // ---- events
    void on_trigger_enter(Collider& other) override;
};

}  // namespace afus
