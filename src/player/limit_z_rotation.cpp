/*
 * Eases a body's roll back towards zero in physics steps, leaving its x and y angles as read.
 * isCorrecting carries the state between steps and selects which of the two limits applies.
 */
#include "player/limit_z_rotation.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/angles.h"

namespace afus {

AFUS_DEFINE_COMPONENT(LimitZRotation)

void LimitZRotation::describe(Describe<LimitZRotation>& d) {
    AFUS_FIELD(d, maxZRotation);
    AFUS_FIELD(d, cancelCorrectionAngle);
    AFUS_FIELD(d, returnSpeed);
    AFUS_FIELD(d, rb);
    AFUS_FIELD(d, isCorrecting);
}

void LimitZRotation::start() {
    if (!rb) rb = object().get_component<RigidBody>();
}

void LimitZRotation::fixed_update() {
    RigidBody* body = rb.get();
    if (!body) return;
    const Vec3 e = body->rotation().euler();
    const float z = GetZAngle(e.z);
    const float size = std::fabs(settled_degrees(z));  // a roll set to exactly 45 does not exceed 45
    if (!isCorrecting) {
        if (size <= maxZRotation) return;
        isCorrecting = true;
    } else if (size <= cancelCorrectionAngle) {
        isCorrecting = false;
        return;
    }
    // Removes a share of the remaining roll: 60 degrees at 0.02 s and speed 5 becomes 60 x 0.9 =
    // 54. The clamp stops a large returnSpeed from swinging past zero.
    const float roll = z * (1.0f - clamp01(world().time().fixed_delta_time * returnSpeed));
    body->move_rotation(Quat::from_euler(e.x, e.y, roll));
}

}  // namespace afus
