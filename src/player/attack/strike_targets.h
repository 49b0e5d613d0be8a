// The operations the sword and the pickups reach on other subsystems'
// components, found by class name through the registry. The player library
// sits below enemies, hazards, puzzles and progress (they all read the player
// contract), so it cannot link them; the registry's named methods are the
// same operations the scenes bind.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/value.h"

namespace afus::attack {

// The first component of `object` whose class is `type_name` (or derives
// from it); null when the class is not registered or the object has none.
Component* first_component_named(const Object& object, std::string_view type_name);

// The scene's first live component of class `type_name`, on an active object.
Component* scene_component_named(World& world, std::string_view type_name);

// The bool field `field` of `component`; false when it has no such bool.
bool read_bool_field(Component& component, std::string_view field);

}  // namespace afus::attack
