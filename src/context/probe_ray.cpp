/*
 * Gives the probes one shared ray cast and one way to find the object behind a hit.
 */
#include "context/probe_ray.h"

#include "platform/core/object.h"
#include "platform/physics/rigid_body.h"

namespace afus {

std::optional<PhysicsHit> cast_probe_ray(const Component& probe, float dastons, LayerMask layermask) {
    // Written as a negated test so that a NaN length is refused too, which dastons <= 0 would let
    // through.
    if (!(dastons > 0) || layermask.bits == 0) return std::nullopt;
    const Transform& t = probe.transform();
    return PhysicsSystem::of(probe.world()).raycast(t.position(), t.forward(), dastons, layermask);
}

Object& hit_body_object(const PhysicsHit& hit) {
    if (hit.rigidbody) return hit.rigidbody->object();
    return *hit.object;
}

}  // namespace afus
