/*
 * Drives a one-way run from rest to a fixed stopping point. The trigger callbacks only set or
 * clear playerOnPlatform; update() turns that into currentSpeed, moves the platform, then derives
 * wheel positions, wheel spin, rider movement and sound. start() must run first, as the wheel
 * offsets and the travelled distance are both measured from its startPos. movementStarted keeps
 * the run going without a rider, and movementStopped makes later updates return at once.
 */
#include "objects/platforms/platform_with_wheels.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(PlatformWithWheels)

void PlatformWithWheels::describe(Describe<PlatformWithWheels>& d) {
    AFUS_FIELD(d, maxMoveSpeed);
    AFUS_FIELD(d, acceleration);
    AFUS_FIELD(d, deceleration);
    AFUS_FIELD(d, moveDistance);
    AFUS_FIELD(d, wheels);
    AFUS_FIELD(d, maxWheelRotationSpeed);
    AFUS_FIELD(d, wheelRotationAxis);
    AFUS_FIELD(d, wheelAudio);
    AFUS_FIELD(d, minPitch);
    AFUS_FIELD(d, maxPitch);
    AFUS_FIELD(d, minVolume);
    AFUS_FIELD(d, maxVolume);
    AFUS_FIELD(d, direction);
    AFUS_FIELD(d, uu);
    AFUS_FIELD(d, wheelOffsets);
    AFUS_FIELD(d, startPos);
    AFUS_FIELD(d, currentSpeed);
    AFUS_FIELD(d, currentWheelSpeed);
    AFUS_FIELD(d, lastPosition);
    AFUS_FIELD(d, playerOnPlatform);
    AFUS_FIELD(d, movementStopped);
    AFUS_FIELD(d, movementStarted);
}

void PlatformWithWheels::start() {
    startPos = transform().position();
    lastPosition = startPos;
    // One offset per wheel slot, so an empty slot keeps the others in line.
    wheelOffsets.assign(wheels.size(), Vec3{});
    for (std::size_t i = 0; i < wheels.size(); ++i)
        if (Object* wheel = wheels[i].get()) wheelOffsets[i] = wheel->transform().position() - startPos;
}

// Writes world positions, so it must be called after the platform has moved. The offsets are not
// turned with the platform. The double bound covers a wheels list that has grown since start().
void PlatformWithWheels::place_wheels(Vec3 platform_position) {
    for (std::size_t i = 0; i < wheels.size() && i < wheelOffsets.size(); ++i)
        if (Object* wheel = wheels[i].get()) wheel->transform().set_position(platform_position + wheelOffsets[i]);
}

void PlatformWithWheels::update() {
    if (movementStopped) return;
    const float dt = world().time().delta_time;
    Object* rider = playerOnPlatform.get();

    if (rider || movementStarted) {
        currentSpeed = move_towards(currentSpeed, maxMoveSpeed, acceleration * dt);
        // Latches the run: with acceleration 3 a 0.016 s frame already gives 0.048 m/s, so one
        // such frame with a rider is enough. If the rider leaves before the latch, the speed falls
        // back to zero.
        if (currentSpeed > 0.01f) movementStarted = true;
    } else {
        currentSpeed = move_towards(currentSpeed, 0.0f, deceleration * dt);
    }

    Transform& t = transform();
    float dx = 0;
    if (currentSpeed > 0.01f) {
        t.translate(t.right() * (currentSpeed * direction * dt));
        if (std::fabs(t.position().x - startPos.x) >= moveDistance) {
            // Snaps to the exact end, so a long frame cannot overshoot.
            t.set_position(startPos + Vec3::right() * (moveDistance * direction));
            movementStopped = true;
            movementStarted = false;
            currentSpeed = 0;
            currentWheelSpeed = 0;
            place_wheels(t.position());
            if (AudioSource* audio = wheelAudio.get()) {
                audio->stop();
                world().destroy(*audio);
            }
            wheelAudio.reset();
            return;
        }
        dx = t.position().x - lastPosition.x;
    }

    const Vec3 here = t.position();
    place_wheels(here);

    // A paused frame has no time to divide by: the wheels keep their spin.
    const float v = dt > 0 ? (here.x - lastPosition.x) / dt : 0.0f;
    // Spin follows the x speed actually covered: 1 m/s of a maximum 2 gives 180 of 360 degrees/s.
    const float target_spin = maxMoveSpeed != 0 ? std::fabs(v) * maxWheelRotationSpeed / maxMoveSpeed : 0.0f;
    // With the defaults the spin changes by at most 200 degrees/s each second, so going from 0 to
    // 360 takes at least 1.8 s.
    currentWheelSpeed = move_towards(currentWheelSpeed, target_spin, deceleration * 100.0f * dt);
    const Vec3 axis = wheelRotationAxis.normalized();
    const float turn = currentWheelSpeed * dt * (v >= 0 ? -1.0f : 1.0f);
    if (axis.length_squared() > 0)
        for (ObjectRef& ref : wheels)
            if (Object* wheel = ref.get()) {
                Transform& w = wheel->transform();
                w.set_local_rotation(w.local_rotation() * Quat::angle_axis(turn, axis));
            }

    // dx is the platform's x step, left at zero below the speed threshold; y and z movement is not
    // passed on.
    if (rider && dx != 0)
        if (auto* capsule = rider->get_component<CharacterCapsule>()) capsule->move({dx, 0, 0});

    if (AudioSource* audio = wheelAudio.get()) {
        if (currentSpeed > 0.01f) {
            if (!audio->is_playing()) audio->play();
            // At half speed k is 0.5, which gives pitch 1.15 and volume 0.6 with the defaults.
            const float k = maxMoveSpeed != 0 ? std::clamp(currentSpeed / maxMoveSpeed, 0.0f, 1.0f) : 1.0f;
            audio->pitch = minPitch + k * (maxPitch - minPitch);
            audio->volume = minVolume + k * (maxVolume - minVolume);
        } else if (audio->is_playing()) {
            audio->stop();
        }
    }
    lastPosition = t.position();
}

void PlatformWithWheels::on_trigger_enter(Collider& other) {
    if (movementStopped || !other.object().compare_tag(contract::tag::Player)) return;
    // An unset uu skips this check and the player is taken.
    if (const GameOverr* over = uu.get(); over && over->matt) return;
    playerOnPlatform = &other.object();
}

void PlatformWithWheels::on_trigger_exit(Collider& other) {
    // Clearing the rider does not stop a cart that has already started.
    if (playerOnPlatform == &other.object()) playerOnPlatform.reset();
}

}  // namespace afus
