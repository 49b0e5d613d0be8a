// PlatformWithWheels: a cart that the player sets off by boarding it. It
// speeds up while the player is on it (and keeps going once started),
// spins its wheels with its speed, carries the boarded player's capsule,
// hums with a pitch and volume that follow its speed, and stops for good
// `moveDistance` metres from its start, dropping its wheel sound. A player
// boarding after the game is over (`matt` of `uu`) is not taken.
//
// PlatformWithWheels, in order:
//   settings     maxMoveSpeed 2 m/s, acceleration 3 m/s², deceleration
//                2 m/s², moveDistance 3 m, wheels, maxWheelRotationSpeed
//                360 degrees/s, wheelRotationAxis (0, 0, 1), wheelAudio,
//                minPitch 0.8, maxPitch 1.5, minVolume 0.2, maxVolume 1,
//                direction 1 (+1 along its right axis, -1 back), uu (the
//                player's GameOverr)
//   state        wheelOffsets, startPos, currentSpeed, currentWheelSpeed,
//                lastPosition, playerOnPlatform, movementStopped,
//                movementStarted
//   phases       start, update, trigger enter and exit
#pragma once

#include <vector>

#include "hazards/death/game_overr.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

class PlatformWithWheels : public Component {
    AFUS_COMPONENT(PlatformWithWheels, Component)
    static void describe(Describe<PlatformWithWheels>& d);

    // ---- settings
    float maxMoveSpeed = 2.0f;
    float acceleration = 3.0f;
    float deceleration = 2.0f;
    float moveDistance = 3.0f;
    std::vector<ObjectRef> wheels;
    float maxWheelRotationSpeed = 360.0f;
    Vec3 wheelRotationAxis{0, 0, 1};
    Ref<AudioSource> wheelAudio;
    float minPitch = 0.8f;
    float maxPitch = 1.5f;
    float minVolume = 0.2f;
    float maxVolume = 1.0f;
    float direction = 1.0f;
    Ref<GameOverr> uu;  // the player's; a dead player (`matt`) boards nothing

    // ---- state
    std::vector<Vec3> wheelOffsets;
    Vec3 startPos;
    float currentSpeed = 0;
    float currentWheelSpeed = 0;
    Vec3 lastPosition;
    ObjectRef playerOnPlatform;
    bool movementStopped = false;
    bool movementStarted = false;

    // ---- phases
    void start() override;
    void update() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

private:
    void place_wheels(Vec3 platform_position);
};

}  // namespace afus
