// LinccPOOSS: a block that the player, jumping against it, shoves along x
// together with himself. The jump probe sends `LINCE` every frame its ray
// hits the block; the block moves only inside its stretch of the level
// (X strictly between 179.9 and 196.23), and once it has passed X 179.2 it
// switches on the box collider of `colliderpp`.
//
// LinccPOOSS, in order:
//   settings     player, SPEED (m/s, 0), colliderpp
//   phases       late_update (the collider switch)
//   messages     LINCE
#pragma once

#include "platform/core/component.h"

namespace afus {

class LinccPOOSS : public Component {
    AFUS_COMPONENT(LinccPOOSS, Component)
    static void describe(Describe<LinccPOOSS>& d);

    // Fixed world X of the stretch where the block is pushed.
    static constexpr float kPushFromX = 179.9f;
    static constexpr float kPushToX = 196.23f;
    static constexpr float kColliderFromX = 179.2f;

    // ---- settings
    ObjectRef player;
    float SPEED = 0;
    ObjectRef colliderpp;

    // ---- phases
    void late_update() override;

    // ---- messages
    void LINCE();
};

}  // namespace afus
