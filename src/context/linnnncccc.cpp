/*
 * Casts a ray each late frame and turns a tagged hit into a message; the receivers do the
 * attaching.
 */
#include "context/linnnncccc.h"

#include "context/probe_ray.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(linnnncccc)

void linnnncccc::describe(Describe<linnnncccc>& d) {
    AFUS_FIELD(d, dastons);
    AFUS_FIELD(d, layermask);
}

void linnnncccc::late_update() {
    auto hit = cast_probe_ray(*this, dastons, layermask);
    // The tag is read from the hit collider's own object, so a tag only on its parent body does
    // not count.
    if (!hit || !hit->object->compare_tag(contract::tag::Ajmor9)) return;
    Object& target = *hit->object;
    log_message("Hit Something");
    world().send_message_upwards(target, contract::message::sotiLinc);
}

}  // namespace afus
