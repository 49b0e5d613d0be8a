// RaycastJump: a ray ahead of the player, each frame. A "DeathZone" ahead
// reloads the level at once (no death animation); whatever it hits gets the
// upward message LINCE, which the link platforms answer.
//
// Placed on an object of the player's hierarchy, pointing the way the player
// faces. It removes its own object once the player enters "agheliAmathe".
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

class RaycastJump : public Component {
    AFUS_COMPONENT(RaycastJump, Component)
    static void describe(Describe<RaycastJump>& d);

    // ---- settings
    Ref<Animator> player;   // the player animator
    float dastons = 0;      // metres of ray along the object's forward axis
    LayerMask layermask;    // what the ray sees

    // ---- state
    bool soti = false;      // a hit was seen since the player last stood in "Blend Tree"

    void update() override;
};

}  // namespace afus
