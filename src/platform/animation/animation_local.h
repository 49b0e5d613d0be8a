// Private to the animation module.
#pragma once

#include "platform/core/math.h"

namespace afus {

class Object;

// Moves `object` by one evaluation's root motion (world metres). Through its
// character capsule when it has an enabled one, so that walls and floors stop
// it; otherwise straight on the transform.
void move_by_root_motion(Object& object, Vec3 world_delta);

}  // namespace afus
