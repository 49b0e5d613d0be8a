// RotatePlayerOnEnter: turns the player by a fixed angle about world up when
// it enters a turn zone (a trigger volume tagged `triggerTag`).
//
// The turn is a blend over frames, not a snap: each frame moves the rotation
// towards the target by frame time x rotationSpeed, and the last degree is
// snapped. A new entry replaces the target.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace afus {

class RotatePlayerOnEnter : public Component {
    AFUS_COMPONENT(RotatePlayerOnEnter, Component)
    static void describe(Describe<RotatePlayerOnEnter>& d);

    // ---- settings
    std::string triggerTag = "TurnZone";  // tag of the zones that turn the player
    float rotationAngle = 180;            // degrees added to the yaw on entry
    float rotationSpeed = 5;              // blend factor per second

    // ---- state
    bool shouldRotate = false;
    Quat targetRotation;                  // world rotation: yaw only

    // ---- phases and events
    void update() override;
    void on_trigger_enter(Collider& other) override;
};

}  // namespace afus
