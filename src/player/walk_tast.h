// WalkTast: steers the character capsule during the standing jump.
//
// PlayerMovement enables it exactly in the late frames whose state is
// "Edelsoti", so it acts from the frame after the jump starts. The speeds
// and the grace period have no code default: every scene sets them.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/physics/character_capsule.h"

namespace afus {

class WalkTast : public Component {
    AFUS_COMPONENT(WalkTast, Component)
    static void describe(Describe<WalkTast>& d);

    // ---- settings
    float maximumSpeed = 0;           // metres per second at full input
    float rotationSpeed = 0;          // degrees per second of turn towards the input
    float jumpSpeed = 0;              // metres per second upwards when the jump button lands in the grace period
    float jumpButtonGracePeriod = 0;  // seconds a ground contact or a jump press stays usable
    Ref<CharacterCapsule> characterController;  // own capsule, looked up on start when empty

    // ---- state
    float ySpeed = 0;                 // metres per second, vertical
    float originalStepOffset = 0;     // the capsule's step offset on start
    // Seconds of game time since play began; empty until first set. Kept
    // while the component is disabled. Runtime state only: not scene fields.
    std::optional<float> lastGroundedTime;
    std::optional<float> jumpButtonPressedTime;

    // ---- phases
    void start() override;
    void update() override;
};

}  // namespace afus
