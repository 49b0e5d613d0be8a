// PlayerTriggerHandler: the walk-in.
//
// A jump or a walk-in that reaches the volume starts (or keeps) "a3" and
// sets a target half a metre against the zone's right axis; while the
// player stays inside, its character capsule walks it there on the
// horizontal plane at `moveSpeed`, stopping within `stopDistance`.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/physics/character_capsule.h"

namespace afus {

class PlayerTriggerHandler : public Component {
    AFUS_COMPONENT(PlayerTriggerHandler, Component)
    static void describe(Describe<PlayerTriggerHandler>& d);

    // ---- settings
    ObjectRef playerrr;
    Ref<Animator> PL;
    float moveSpeed = 2.5f;     // metres per second
    float stopDistance = 0.1f;  // metres on the horizontal plane

    // ---- state
    Ref<CharacterCapsule> controller;  // the player's capsule, fetched from playerrr on start
    Vec3 targetPosition;               // world metres
    bool shouldMove = false;

    // ---- phases and events
    void start() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;  // the walk, one physics step at a time
    void on_trigger_exit(Collider& other) override;
};

}  // namespace afus
