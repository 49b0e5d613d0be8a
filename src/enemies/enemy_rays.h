// The enemies' single rays and ray fans, beside the movers that keep walking
// them the way they face: a wall bounce, a side fan that turns a walker to a
// player it sees, and a forward eye that switches a chaser on and off.
#pragma once

#include "enemies/zombeiii.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- AiRayCast
// settings detectionDistance, layerMask, aiSpider; state isRotating; phases
// late_update; entry point RestoreDetectionDistance (the 0.2 s pause)
class AiRayCast : public Component {
    AFUS_COMPONENT(AiRayCast, Component)
    static void describe(Describe<AiRayCast>& d);

    static constexpr float kDefaultDistance = 1.18f;  // restored after every pause, whatever the scene set
    static constexpr float kPause = 0.2f;             // seconds without a ray after a turn

    float detectionDistance = kDefaultDistance;  // metres straight ahead
    LayerMask layerMask;
    ObjectRef aiSpider;  // turned about when anything is in front
    bool isRotating = false;

    void late_update() override;
    void RestoreDetectionDistance();

private:
    Sequence pause();
};

// ---------------------------------------------------------------- raycastAmammm
// settings fov (not used), iterations, viewRange, dastons (not used),
// layermask, zombie, ZZ; phases update; entry point waliii (does nothing)
class raycastAmammm : public Component {
    AFUS_COMPONENT(raycastAmammm, Component)
    static void describe(Describe<raycastAmammm>& d);

    float fov = 30;
    int iterations = 50;   // the fan spans 0..iterations degrees to one side
    float viewRange = 50;  // metres
    float dastons = 0;
    LayerMask layermask;
    ObjectRef zombie;
    Ref<Animator> ZZ;

    // Every ray that hits the player turns the walker about again.
    void update() override;
    void waliii() {}
};

// ---------------------------------------------------------------- raycasttttt
// settings dastons (ray length; 0 never hits), layermask, aa (carries the
// zombeiii); phases update; entry point waliii (does nothing)
class raycasttttt : public Component {
    AFUS_COMPONENT(raycasttttt, Component)
    static void describe(Describe<raycasttttt>& d);

    static constexpr const char* kHitLog = "Hit Something";
    static constexpr const char* kMissLog = "Hit ";

    float dastons = 0;
    LayerMask layermask;
    ObjectRef aa;

    // Logs every frame; the player switches the chaser on, a collider tagged
    // "Mataba3che" (a hiding wall) switches it off.
    void update() override;
    void waliii() {}
};

}  // namespace afus
