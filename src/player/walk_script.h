// WalkScript: pushes a rigid body with the smoothed device axes and spins it
// about its own y while an arrow key is held.
//
// Both arrow keys spin it the same way. Reads the device axes, never the
// on-screen joystick.
#pragma once

#include "platform/core/component.h"
#include "platform/physics/rigid_body.h"

namespace afus {

class WalkScript : public Component {
    AFUS_COMPONENT(WalkScript, Component)
    static void describe(Describe<WalkScript>& d);

    float speed = 5;          // newtons per unit of axis
    float rotationSpeed = 5;  // degrees per second while Left or Right is held
    Ref<RigidBody> rb;        // own body, looked up on start when empty

    void start() override;
    void update() override;
};

}  // namespace afus
