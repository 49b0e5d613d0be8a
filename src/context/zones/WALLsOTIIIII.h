// WALLsOTIIIII: the wall run.
//
// A jump (or a wall climb or drop) that reaches the volume turns the player
// to the snap rotation and starts the run "A3you9Wall". While it runs, the
// player is held at the fixed height `lautour` and kept within the zone's
// own extent along world X. A BoolSelectorWithTrigger on the same spot
// decides how the run ends.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/physics/colliders.h"

namespace afus {

class WALLsOTIIIII : public Component {
    AFUS_COMPONENT(WALLsOTIIIII, Component)
    static void describe(Describe<WALLsOTIIIII>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> PL;
    float X = 0, Y = 0, Z = 0;  // run rotation, degrees
    float lautour = 0;          // world height held while running, metres

    // ---- state
    bool cc = false;               // the player is inside the volume
    float minX = 0, maxX = 0;      // the zone's world extent along X, taken on entry
    Ref<BoxCollider> zoneCollider;  // own box collider, fetched on start

    // ---- phases and events
    void start() override;
    void late_update() override;  // height and extent hold
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

}  // namespace afus
