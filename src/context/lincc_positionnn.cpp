/*
 * Attaches one referenced object to another, acting only when the parent is not already right.
 */
#include "context/lincc_positionnn.h"

#include "platform/core/object.h"

namespace afus {

AFUS_DEFINE_COMPONENT(linccPositionnn)

void linccPositionnn::describe(Describe<linccPositionnn>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, pp);
}

void linccPositionnn::late_update() {
    Object* hero = player.get();
    Object* carrier = pp.get();
    if (!hero || !carrier || hero->parent() == carrier) return;
    // A carrier at or below the player would close a loop in the hierarchy.
    if (carrier == hero || carrier->is_descendant_of(*hero)) return;
    hero->set_parent(carrier, true);
}

}  // namespace afus
