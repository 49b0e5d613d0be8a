#include "objects/platforms/agheyiii.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(agheyiii)

void agheyiii::describe(Describe<agheyiii>& d) { AFUS_FIELD(d, uu); }

void agheyiii::on_trigger_enter(Collider& other) {
    // Only the first touch counts: a second landing must not push the end back.
    if (uu || !other.object().compare_tag(contract::tag::Player)) return;
    uu = true;
    world().destroy(object(), kLifetime);
}

void agheyiii::late_update() {
    if (uu) transform().translate(Vec3::down() * (kFallSpeed * world().time().delta_time));
}

}  // namespace afus
