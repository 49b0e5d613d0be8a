// Where root motion meets the world: through the character capsule when the
// object has an enabled one, so that walls and floors stop the character;
// straight on the transform otherwise (doors, props, enemies without one).
#include "platform/animation/animation_local.h"

#include "platform/core/object.h"
#include "platform/physics/character_capsule.h"

namespace afus {

void move_by_root_motion(Object& object, Vec3 world_delta) {
    if (auto* capsule = object.get_component<CharacterCapsule>(); capsule && capsule->is_active_and_enabled()) {
        capsule->move(world_delta);
        return;
    }
    object.transform().translate(world_delta);
}

}  // namespace afus
