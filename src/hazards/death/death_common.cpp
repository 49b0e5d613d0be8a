/*
 * Takes chosen movement components off an object and asks the scene manager for a reload. Three of
 * the components are found by type, the carrier by its registered name, so this code needs no
 * declaration of that class.
 */
#include "hazards/death/death_common.h"

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/physics/character_capsule.h"
#include "platform/scene/scene_manager.h"
#include "player/graviti.h"
#include "player/ground_checks.h"

namespace afus::death {

namespace {

template <class T>
void destroy_first_below(Object& root) {
    if (T* c = root.get_component_in_children<T>(true)) root.world().destroy(*c);
}

}  // namespace

void destroy_component_named(Object& object, std::string_view type_name) {
    const TypeInfo* type = TypeRegistry::instance().find(type_name);
    if (!type) return;
    if (Component* c = object.get_component(*type)) object.world().destroy(*c);
}

void remove_movement(Object& player, unsigned which) {
    // Each bit is tested alone, so callers can combine them freely; kGraviti with kCarrier leaves
    // the capsule and the ground check in place.
    if (which & kGraviti) destroy_first_below<Graviti>(player);
    if (which & kCapsule) destroy_first_below<CharacterCapsule>(player);
    if (which & kCarrier) destroy_component_named(player, "gfgfg");
    if (which & kGroundCheck) destroy_first_below<GroundCheckWithRaycast>(player);
}

void reload_level(World& world) { world.system<SceneManager>().request_reload(); }

}  // namespace afus::death
