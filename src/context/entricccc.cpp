/*
 * Turns trigger contact into the enabled state of the player's linccPositionnn, whose own late
 * step does the attaching.
 */
#include "context/entricccc.h"

#include "context/lincc_positionnn.h"
#include "platform/core/object.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(Entricccc)

void Entricccc::describe(Describe<Entricccc>& d) { AFUS_FIELD(d, player); }

// The scene may have the link enabled; starting from off makes attaching wait for contact.
void Entricccc::start() { set_linking(false); }

void Entricccc::on_trigger_stay(Collider& other) {
    if (other.object().compare_tag(contract::tag::Player)) set_linking(true);
}

void Entricccc::on_trigger_exit(Collider& other) {
    if (other.object().compare_tag(contract::tag::Player)) set_linking(false);
}

// The link is looked up on the player reference, not on the collider that touched.
void Entricccc::set_linking(bool on) {
    Object* hero = player.get();
    if (!hero) return;
    if (auto* link = hero->get_component<linccPositionnn>()) link->set_enabled(on);
}

}  // namespace afus
