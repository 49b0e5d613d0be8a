/*
 * Turns the object a part of the remaining way toward its target on each update; it changes only
 * the rotation, not the position.
 */
#include "enemies/zombeiii.h"

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(zombeiii)

void zombeiii::describe(Describe<zombeiii>& d) {
    AFUS_FIELD(d, target);
    AFUS_FIELD(d, speed);
}

void zombeiii::update() {
    const Object* t = target.get();
    if (!t) return;
    Vec3 look = t->transform().position() - transform().position();
    // Keeps the chaser upright when the target is higher or lower.
    look.y = 0;
    // Standing on the target gives no direction to face.
    if (look.length_squared() < 1e-10f) return;
    const float dt = world().time().delta_time;
    transform().set_rotation(slerp(transform().rotation(), Quat::look_rotation(look, Vec3::up()), kTurnRate * dt * dt));
}

}  // namespace afus
