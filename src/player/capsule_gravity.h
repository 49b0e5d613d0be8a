// Gravity for bodies that are not simulated: two for objects moved by a
// character capsule, one for a bare transform.
#pragma once

#include "platform/core/component.h"
#include "platform/physics/character_capsule.h"

namespace afus {

// ---------------------------------------------------------------- GravityController
// Falls under gravity x fallMultiplier down to terminalVelocity; on the
// ground holds a light -2 m/s press. Each frame.
class GravityController : public Component {
    AFUS_COMPONENT(GravityController, Component)
    static void describe(Describe<GravityController>& d);

    float verticalVelocity = 0;   // m/s
    float gravity = -9.81f;       // m/s^2
    float fallMultiplier = 1;
    float terminalVelocity = -50; // m/s, the fastest fall

    void start() override;
    void update() override;

private:
    Ref<CharacterCapsule> cc_;
};

// ---------------------------------------------------------------- GravityObjct
// Grounded by a sphere overlap at the object's position; each frame after
// animation.
class GravityObjct : public Component {
    AFUS_COMPONENT(GravityObjct, Component)
    static void describe(Describe<GravityObjct>& d);

    Vec3 velocity;                     // m/s; only y changes here
    float gravity = -9.81f;            // m/s^2
    float groundCheckDistance = 0.2f;  // metres: radius of the ground sphere
    LayerMask groundMask;              // what counts as ground
    bool isGrounded = false;           // output

    void start() override;
    void late_update() override;

private:
    Ref<CharacterCapsule> cc_;
    std::vector<Collider*> overlaps_;  // scratch
};

// ---------------------------------------------------------------- GravityHandler
// Falls to y = 0 and stays there; no collision. Each frame.
class GravityHandler : public Component {
    AFUS_COMPONENT(GravityHandler, Component)
    static void describe(Describe<GravityHandler>& d);

    float verticalVelocity = 0;  // m/s
    float gravity = -9.81f;      // m/s^2

    void update() override;
};

}  // namespace afus
