// Two ways an enemy faces the player: a walker that turns about at once when
// the player is well behind it, and an enemy that looks straight at a player
// it can see from close by.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- EnemyInstantTurn
// settings player, angleThreshold; state hasTurned, animator (its own,
// looked up on start), isWalking; phases start, update
class EnemyInstantTurn : public Component {
    AFUS_COMPONENT(EnemyInstantTurn, Component)
    static void describe(Describe<EnemyInstantTurn>& d);

    // Degrees below angleThreshold the player must come back before another turn.
    static constexpr float kRearmMargin = 30.0f;

    ObjectRef player;
    float angleThreshold = 120;  // degrees between the enemy's forward and the player
    bool hasTurned = false;
    Ref<Animator> animator;
    bool isWalking = false;      // the current state carries the tag "walk"

    void start() override;
    void update() override;
};

// ---------------------------------------------------------------- EnemyLookAtPlayer
// settings player, detectionDistance, obstacleMask (layers the sight ray
// passes through); phases update
class EnemyLookAtPlayer : public Component {
    AFUS_COMPONENT(EnemyLookAtPlayer, Component)
    static void describe(Describe<EnemyLookAtPlayer>& d);

    ObjectRef player;
    float detectionDistance = 10;  // metres, bound included
    LayerMask obstacleMask;

    // Faces the player (pitching too) when its ray reaches the player first;
    // something else in between, or nothing hit, leaves it as it is.
    void update() override;
};

}  // namespace afus
