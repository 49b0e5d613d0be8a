/*
 * Sets the platform's local position afresh each frame from the stored centre plus a circular
 * offset, so the shaking does not build up drift. The trigger callbacks only set or clear the
 * rider and restart the boost; update() applies both. start() must run first to capture the
 * centre.
 */
#include "objects/platforms/platform_shaker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(PlatformShaker)

void PlatformShaker::describe(Describe<PlatformShaker>& d) {
    AFUS_FIELD(d, baseShakeAmount);
    AFUS_FIELD(d, boostShakeAmount);
    AFUS_FIELD(d, shakeSpeed);
    AFUS_FIELD(d, boostDuration);
    AFUS_FIELD(d, originalPosition);
    AFUS_FIELD(d, currentShakeAmount);
    AFUS_FIELD(d, boostTimer);
    AFUS_FIELD(d, boosting);
    AFUS_FIELD(d, lastPosition);
    AFUS_FIELD(d, playerOnPlatform);
}

void PlatformShaker::start() {
    originalPosition = transform().local_position();
    lastPosition = transform().position();
    currentShakeAmount = baseShakeAmount;
}

void PlatformShaker::update() {
    if (boosting) {
        boostTimer += world().time().delta_time;
        // A zero duration is over at once rather than 0 / 0.
        const float k = boostDuration > 0 ? std::clamp(1.0f - boostTimer / boostDuration, 0.0f, 1.0f) : 0.0f;
        // Linear blend: 0.5 s into a 2 s boost k is 0.75, giving 0.05 + 0.75 * 0.15 = 0.1625 m
        // with the defaults.
        currentShakeAmount = baseShakeAmount + k * (boostShakeAmount - baseShakeAmount);
        if (k <= 0) {
            boosting = false;
            currentShakeAmount = baseShakeAmount;
        }
    }
    // Multiplied as double so a long-running clock loses less precision before the cast.
    const float phase = static_cast<float>(world().time().time * static_cast<double>(shakeSpeed));
    transform().set_local_position(originalPosition +
                                   Vec3{currentShakeAmount * std::sin(phase), currentShakeAmount * std::cos(phase), 0});
    const Vec3 here = transform().position();
    // World displacement is used, not the local offset, so motion of a parent carries the rider
    // too.
    if (Object* rider = playerOnPlatform.get()) rider->transform().translate(here - lastPosition);
    lastPosition = here;
}

void PlatformShaker::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag(contract::tag::Player)) return;
    boosting = true;
    // A new entry during a boost starts it again at full strength.
    boostTimer = 0;
    playerOnPlatform = &other.object();
}

void PlatformShaker::on_trigger_exit(Collider& other) {
    // Another collider leaving must not drop the recorded rider.
    if (playerOnPlatform == &other.object()) playerOnPlatform.reset();
}

}  // namespace afus
