// RectangularWobblePlatform: a see-saw on a hinge, set up once on start and
// then left to the physics engine: a 10 kg body held to the world at its
// centre, free only to turn about Z within `angleLimit` degrees, with a
// spring that pulls it back past the limit.
//
// RectangularWobblePlatform, in order:
//   settings     pivotCenter (optional: the platform is moved there),
//                springForce 100, damping 5, angleLimit 15 degrees
//   phases       start (the body and joint; it gives its object a
//                RigidBody and a ConfigurableJoint when it has none)
#pragma once

#include "platform/core/component.h"

namespace afus {

class RectangularWobblePlatform : public Component {
    AFUS_COMPONENT(RectangularWobblePlatform, Component)
    static void describe(Describe<RectangularWobblePlatform>& d);

    ObjectRef pivotCenter;
    float springForce = 100.0f;
    float damping = 5.0f;
    float angleLimit = 15.0f;

    void start() override;
};

}  // namespace afus
