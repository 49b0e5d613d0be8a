/*
 * Looks ahead each late frame, messages a tagged object and records the result on the animator.
 */
#include "context/ray_cast_ache.h"

#include "context/probe_ray.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RayCastAche)

void RayCastAche::describe(Describe<RayCastAche>& d) {
    AFUS_FIELD(d, dastons);
    AFUS_FIELD(d, layermask);
    AFUS_FIELD(d, FF);
}

void RayCastAche::late_update() {
    // Cleared before the cast so that both ways out of the next test leave it false.
    if (Animator* anim = FF.get()) anim->set_bool(contract::param::Achhe, false);
    auto hit = cast_probe_ray(*this, dastons, layermask);
    if (!hit || !hit_body_object(*hit).compare_tag(contract::tag::Ache)) return;
    // The tag came from the body's object, but the message starts at the collider's own object and
    // climbs from there.
    world().send_message_upwards(*hit->object, contract::message::Achee);
    // Looked up again: a receiver may have removed the animator.
    if (Animator* anim = FF.get()) anim->set_bool(contract::param::Achhe, true);
}

}  // namespace afus
