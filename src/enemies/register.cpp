/*
 * Registers the enemy component types one by one, each through its own template instantiation, so
 * that scene files can use them. It holds no state; a new enemy component needs its header
 * included here and its own line in the function.
 */
#include "enemies/register.h"

#include "enemies/ankabot.h"
#include "enemies/attack_starters.h"
#include "enemies/bird_patrol.h"
#include "enemies/change_color.h"
#include "enemies/enemy_facing.h"
#include "enemies/enemy_rays.h"
#include "enemies/enemy_support.h"
#include "enemies/enemy_vision.h"
#include "enemies/enemy_vision_ai.h"
#include "enemies/flying_enemy.h"
#include "enemies/hurt_reactions.h"
#include "enemies/nahla_scripttt.h"
#include "enemies/zombeiii.h"
#include "enemies/zombie_ai.h"
#include "platform/core/component.h"

namespace afus {

// Call this before loading a scene that uses any of these types.
void register_enemies_components() {
    // Movers and turners.
    register_component<ZombieAI>();
    // Borrows its two paces from ZombieAI but derives from Component directly, so registering
    // ZombieAI does not cover it.
    register_component<EnemyRootMotionController>();
    register_component<zombeiii>();
    register_component<ankabot>();
    register_component<FlyingEnemy>();
    register_component<BirdPatrol>();
    register_component<EnemyInstantTurn>();
    register_component<EnemyLookAtPlayer>();
    // Sight.
    register_component<EnemyVision>();
    register_component<daynasorvesoll>();
    register_component<EnemyVisionAI>();
    register_component<AiRayCast>();
    register_component<raycastAmammm>();
    register_component<raycasttttt>();
    // Attacks and hurt reactions.
    register_component<Ataackkk>();
    register_component<AttackSpd>();
    register_component<AttackWahch>();
    register_component<AttackNowarr>();
    register_component<bliseeee>();
    // Shares its template bodies with bliseeee, yet is a separate class with its own fields and
    // stroke gate, so it needs its own entry.
    register_component<BliSEwaHCHE>();
    register_component<akrabbbbb>();
    register_component<BlisiAnkabot>();
    register_component<blissssss>();
    register_component<sayffffPatacll>();
    register_component<attack>();
    register_component<SonBliseAnkabot>();
    register_component<sonAtacccckkk>();
    register_component<nahlaScripttt>();
    // Hit flash and fade-out.
    register_component<ChangeColor>();
    register_component<ChangeColorSlatan>();
    register_component<colorSpid>();
}

}  // namespace afus
