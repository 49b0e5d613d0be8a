/*
 * Finds components and reads their bool fields by name through the type registry, with an
 * unregistered class or an unmatched field ending in null or false rather than an error.
 */
#include "player/attack/strike_targets.h"

#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace afus::attack {

Component* first_component_named(const Object& object, std::string_view type_name) {
    const TypeInfo* type = TypeRegistry::instance().find(type_name);
    return type ? object.get_component(*type) : nullptr;
}

Component* scene_component_named(World& world, std::string_view type_name) {
    const TypeInfo* type = TypeRegistry::instance().find(type_name);
    if (!type) return nullptr;
    std::vector<Component*> found;
    world.find_all_of_type(*type, found);
    // The list may still hold destroyed components, which are passed over.
    for (Component* c : found)
        if (!c->is_destroyed()) return c;
    return nullptr;
}

bool read_bool_field(Component& component, std::string_view field) {
    const TypeInfo& type = component.type();
    const FieldInfo* f = type.find_field(field);
    if (!f) return false;
    const Value v = f->get(type.self(&component));
    // The kind is tested first, so a field that is not a bool reads as false.
    return v.kind() == Value::Kind::Bool && v.as_bool();
}

}  // namespace afus::attack
