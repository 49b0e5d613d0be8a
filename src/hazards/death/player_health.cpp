#include "hazards/death/player_health.h"

#include "hazards/death/death_common.h"
#include "platform/core/object.h"
#include "player/contract/player_contract.h"

namespace afus {

// ---------------------------------------------------------------- blisiPlayer
AFUS_DEFINE_COMPONENT(blisiPlayer)

void blisiPlayer::describe(Describe<blisiPlayer>& d) {
    AFUS_FIELD(d, bb);
    AFUS_FIELD(d, PLAYER);
}

void blisiPlayer::on_trigger_enter(Collider& other) {
    if (!death::is_player(other)) return;
    GameOverr* health = bb.get();
    // The hurt state leads back to "Blend Tree": forced on a body already in
    // a death state it would stand the dead player up again.
    if (health && health->matt) return;
    if (health) health->Vida -= kDamage;
    if (Animator* anim = PLAYER.get()) anim->play(contract::state::BLISII);
}

// ---------------------------------------------------------------- plusEnirj
AFUS_DEFINE_COMPONENT(plusEnirj)

void plusEnirj::describe(Describe<plusEnirj>& d) {
    AFUS_FIELD(d, pluseEnj);
    AFUS_FIELD(d, Plus);
    AFUS_FIELD(d, cc);
}

void plusEnirj::on_trigger_enter(Collider& other) {
    if (!death::is_player(other)) return;
    // Events of the physics step may still reach a pickup hidden earlier in
    // the same step; hidden is taken.
    if (!object().active_in_hierarchy()) return;
    object().set_active(false);
    if (GameOverr* health = pluseEnj.get()) health->Vida += Plus;
    if (SonCoinsSc* sound = cc.get()) sound->Aache();
}

}  // namespace afus
