// RotatingPlatform: circles `centerPoint` in the XY plane at its start-up
// distance from it, at a fixed Z. The angle starts at 0, so on its first
// frame the platform is right of the centre wherever it was placed.
//
// RotatingPlatform, in order:
//   settings     centerPoint, rotationSpeed 20 degrees/s
//   state        radius (XY distance on start), angle (degrees, from 0),
//                fixedZ (its Z on start)
//   phases       start, update
#pragma once

#include "platform/core/component.h"

namespace afus {

class RotatingPlatform : public Component {
    AFUS_COMPONENT(RotatingPlatform, Component)
    static void describe(Describe<RotatingPlatform>& d);

    // ---- settings
    ObjectRef centerPoint;
    float rotationSpeed = 20.0f;

    // ---- state
    float radius = 0;
    float angle = 0;
    float fixedZ = 0;

    void start() override;
    void update() override;
};

}  // namespace afus
