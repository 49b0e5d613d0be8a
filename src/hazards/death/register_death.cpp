/*
 * Gives each death, damage and health component class its own register_component call, gathered in
 * one function that register_hazards_components runs ahead of the trap registration. Nothing is
 * kept here and nothing is returned.
 */
#include "hazards/death/register_death.h"

#include "hazards/death/death_on_trigger.h"
#include "hazards/death/forced_deaths.h"
#include "hazards/death/game_overr.h"
#include "hazards/death/health.h"
#include "hazards/death/hit_by_collider.h"
#include "hazards/death/jump_death_by_animation.h"
#include "hazards/death/player_death.h"
#include "hazards/death/player_health.h"
#include "platform/core/component.h"

namespace afus {

void register_death_components() {
    // Health, the dead flag and the game over.
    register_component<GameOverr>();
    // Death detectors.
    register_component<PlayerDeath>();
    register_component<DeathOnTrigger>();
    register_component<HitByCollider>();
    // Registration goes by exact type, as each call names one class in its template argument. The
    // line for HitByCollider does not cover HitByCollider22, so a new variant needs its own line.
    register_component<HitByCollider22>();
    register_component<JumpDeathByAnimation>();
    register_component<MortSoti>();
    register_component<Morrrrrttt>();
    register_component<ColiderMortGHli>();
    register_component<coliderMorrrtt>();
    register_component<distonsMort>();
    // Health and damage.
    register_component<blisiPlayer>();
    register_component<plusEnirj>();
    register_component<Health>();
    register_component<EnirjeSpedd>();
    register_component<EnemyHealth>();
}

}  // namespace afus
