// tOUCHEsOLL: the surface probe. Each frame it notes whether its ray last
// met plain ground (an untagged object); sotiRayCastt reads that to let a
// standing jump land on a box.
//
// tOUCHEsOLL, in order:
//   settings     dastons, layermask
//   state        tochi
//   phases       update
#pragma once

#include "platform/core/component.h"

namespace afus {

class tOUCHEsOLL : public Component {
    AFUS_COMPONENT(tOUCHEsOLL, Component)
    static void describe(Describe<tOUCHEsOLL>& d);

    // ---- settings
    float dastons = 0;    // metres of ray along the object's forward axis
    LayerMask layermask;  // what the ray sees

    // ---- state
    // Cleared by a frame without a hit, set by a hit on an untagged object;
    // a hit on anything tagged leaves it as it was.
    bool tochi = false;

    // ---- phases
    void update() override;
};

}  // namespace afus
