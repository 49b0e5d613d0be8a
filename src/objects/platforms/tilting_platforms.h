// Tilting platforms: see-saws that lean toward whoever stands on them and
// creak louder the further they lean. Each frame the one tilting it is
// measured in the pivot's local space, the platform's lean `currentZ`
// closes the fraction frame time x `tiltSmoothness` of the way to the
// target (the shorter way round), and the rotation is the start-up one
// turned `currentZ` degrees about the platform's own Z. Nobody on it: the
// target is level (0).
//
//   FINdAWAEANNNN      the player inside the footprint (|local x| <=
//                      platformHalfSizeX, |local z| <= platformHalfSizeZ);
//                      target -clamp(x / wobbleDistance, -1, 1) x maxAngle
//   SPISYALLL          as FINdAWAEANNNN for the player or the enemy,
//                      whichever inside has the greater |local x| (ties: the
//                      player)
//   SmoothZAxisWobble  the player within platformRadius of the pivot;
//                      target -clamp(x, -1, 1) x maxAngle
//
// Shared settings: player, pivotCenter (defaults to the own object),
// maxAngle 15 degrees, tiltSmoothness 5 per second, soundThreshold 1 degree,
// maxVolumeAtAngle 10 degrees (full volume from there). State:
// initialRotation, wobbleSound (the own audio source, looped), currentZ.
// Phases: start (sizes from the renderer's world bounds), update.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

// ---------------------------------------------------------------- SmoothZAxisWobble: leans within a radius
class SmoothZAxisWobble : public Component {
    AFUS_COMPONENT(SmoothZAxisWobble, Component)
    static void describe(Describe<SmoothZAxisWobble>& d);

    ObjectRef player;
    ObjectRef pivotCenter;
    float maxAngle = 15.0f;
    float tiltSmoothness = 5.0f;
    float soundThreshold = 1.0f;
    float maxVolumeAtAngle = 10.0f;
    Quat initialRotation;
    Ref<AudioSource> wobbleSound;
    float currentZ = 0;
    float platformRadius = 5.0f;

    void start() override;
    void update() override;
};

// ---------------------------------------------------------------- FINdAWAEANNNN: leans inside a footprint
class FINdAWAEANNNN : public Component {
    AFUS_COMPONENT(FINdAWAEANNNN, Component)
    static void describe(Describe<FINdAWAEANNNN>& d);

    ObjectRef player;
    ObjectRef pivotCenter;
    float maxAngle = 15.0f;
    float tiltSmoothness = 5.0f;
    float soundThreshold = 1.0f;
    float maxVolumeAtAngle = 10.0f;
    Quat initialRotation;
    Ref<AudioSource> wobbleSound;
    float currentZ = 0;
    float wobbleDistance = 2.0f;
    float platformHalfSizeX = 5.0f;
    float platformHalfSizeZ = 5.0f;

    void start() override;
    void update() override;
};

// ---------------------------------------------------------------- SPISYALLL: leans for the player or an enemy
class SPISYALLL : public Component {
    AFUS_COMPONENT(SPISYALLL, Component)
    static void describe(Describe<SPISYALLL>& d);

    ObjectRef player;
    ObjectRef pivotCenter;
    float maxAngle = 15.0f;
    float tiltSmoothness = 5.0f;
    float soundThreshold = 1.0f;
    float maxVolumeAtAngle = 10.0f;
    Quat initialRotation;
    Ref<AudioSource> wobbleSound;
    float currentZ = 0;
    float wobbleDistance = 2.0f;
    float platformHalfSizeX = 5.0f;
    float platformHalfSizeZ = 5.0f;
    ObjectRef enemy;

    void start() override;
    void update() override;
};

// Half the world-space size of the object's mesh renderer bounds along X and
// Z; false when it has none (or nothing to draw).
bool renderer_half_sizes(const Object& o, float& half_x, float& half_z);

}  // namespace afus
