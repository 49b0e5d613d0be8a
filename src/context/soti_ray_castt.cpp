/*
 * Reports a ray hit made during a jump to the object that was hit, and repeats the message on each
 * physics step for as long as the hit and the jump last.
 */
#include "context/soti_ray_castt.h"

#include "context/probe_ray.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(sotiRayCastt)

void sotiRayCastt::describe(Describe<sotiRayCastt>& d) {
    AFUS_FIELD(d, dastons);
    AFUS_FIELD(d, layermask);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, ooo);
}

void sotiRayCastt::fixed_update() {
    auto hit = cast_probe_ray(*this, dastons, layermask);
    if (!hit) return;
    const Animator* anim = player.get();
    if (!anim) return;
    const tOUCHEsOLL* surface = ooo.get();
    const bool running_jump = anim->is_in_state(contract::state::sotiRun);
    // tochi is written by the surface probe's own per-frame update, so a physics step reads the
    // value left by the latest frame.
    const bool standing_jump_from_ground =
        anim->is_in_state(contract::state::Edelsoti) && surface && surface->tochi;
    if (running_jump || standing_jump_from_ground) world().send_message_upwards(*hit->object, contract::message::SoTiBox);
}

}  // namespace afus
