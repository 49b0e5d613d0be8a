/*
 * Moves, turns or re-animates the player as it enters or stays in a volume. Each handler first
 * filters for the player's collider, then resolves its references, and only then acts. No
 * component stores progress between calls: the zones that test a state ask the animator again
 * every time.
 */
#include "context/zones/hold_and_release_zones.h"

#include "context/zones/zone_common.h"

namespace afus {

namespace state = contract::state;
using zones::in_state;
using zones::in_states;
using zones::is_player;

// ---------------------------------------------------------------- DawnSoti
AFUS_DEFINE_COMPONENT(DawnSoti)

void DawnSoti::describe(Describe<DawnSoti>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, X);
    AFUS_FIELD(d, Y);
    AFUS_FIELD(d, Z);
}

void DawnSoti::on_trigger_enter(Collider& other) {
    // The state is tested only at entry, so a player who reaches one of these states when already
    // inside is not caught until it enters again.
    static constexpr std::array<std::string_view, 2> arming = {state::sotiUp, state::sotiWalllDarwat};
    if (!is_player(other)) return;
    Object* p = player.get();
    Animator* anim = PL.get();
    if (!p || !in_states(anim, arming)) return;
    zones::snap_rotation(*p, X, Y, Z);
    anim->play(state::sotidawn);
}

// ---------------------------------------------------------------- wwwwwww
AFUS_DEFINE_COMPONENT(wwwwwww)

void wwwwwww::describe(Describe<wwwwwww>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
}

void wwwwwww::on_trigger_stay(Collider& other) {
    static constexpr std::array<std::string_view, 3> arming = {state::sotiRun, state::Edelsoti, state::sotiIri};
    if (!is_player(other)) return;
    Object* p = player.get();
    if (!p || !in_states(PL.get(), arming)) return;
    // Each call builds on the height the last one left: from y = 10, three steps give 14, 18 and
    // 22 if nothing else moves the player.
    zones::set_world_y(*p, p->transform().position().y + 4);
}

// ---------------------------------------------------------------- sotiiiiiIhh
AFUS_DEFINE_COMPONENT(sotiiiiiIhh)

void sotiiiiiIhh::describe(Describe<sotiiiiiIhh>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, ss);
}

void sotiiiiiIhh::on_trigger_stay(Collider& other) {
    if (!is_player(other)) return;
    Object* p = player.get();
    Animator* anim = ss.get();
    // Both references must resolve before the pin, so a missing animator also leaves X untouched.
    if (!p || !anim) return;
    zones::set_world_x(*p, kPinnedX);
    anim->play(state::jumbSpi);
}

// ---------------------------------------------------------------- SotiIriiiiiiiiii
AFUS_DEFINE_COMPONENT(SotiIriiiiiiiiii)

void SotiIriiiiiiiiii::describe(Describe<SotiIriiiiiiiiii>& d) { AFUS_FIELD(d, PL); }

void SotiIriiiiiiiiii::on_trigger_stay(Collider& other) {
    if (!is_player(other)) return;
    Animator* anim = PL.get();
    // Tested on stay, so a drop that begins inside the volume is still caught. Once the animator
    // reports the fall, the test fails and the fall is not restarted.
    if (in_state(anim, state::sotidawn)) anim->play(state::sotiIri);
}

// ---------------------------------------------------------------- coliderrSSs
AFUS_DEFINE_COMPONENT(coliderrSSs)

void coliderrSSs::describe(Describe<coliderrSSs>& d) {
    AFUS_FIELD(d, playerrr);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, gh);
}

void coliderrSSs::on_trigger_enter(Collider& other) {
    if (!is_player(other)) return;
    Object* p = playerrr.get();
    Animator* anim = PL.get();
    // Tangachhhhh also forces a3, so entering here can end its hold: sotiIri is not one of its
    // arming states.
    if (!p || !in_state(anim, state::a3)) return;
    zones::snap_rotation(*p, 0, gh, 0);
    anim->play(state::sotiIri);
}

// ---------------------------------------------------------------- Tangachhhhh
AFUS_DEFINE_COMPONENT(Tangachhhhh)

void Tangachhhhh::describe(Describe<Tangachhhhh>& d) {
    AFUS_FIELD(d, playerrr);
    AFUS_FIELD(d, PL);
}

void Tangachhhhh::on_trigger_stay(Collider& other) {
    static constexpr std::array<std::string_view, 3> arming = {state::sotiRun, state::a3, state::Edelsoti};
    if (!is_player(other)) return;
    Object* p = playerrr.get();
    Animator* anim = PL.get();
    if (!p || !in_states(anim, arming)) return;
    // The anchor is this zone's own transform, read on each call, so the hold follows a zone that
    // moves. A zone at (10, 5, 2) puts the player at (9.8, 2, 2).
    const Vec3 at = transform().position();
    p->transform().set_position({at.x - 0.2f, at.y - 3, at.z});
    anim->play(state::a3);
}

}  // namespace afus
