/*
 * Turns its object to a new yaw in two stages: on_trigger_enter checks the tag, stores the target
 * and raises shouldRotate, then update blends towards it and lowers the flag.
 */
#include "player/rotate_player_on_enter.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RotatePlayerOnEnter)

void RotatePlayerOnEnter::describe(Describe<RotatePlayerOnEnter>& d) {
    AFUS_FIELD(d, triggerTag);
    AFUS_FIELD(d, rotationAngle);
    AFUS_FIELD(d, rotationSpeed);
    AFUS_FIELD(d, shouldRotate);
    AFUS_FIELD(d, targetRotation);
}

void RotatePlayerOnEnter::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag(triggerTag)) return;
    const float yaw = transform().euler_angles().y;
    // Counts from the yaw reached so far: an entry at 60 degrees with the default 180 aims at 240,
    // even in mid-turn.
    targetRotation = Quat::from_euler(0, yaw + rotationAngle, 0);
    shouldRotate = true;
}

void RotatePlayerOnEnter::update() {
    if (!shouldRotate) return;
    const Quat r = nlerp(transform().rotation(), targetRotation, world().time().delta_time * rotationSpeed);
    transform().set_rotation(r);
    if (angle_between(r, targetRotation) < 1.0f) {
        transform().set_rotation(targetRotation);
        shouldRotate = false;
    }
}

}  // namespace afus
