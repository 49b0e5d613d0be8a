// RayCastAche: the reach probe. Each frame after animation it tells the
// animator ("Achhe") whether an object tagged "Ache" is in front, and sends
// that object the upward message Achee.
//
// RayCastAche, in order:
//   settings     dastons, layermask, FF
//   phases       late_update
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

class RayCastAche : public Component {
    AFUS_COMPONENT(RayCastAche, Component)
    static void describe(Describe<RayCastAche>& d);

    // ---- settings
    float dastons = 0;    // metres of ray along the object's forward axis
    LayerMask layermask;  // what the ray sees
    Ref<Animator> FF;     // receives "Achhe"; empty: the message still goes out

    // ---- phases
    void late_update() override;
};

}  // namespace afus
