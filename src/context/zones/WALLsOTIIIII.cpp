/*
 * Keeps the player on a straight run along a wall. Entry raises the inside flag, takes the box's
 * world limits and, from an arming state, turns the player and plays the run. late_update then
 * reads that flag and those limits to correct the position, so start must have fetched the
 * collider before the first entry.
 */
#include "context/zones/WALLsOTIIIII.h"

#include <algorithm>

#include "context/zones/zone_common.h"

namespace afus {

namespace state = contract::state;

AFUS_DEFINE_COMPONENT(WALLsOTIIIII)

void WALLsOTIIIII::describe(Describe<WALLsOTIIIII>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, X);
    AFUS_FIELD(d, Y);
    AFUS_FIELD(d, Z);
    AFUS_FIELD(d, lautour);
    AFUS_FIELD(d, cc);
    AFUS_FIELD(d, minX);
    AFUS_FIELD(d, maxX);
    AFUS_FIELD(d, zoneCollider);
}

void WALLsOTIIIII::start() { zoneCollider = object().get_component<BoxCollider>(); }

void WALLsOTIIIII::on_trigger_enter(Collider& other) {
    static constexpr std::array<std::string_view, 4> arming = {state::sotiRun, state::Edelsoti, state::wallSobb,
                                                               state::wallAyi};
    if (!zones::is_player(other)) return;
    cc = true;
    // The extent is taken whatever the state, so a run started later by
    // another zone is still kept on this wall.
    Vec3 lo, hi;
    if (BoxCollider* box = zoneCollider.get(); box && box->bounds(lo, hi)) {
        minX = lo.x;
        maxX = hi.x;
    }
    Object* p = player.get();
    Animator* anim = PL.get();
    // The flag and the limits are already set here, so another state skips only the turn and the
    // run.
    if (!p || !zones::in_states(anim, arming)) return;
    zones::snap_rotation(*p, X, Y, Z);
    anim->play(state::A3you9Wall);
}

void WALLsOTIIIII::on_trigger_exit(Collider& other) {
    if (zones::is_player(other)) cc = false;
}

void WALLsOTIIIII::late_update() {
    Object* p = player.get();
    if (!cc || !p || !zones::in_state(PL.get(), state::A3you9Wall)) return;
    const Vec3 at = p->transform().position();
    // Z stays free. With limits 10 and 20, an X of 23 becomes 20, while 15 is kept.
    p->transform().set_position({std::clamp(at.x, minX, maxX), lautour, at.z});
}

}  // namespace afus
