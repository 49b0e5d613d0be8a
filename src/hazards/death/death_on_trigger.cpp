/*
 * Ends the player's movement in two ways. Entering a death zone requests a reload and strips the
 * body at once, while late_update watches the animator and strips it in any of three death states
 * without a reload. Both use the capsule found at start.
 */
#include "hazards/death/death_on_trigger.h"

#include "hazards/death/death_common.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/contract/player_contract.h"

namespace afus {

namespace state = contract::state;

AFUS_DEFINE_COMPONENT(DeathOnTrigger)

void DeathOnTrigger::describe(Describe<DeathOnTrigger>& d) {
    AFUS_FIELD(d, characterController);
    AFUS_FIELD(d, cc);
}

void DeathOnTrigger::start() { characterController = object().get_component<CharacterCapsule>(); }

void DeathOnTrigger::on_trigger_enter(Collider& other) {
    if (other.object().compare_tag(contract::tag::DeathZone)) Die();
}

void DeathOnTrigger::Die() {
    death::reload_level(world());
    death::remove_movement(object(), death::kGraviti | death::kCarrier | death::kGroundCheck);
    if (CharacterCapsule* capsule = characterController.get()) world().destroy(*capsule);
}

void DeathOnTrigger::late_update() {
    const Animator* anim = cc.get();
    if (!anim) return;
    const std::string& current = anim->current_state_name();
    if (current != state::bommmmb && current != state::MORT && current != state::agheliAmathe) return;
    // Reached on every frame the state lasts, since components already gone are skipped. The
    // ground check is left on, unlike in Die.
    death::remove_movement(object(), death::kGraviti | death::kCarrier);
    if (CharacterCapsule* capsule = characterController.get()) world().destroy(*capsule);
}

}  // namespace afus
