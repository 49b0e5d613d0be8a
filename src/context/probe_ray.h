// The ray every probe casts: from the probe object's world position along its
// forward axis, at most `dastons` long, against `layermask`, nearest hit.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/physics/physics_system.h"

namespace afus {

// Empty when nothing is hit, and always for a zero or negative length (a
// probe the scene left unset must never reach anything).
std::optional<PhysicsHit> cast_probe_ray(const Component& probe, float dastons, LayerMask layermask);

// The object a hit "belongs to" for tag tests: the rigid body's object when
// the hit collider is part of a body, else the collider's own object.
Object& hit_body_object(const PhysicsHit& hit);

}  // namespace afus
