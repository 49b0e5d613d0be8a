// Extra gravity for rigid bodies: three small components that act in the
// physics step on the body of their own object.
#pragma once

#include "platform/core/component.h"
#include "platform/physics/rigid_body.h"

namespace afus {

// ---------------------------------------------------------------- AirGravityXOnly
// In the air: a sideways pull along x that grows to maxAirGravityX, plus an
// extra downward force. On the ground the sideways pull is dropped.
// maxAirGravityX may be negative (RotationWatcher writes it): the pull then
// takes that value at the next airborne step.
class AirGravityXOnly : public Component {
    AFUS_COMPONENT(AirGravityXOnly, Component)
    static void describe(Describe<AirGravityXOnly>& d);

    float airGravityX = 0;               // newtons along x, current
    float airGravityXIncreaseRate = 10;  // newtons per second of air time
    float maxAirGravityX = 20;           // newtons
    float extraGravityY = 10;            // newtons downwards while airborne
    float groundCheckDistance = 0.1f;    // metres below the body's position (plus 0.01)
    bool isGrounded = false;             // output, each physics step

    void start() override;
    void fixed_update() override;

private:
    Ref<RigidBody> rb_;
};

// ---------------------------------------------------------------- FasterFall
// Replaces the body's gravity by a stronger one.
class FasterFall : public Component {
    AFUS_COMPONENT(FasterFall, Component)
    static void describe(Describe<FasterFall>& d);

    float extraGravity = -91;  // m/s^2 along y

    void start() override;     // turns the body's own gravity off
    void fixed_update() override;

private:
    Ref<RigidBody> rb_;
};

// ---------------------------------------------------------------- StableFall
// Gravity on, smooth drawing and swept collision, and gravity scaled by
// gravityMultiplier (nothing extra at 1).
class StableFall : public Component {
    AFUS_COMPONENT(StableFall, Component)
    static void describe(Describe<StableFall>& d);

    float gravityMultiplier = 1;

    void start() override;
    void fixed_update() override;

private:
    Ref<RigidBody> rb_;
};

}  // namespace afus
