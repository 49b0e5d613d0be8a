/*
 * Applies three per-frame or per-contact constraints around pushing: colliders switched by the
 * animator's state, the player pinned to a handle's X, and the player's X clamped inside a
 * trigger. Two of them act on the same "dhagar" state, and both X constraints write the player's
 * position through push::set_world_x.
 */
#include "objects/push/push_supports.h"

#include "objects/push/push_common.h"
#include "platform/physics/character_capsule.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(coliderziiizz)
AFUS_DEFINE_COMPONENT(zizzKhafaaa)
AFUS_DEFINE_COMPONENT(limitPosition)
AFUS_DEFINE_COMPONENT(AzizAfos)

void coliderziiizz::describe(Describe<coliderziiizz>& d) { AFUS_FIELD(d, player); }

void coliderziiizz::late_update() {
    const Animator* anim = player.get();
    if (!anim) return;
    const bool pushing = anim->is_in_state(contract::state::dhagar);
    // The capsule and the box are looked up separately, so an object carrying just one of them
    // still has it switched.
    if (auto* capsule = object().get_component<CharacterCapsule>()) capsule->set_enabled(pushing);
    if (auto* box = object().get_component<BoxCollider>()) box->set_enabled(pushing);
}

void zizzKhafaaa::describe(Describe<zizzKhafaaa>& d) {
    AFUS_FIELD(d, Player);
    AFUS_FIELD(d, poinDhagar);
}

void zizzKhafaaa::update() {
    Object* hero = Player.get();
    const Object* handle = poinDhagar.get();
    if (hero && handle) push::set_world_x(*hero, handle->transform().position().x);
}

void limitPosition::describe(Describe<limitPosition>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, limitGouch);
    AFUS_FIELD(d, limitDarwat);
}

void limitPosition::on_trigger_stay(Collider& other) {
    if (!other.object().compare_tag(contract::tag::Player)) return;
    Object* hero = player.get();
    if (!hero || !push::in_state(PL, contract::state::dhagar)) return;
    const float x = hero->transform().position().x;
    if (x < limitGouch) push::set_world_x(*hero, limitGouch);
    // The position is read again because the line above may have moved the player. With bounds 2
    // and 5, x = 1.4 becomes 2 and then passes this test unchanged.
    if (hero->transform().position().x > limitDarwat) push::set_world_x(*hero, limitDarwat);
}

}  // namespace afus
