// LimitZRotation: rights a rigid body that has rolled too far about z.
//
// Hysteresis: correction starts once the roll exceeds maxZRotation and runs
// until it is back within cancelCorrectionAngle, so a body resting at a roll
// between the two is left alone. Works in the physics step.
#pragma once

#include "platform/core/component.h"
#include "platform/physics/rigid_body.h"

namespace afus {

class LimitZRotation : public Component {
    AFUS_COMPONENT(LimitZRotation, Component)
    static void describe(Describe<LimitZRotation>& d);

    // ---- settings
    float maxZRotation = 45;           // degrees of roll that start the correction
    float cancelCorrectionAngle = 20;  // degrees of roll at which it stops
    float returnSpeed = 5;             // fraction of the roll removed per second
    Ref<RigidBody> rb;                 // own body, looked up on start when empty

    // ---- state
    bool isCorrecting = false;

    // ---- phases
    void start() override;
    void fixed_update() override;

    // ---- queries
    // Degrees in [0, 360) to (-180, 180]: above 180 loses 360.
    static float GetZAngle(float rawZ) { return rawZ > 180.0f ? rawZ - 360.0f : rawZ; }
};

}  // namespace afus
