// PlatformShaker: a platform that trembles in a small circle about its
// placed position, on the global clock, and trembles harder for a moment
// after each landing: `boostShakeAmount` fading linearly back to
// `baseShakeAmount` over `boostDuration`. The player on it follows its
// trembling.
//
// PlatformShaker, in order:
//   settings     baseShakeAmount 0.05 m, boostShakeAmount 0.2 m,
//                shakeSpeed 10 rad/s, boostDuration 2 s
//   state        originalPosition (local, on start), currentShakeAmount,
//                boostTimer, boosting, lastPosition (world), playerOnPlatform
//   phases       start, update, trigger enter and exit
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

class PlatformShaker : public Component {
    AFUS_COMPONENT(PlatformShaker, Component)
    static void describe(Describe<PlatformShaker>& d);

    // ---- settings
    float baseShakeAmount = 0.05f;
    float boostShakeAmount = 0.2f;
    float shakeSpeed = 10.0f;
    float boostDuration = 2.0f;

    // ---- state
    Vec3 originalPosition;
    float currentShakeAmount = 0;
    float boostTimer = 0;
    bool boosting = false;
    Vec3 lastPosition;
    ObjectRef playerOnPlatform;

    void start() override;
    void update() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

}  // namespace afus
