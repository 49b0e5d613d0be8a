// Physics materials as files: content/.../NAME.material.json holds
//     { "dynamicFriction": 0.6, "staticFriction": 0.6, "bounciness": 0,
//       "frictionCombine": "Average", "bounceCombine": "Average" }
// (every field optional, the defaults as here; combine modes Average,
// Minimum, Multiply or Maximum). Inline values in scene files use the same fields.
#pragma once

#include <string>

#include "platform/physics/physics_types.h"

namespace afus {

// Reads a material file given by its path under content/. On failure returns
// false, leaves `out` alone and sets `error` to one line naming the file and
// the field.
bool load_physics_material(const std::string& asset_path, PhysicsMaterial& out, std::string& error);

}  // namespace afus
