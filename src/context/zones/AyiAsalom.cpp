/*
 * Starts a forced move in two stages: rotation and animation at once, position afterwards through
 * a sequence.
 */
#include "context/zones/AyiAsalom.h"

#include "context/zones/zone_common.h"

namespace afus {

AFUS_DEFINE_COMPONENT(AyiAsalom)

void AyiAsalom::describe(Describe<AyiAsalom>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, pos);
    AFUS_FIELD(d, X);
    AFUS_FIELD(d, Y);
    AFUS_FIELD(d, Z);
    AFUS_FIELD(d, NomAnimation);
    d.method("Afus", &AyiAsalom::Afus);
}

void AyiAsalom::Afus() {
    Object* p = player.get();
    Animator* anim = PL.get();
    if (!p || !zones::in_state(anim, contract::state::BlendTree)) return;
    zones::snap_rotation(*p, X, Y, Z);
    anim->play(NomAnimation);
    // The sequence outlives this call, so it is given the player reference rather than the pointer
    // p.
    start_sequence(zones::delayed_snap(player, pos));
}

}  // namespace afus
