/*
 * Catches a jumping player in a hang and keeps it on one world X. A catch raises a flag that
 * late_update reads before it corrects X; leaving the volume clears the flag and plays the fall.
 */
#include "context/zones/a3YOYA9TIYOU.h"

#include "context/zones/zone_common.h"

namespace afus {

namespace state = contract::state;

AFUS_DEFINE_COMPONENT(a3YOYA9TIYOU)

void a3YOYA9TIYOU::describe(Describe<a3YOYA9TIYOU>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, X);
    AFUS_FIELD(d, Y);
    AFUS_FIELD(d, Z);
    AFUS_FIELD(d, posX);
    AFUS_FIELD(d, mm);
}

void a3YOYA9TIYOU::on_trigger_stay(Collider& other) {
    if (!zones::is_player(other)) return;
    Object* p = player.get();
    Animator* anim = PL.get();
    if (!p || !zones::in_states(anim, zones::jump_states)) return;
    zones::snap_rotation(*p, X, Y, Z);
    mm = true;
    anim->play(state::AyiTIYOTH);
}

void a3YOYA9TIYOU::on_trigger_exit(Collider& other) {
    if (!zones::is_player(other)) return;
    mm = false;
    if (Animator* anim = PL.get()) anim->play(state::sotiIri);
}

void a3YOYA9TIYOU::late_update() {
    Object* p = player.get();
    // The flag can outlast the move while the player stays inside, so the state is tested as well.
    if (!mm || !p || !zones::in_state(PL.get(), state::AyiTIYOTH)) return;
    zones::set_world_x(*p, posX);
}

}  // namespace afus
