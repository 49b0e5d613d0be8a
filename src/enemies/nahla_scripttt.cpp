/*
 * Hangs the player under the bee: Afus places and turns the player once and starts both
 * animations, then update repeats only the placement while the bee's flight state lasts.
 */
#include "enemies/nahla_scripttt.h"

#include "enemies/enemy_common.h"
#include "player/contract/player_contract.h"
#include "platform/core/object.h"

namespace afus {

AFUS_DEFINE_COMPONENT(nahlaScripttt)

void nahlaScripttt::describe(Describe<nahlaScripttt>& d) {
    AFUS_FIELD(d, playerACTOR);
    AFUS_FIELD(d, nahla);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, nahlaAnim);
    d.method("Afus", &nahlaScripttt::Afus);
}

void nahlaScripttt::hang_player() {
    Object* p = playerACTOR.get();
    const Object* bee = nahla.get();
    // With the bee at height 10 the player is put at 8.8; if either reference is empty, nothing
    // moves.
    if (p && bee) p->transform().set_position(bee->transform().position() - kHang);
}

void nahlaScripttt::Afus() {
    hang_player();
    if (Object* p = playerACTOR.get()) p->transform().set_local_euler_angles({0, 90, 0});
    enemy::play(player, contract::state::AyiThizizwitheee);
    enemy::play(nahlaAnim, enemy::state::rouhedddaa);
}

void nahlaScripttt::update() {
    if (enemy::in_state(nahlaAnim, enemy::state::rouhedddaa)) hang_player();
}

}  // namespace afus
