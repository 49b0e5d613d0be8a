/*
 * Decides each frame whether the stick opposes the facing while an obstacle is ahead, and keeps
 * the answer in tochhhi for other objects to read.
 */
#include "context/nn_dhagar.h"

#include "context/probe_ray.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(NnDhagar)

void NnDhagar::describe(Describe<NnDhagar>& d) {
    AFUS_FIELD(d, dastons);
    AFUS_FIELD(d, layermask);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, Ss);
    AFUS_FIELD(d, tochhhi);
}

void NnDhagar::update() {
    auto hit = cast_probe_ray(*this, dastons, layermask);
    // A clear ray is the one case that lowers the flag; with a hit, letting go of the stick leaves
    // it as it was.
    if (!hit) {
        tochhhi = false;
        return;
    }
    Object& target = *hit->object;
    Animator* anim = player.get();
    const PlayerMovement* movement = Ss.get();
    if (anim && movement && anim->is_in_state(contract::state::dhagar)) {
        const float h = world().system<InputSystem>().axis_raw("Horizontal");
        // Facing right (rr true) with the stick at -1 counts as against; at +1 or 0 it does not.
        const bool against_facing = (h < 0 && movement->rr) || (h > 0 && !movement->rr);
        if (against_facing) {
            tochhhi = true;
            anim->set_float(contract::param::X, 0);
        }
    }
    // No component answers it; kept so a receiver could.
    world().send_message_upwards(target, contract::message::NnDhagar);
}

}  // namespace afus
