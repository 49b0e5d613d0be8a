// linnnncccc: the linking probe. Each frame after animation, a hit on an
// object tagged "9ajmor" sends it the upward message sotiLinc, which makes
// the linking receivers (kajmooourr, linckPositionnnn) carry the player.
//
// linnnncccc, in order:
//   settings     dastons, layermask
//   phases       late_update
//   log          "Hit Something" on every linking hit
#pragma once

#include "platform/core/component.h"

namespace afus {

class linnnncccc : public Component {
    AFUS_COMPONENT(linnnncccc, Component)
    static void describe(Describe<linnnncccc>& d);

    // ---- settings
    float dastons = 0;    // metres of ray along the object's forward axis
    LayerMask layermask;  // what the ray sees

    // ---- phases
    void late_update() override;
};

}  // namespace afus
