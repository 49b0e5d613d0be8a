// RotatingFan: a blade swinging about the world z axis between startAngle -
// rotationRange and startAngle + rotationRange at rotationSpeed.
//
// RotatingFan, in order:
//   settings  rotationRange (90 degrees), rotationSpeed (90 degrees/s)
//   state     startAngle, targetAngle (degrees), rotatingForward (true)
//   phases    start, update
//
// Each frame the blade heads for targetAngle the short way round (exactly
// half a turn counts as forward), and its world rotation becomes (0, 0, z):
// a tilt about x or y is dropped in the first frame. With the default range
// of 90 the two targets lie half a turn apart, so the blade never swings
// back but keeps turning forward, its target switching every 180 degrees.
#pragma once

#include "platform/core/component.h"

namespace afus {

class RotatingFan : public Component {
    AFUS_COMPONENT(RotatingFan, Component)
    static void describe(Describe<RotatingFan>& d);

    // ---- settings
    float rotationRange = 90.0f;  // degrees each side of the start
    float rotationSpeed = 90.0f;  // degrees per second

    // ---- state
    float startAngle = 0.0f;   // world Euler z on start
    float targetAngle = 0.0f;  // may lie outside 0..360
    bool rotatingForward = true;

    // ---- phases
    void start() override;
    void update() override;
};

}  // namespace afus
