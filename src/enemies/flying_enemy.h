// The flyer: circles its centre point, swoops straight at the player after
// attackDelay seconds when the player is within followDistance, and flies
// back to where the swoop began. It is placed directly (no physics).
//
// The circle keeps its centre and the flyer picks up its round where the
// swoop left it, so a return never shifts the circle or jumps the flyer
// across it. A dead player (matt of a GameOverr on the target or above it)
// counts as out of reach: no swoop starts and a running one turns back.
#pragma once

#include "platform/core/component.h"

namespace afus {

// settings target, patrolRadius, patrolSpeed, attackSpeed, attackDelay,
// followDistance; state timer, currentState, centerPoint, startAttackPos;
// phases start, update
class FlyingEnemy : public Component {
    AFUS_COMPONENT(FlyingEnemy, Component)
    static void describe(Describe<FlyingEnemy>& d);

    enum class State { Patrolling = 0, Attacking = 1, Returning = 2 };

    static constexpr float kHitDistance = 1.0f;     // metres from the player: the swoop is over
    static constexpr float kHomeDistance = 0.1f;    // metres from startAttackPos: back on the round
    static constexpr float kFaceRate = 5.0f;        // turn fraction per second

    ObjectRef target;            // the player; empty: the object tagged "Player"
    float patrolRadius = 5;      // metres
    float patrolSpeed = 2;       // radians per second
    float attackSpeed = 10;      // metres per second, out and back
    float attackDelay = 3;       // seconds on the round before a swoop
    float followDistance = 20;   // metres
    float timer = 0;
    State currentState = State::Patrolling;
    Vec3 centerPoint{};
    Vec3 startAttackPos{};

    void start() override;
    void update() override;

    void Patrol();
    void Attack();
    void ReturnToStart();
    void FaceTarget(Vec3 targetPos);

private:
    bool target_is_dead() const;
    float angle_ = 0;  // radians round the circle
};

}  // namespace afus
