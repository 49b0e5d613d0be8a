// The view cone: an enemy's head sees the player inside half of viewAngle of
// its forward axis when no obstacle lies between them, at any distance. Each
// frame after animation a seen player is logged and, while the enemy walks
// and the player has health, the enemy turns about; a player still in the
// cone after the turn turns it again the next frame. The heads of these
// enemies look back over their shoulder, so the turn faces the player.
//
// EnemyVision and daynasorvesoll are the same component under two names.
#pragma once

#include "hazards/death/game_overr.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

namespace enemy {
// What both cones log, every frame the player is in sight.
inline constexpr const char* kPlayerInSightLog = "اللاعب داخل مجال رؤية العدو!";

// The cone test shared by both names: false when head or player is empty.
bool view_cone_sees(const Object* head, const Object* player, float view_angle, LayerMask obstacles);
}  // namespace enemy

// ---------------------------------------------------------------- EnemyVision
// settings player, head, viewRadius (not used by the test), viewAngle (full
// cone, degrees), obstacleMask, playerMask, horizontalResolution,
// verticalResolution (not used), zombie, ZZ, ppp; phases late_update;
// query IsPlayerInSight
class EnemyVision : public Component {
    AFUS_COMPONENT(EnemyVision, Component)
    static void describe(Describe<EnemyVision>& d);

    ObjectRef player;
    ObjectRef head;
    float viewRadius = 10;
    float viewAngle = 90;
    LayerMask obstacleMask;
    LayerMask playerMask;
    int horizontalResolution = 30;
    int verticalResolution = 10;
    ObjectRef zombie;    // turned about
    Ref<Animator> ZZ;    // the enemy's animator: turns only in "walk"
    Ref<GameOverr> ppp;  // Vida: the player's health

    void late_update() override;
    bool IsPlayerInSight() const;
};

// ---------------------------------------------------------------- daynasorvesoll
// The same as EnemyVision.
class daynasorvesoll : public Component {
    AFUS_COMPONENT(daynasorvesoll, Component)
    static void describe(Describe<daynasorvesoll>& d);

    ObjectRef player;
    ObjectRef head;
    float viewRadius = 10;
    float viewAngle = 90;
    LayerMask obstacleMask;
    LayerMask playerMask;
    int horizontalResolution = 30;
    int verticalResolution = 10;
    ObjectRef zombie;
    Ref<Animator> ZZ;
    Ref<GameOverr> ppp;

    void late_update() override;
    bool IsPlayerInSight() const;
};

}  // namespace afus
