// NnDhagar: blocks pulling. While the player pushes or pulls ("dhagar") with
// something in front and the stick points away from the way it faces, it
// raises tochhhi, which the push-and-drag objects read, and holds the
// animator's "X" at 0.
//
// NnDhagar, in order:
//   settings     dastons, layermask, player, Ss
//   state        tochhhi
//   phases       update
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "player/player_movement.h"

namespace afus {

class NnDhagar : public Component {
    AFUS_COMPONENT(NnDhagar, Component)
    static void describe(Describe<NnDhagar>& d);

    // ---- settings
    float dastons = 0;        // metres of ray along the object's forward axis
    LayerMask layermask;      // what the ray sees
    Ref<Animator> player;     // the player animator
    Ref<PlayerMovement> Ss;   // whose facing-right flag rr gives the facing

    // ---- state
    // Pulling is blocked. Raised by a hit with the stick against the facing
    // in "dhagar"; cleared only by a frame whose ray hits nothing.
    bool tochhhi = false;

    // ---- phases
    void update() override;
};

}  // namespace afus
