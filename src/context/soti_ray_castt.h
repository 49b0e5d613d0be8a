// sotiRayCastt: lets boxes catch a jumping player. Each physics step, a hit
// in a running jump, or in a standing jump taken from plain ground (its
// surface probe's tochi), sends the hit object the upward message SoTiBox.
//
// sotiRayCastt, in order:
//   settings     dastons, layermask, player, ooo
//   phases       fixed_update
#pragma once

#include "context/touche_soll.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

class sotiRayCastt : public Component {
    AFUS_COMPONENT(sotiRayCastt, Component)
    static void describe(Describe<sotiRayCastt>& d);

    // ---- settings
    float dastons = 0;      // metres of ray along the object's forward axis
    LayerMask layermask;    // what the ray sees
    Ref<Animator> player;   // the player animator; empty: nothing is sent
    Ref<tOUCHEsOLL> ooo;    // the surface probe; empty: standing jumps are never caught

    // ---- phases
    void fixed_update() override;
};

}  // namespace afus
