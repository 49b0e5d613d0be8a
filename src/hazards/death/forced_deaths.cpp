/*
 * Hazards that push the player's animator straight into a death or hurt state. MortSoti finds its
 * victim with a ray each frame, the two collider classes through trigger stay events, and
 * Morrrrrttt waits to be called. Only coliderMorrrtt lowers Vida; the others set the animator
 * state and, in two cases, switch an object off.
 */
#include "hazards/death/forced_deaths.h"

#include "hazards/death/death_common.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "player/contract/player_contract.h"

namespace afus {

namespace state = contract::state;

// ---------------------------------------------------------------- MortSoti
AFUS_DEFINE_COMPONENT(MortSoti)

void MortSoti::describe(Describe<MortSoti>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, dastons);
    AFUS_FIELD(d, nnJumb);
    AFUS_FIELD(d, layermask);
}

void MortSoti::late_update() {
    if (!(dastons > 0)) return;  // a ray of no length sees nothing
    auto hit = PhysicsSystem::of(world()).raycast(transform().position(), transform().forward(), dastons, layermask);
    // A hit on an object without the SotiMORT tag ends the check, so only tagged objects kill.
    if (!hit || !hit->object->compare_tag(contract::tag::SotiMORT)) return;
    log_message("Hit Something");
    // Repeats on every frame the ray still meets a tagged object; the two references are
    // independent, so an empty one does not stop the other.
    if (Animator* anim = player.get()) anim->play(state::agheliAmathe);
    if (Object* o = nnJumb.get()) o->set_active(false);
}

// ---------------------------------------------------------------- Morrrrrttt
AFUS_DEFINE_COMPONENT(Morrrrrttt)

void Morrrrrttt::describe(Describe<Morrrrrttt>& d) {
    AFUS_FIELD(d, player);
    d.method("mortt", &Morrrrrttt::mortt);
}

void Morrrrrttt::mortt() {
    if (Animator* anim = player.get()) anim->play(state::agheliAmathe);
}

// ---------------------------------------------------------------- ColiderMortGHli
AFUS_DEFINE_COMPONENT(ColiderMortGHli)

void ColiderMortGHli::describe(Describe<ColiderMortGHli>& d) {
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, jumbbb);
}

// A stay event, so the state is forced again for as long as the player remains inside.
void ColiderMortGHli::on_trigger_stay(Collider& other) {
    if (!death::is_player(other)) return;
    if (Animator* anim = PL.get()) anim->play(state::agheliAmathe);
    if (Object* o = jumbbb.get()) o->set_active(false);
}

// ---------------------------------------------------------------- coliderMorrrtt
AFUS_DEFINE_COMPONENT(coliderMorrrtt)

void coliderMorrrtt::describe(Describe<coliderMorrrtt>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, vv);
    AFUS_FIELD(d, pp);
    AFUS_FIELD(d, _audioSource);
    AFUS_FIELD(d, ghosn);
}

void coliderMorrrtt::start() { _audioSource = object().get_component<AudioSource>(); }

void coliderMorrrtt::on_trigger_stay(Collider& other) {
    if (!death::is_player(other)) return;
    const GameOverr* gate = vv.get();
    // A dead player is left alone: the hurt state leads back to "Blend
    // Tree", so forcing it on a body already in a death state would stand
    // it up again.
    if (!gate || !(gate->Vida > 0) || gate->matt) return;
    // vv decides whether the hit counts and player loses the life; they are separate references,
    // and an empty player still lets the animation and sound through. Damage recurs with each stay
    // event until the gate closes.
    if (GameOverr* target = player.get()) target->Vida -= kDamage;
    if (Animator* anim = pp.get()) anim->play(state::BLISII);
    if (AudioSource* source = _audioSource.get(); source && !ghosn.empty()) source->play_one_shot(ghosn);
}

// ---------------------------------------------------------------- distonsMort
AFUS_DEFINE_COMPONENT(distonsMort)

}  // namespace afus
