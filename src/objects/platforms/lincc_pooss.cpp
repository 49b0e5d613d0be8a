/*
 * Moves block and player by the same step on each LINCE() call, and separately checks the block's
 * x every frame to enable a collider.
 */
#include "objects/platforms/lincc_pooss.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace afus {

AFUS_DEFINE_COMPONENT(LinccPOOSS)

void LinccPOOSS::describe(Describe<LinccPOOSS>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, SPEED);
    AFUS_FIELD(d, colliderpp);
    d.method("LINCE", &LinccPOOSS::LINCE);
}

void LinccPOOSS::LINCE() {
    Object* hero = player.get();
    const float x = transform().position().x;
    // The range is tested before the step, so the last push may carry the block just past
    // kPushToX, where further calls do nothing.
    if (!hero || !(x > kPushFromX && x < kPushToX)) return;
    const Vec3 step{SPEED * world().time().delta_time, 0, 0};
    hero->transform().translate(step);
    transform().translate(step);
}

void LinccPOOSS::late_update() {
    if (transform().position().x <= kColliderFromX) return;
    if (Object* target = colliderpp.get())
        if (auto* box = target->get_component<BoxCollider>(); box && !box->enabled()) box->set_enabled(true);
}

}  // namespace afus
