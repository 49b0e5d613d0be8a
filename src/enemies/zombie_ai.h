// The two walkers on a line along world x. Their walk animation carries
// them (root motion); these only choose which way they face and how fast the
// walk plays: patrol between leftPoint and rightPoint, and chase a living
// player who stands between them.
//
// ZombieAI writes the pace to the float parameter "Speed"; its flip waits
// for the "walk" state. EnemyRootMotionController writes it to the
// animator's playback speed, has a settable dead zone (DsRot), and flips at
// a bound in any state.
#pragma once

#include "hazards/death/game_overr.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- ZombieAI
// settings patrolDistance, movingRight, player, zombei, nn, tolerance;
// state initializedPatrol, leftPoint, rightPoint; phases start, update;
// entry point InitializePatrolPoints(centerX)
class ZombieAI : public Component {
    AFUS_COMPONENT(ZombieAI, Component)
    static void describe(Describe<ZombieAI>& d);

    static constexpr float kPatrolSpeed = 1.0f;  // "Speed" patrolling or while the player is dead
    static constexpr float kChaseSpeed = 1.5f;

    float patrolDistance = 20;   // metres to the right of the start
    bool movingRight = true;     // the enemy must start facing +x
    ObjectRef player;
    Ref<Animator> zombei;        // the enemy's own animator
    Ref<GameOverr> nn;           // matt: the player is dead
    bool initializedPatrol = false;
    float leftPoint = 0;         // world x
    float rightPoint = 0;        // world x
    float tolerance = 0.5f;      // metres the player may be behind before a chase flip

    void start() override;
    void update() override;

    void InitializePatrolPoints(float centerX);
    void Patrol(float currentX);
    void Flip();
};

// ---------------------------------------------------------------- EnemyRootMotionController
// settings patrolDistance, movingRight, player, zombei, nn, DsRot; state
// initializedPatrol, leftPoint, rightPoint; phases start, update; entry
// point InitializePatrolPoints(centerX)
class EnemyRootMotionController : public Component {
    AFUS_COMPONENT(EnemyRootMotionController, Component)
    static void describe(Describe<EnemyRootMotionController>& d);

    float patrolDistance = 20;
    bool movingRight = true;
    ObjectRef player;
    Ref<Animator> zombei;
    Ref<GameOverr> nn;
    bool initializedPatrol = false;
    float leftPoint = 0;
    float rightPoint = 0;
    float DsRot = 0;             // chase dead zone, metres

    void start() override;
    void update() override;

    void InitializePatrolPoints(float centerX);
    void Patrol(float currentX);
    void Flip();  // tests no state
};

}  // namespace afus
