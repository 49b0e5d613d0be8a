/*
 * Catches a player in mid-jump inside a volume and hangs it at a set or computed place. Handlers
 * filter the collider, resolve references and test the animator state before they pose the player
 * and play the catch. Some write the position at once, others leave it to a delayed sequence
 * started after the state is forced. Two zones also let go into the fall, one when the volume is
 * left and one on a button click.
 */
#include "context/zones/jump_catch_zones.h"

#include "context/zones/zone_common.h"
#include "context/zones/zone_markers.h"
#include "platform/core/world.h"
#include "player/player_movement.h"

namespace afus {

namespace state = contract::state;
using zones::in_state;
using zones::in_states;
using zones::is_player;

// ---------------------------------------------------------------- SOTIIISPIII
AFUS_DEFINE_COMPONENT(SOTIIISPIII)

void SOTIIISPIII::describe(Describe<SOTIIISPIII>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, pos);
    AFUS_FIELD(d, X);
    AFUS_FIELD(d, Y);
    AFUS_FIELD(d, Z);
}

void SOTIIISPIII::on_trigger_stay(Collider& other) {
    static constexpr std::array<std::string_view, 4> arming = {state::sotiRun, state::Edelsoti, state::jumbSpi,
                                                               state::AyiTIYOTH};
    if (!is_player(other)) return;
    Object* p = player.get();
    Animator* anim = PL.get();
    if (!p || !in_states(anim, arming)) return;
    zones::snap_rotation(*p, X, Y, Z);
    anim->play(state::A3YOYA9sOTI);
    // Started only on a catch. Run on every step inside, it would keep pulling the player back to
    // pos while the move plays.
    start_sequence(zones::delayed_snap(player, pos));
}

// ---------------------------------------------------------------- SotiColider
AFUS_DEFINE_COMPONENT(SotiColider)

void SotiColider::describe(Describe<SotiColider>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, pos);
    AFUS_FIELD(d, X);
    AFUS_FIELD(d, Y);
    AFUS_FIELD(d, Z);
}

void SotiColider::on_trigger_stay(Collider& other) {
    // Holds the four arming states of SOTIIISPIII plus sotiMachinn, sotSotiiCotit and sotiUp, so
    // this volume can also interrupt those three moves.
    static constexpr std::array<std::string_view, 7> arming = {state::sotiRun,      state::Edelsoti, state::sotiMachinn,
                                                               state::sotSotiiCotit, state::sotiUp,   state::jumbSpi,
                                                               state::AyiTIYOTH};
    if (!is_player(other)) return;
    Object* p = player.get();
    Animator* anim = PL.get();
    if (!p || !in_states(anim, arming)) return;
    zones::snap_rotation(*p, X, Y, Z);
    anim->play(state::AyiSor);
    start_sequence(zones::delayed_snap(player, pos));
}

// ---------------------------------------------------------------- SotiAKANNN
AFUS_DEFINE_COMPONENT(SotiAKANNN)

void SotiAKANNN::describe(Describe<SotiAKANNN>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, Rochi);
    AFUS_FIELD(d, jj);
    AFUS_FIELD(d, yy);
}

void SotiAKANNN::on_trigger_stay(Collider& other) {
    if (!is_player(other)) return;
    Object* p = player.get();
    Object* marker = Rochi.get();
    PlayerMovement* movement = jj.get();
    NnSotii* detector = yy.get();
    Animator* anim = PL.get();
    if (!p || !marker || !movement || !detector) return;
    // Tested again on every step, so a player who turns right, or a ledge that clears, while the
    // jump is still playing inside is caught on a later step.
    if (!movement->rr || detector->nnsoti) return;
    if (!in_states(anim, zones::jump_states)) return;
    // The hang point is fixed now; only its application waits.
    const Vec3 hang{transform().position().x + 0.01f, marker->transform().position().y + 0.1f,
                    p->transform().position().z};
    // With the zone at X 20, the marker at Y 6 and the player at Z 1, the hang point is (20.01,
    // 6.1, 1), so the player's depth is kept. No rotation is set, since only a player already
    // facing right gets this far.
    anim->play(state::AyiSor);
    start_sequence(zones::delayed_snap(player, hang));
}

// ---------------------------------------------------------------- sotiSpisyal
AFUS_DEFINE_COMPONENT(sotiSpisyal)

void sotiSpisyal::describe(Describe<sotiSpisyal>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, box);
    AFUS_FIELD(d, pos);
    AFUS_FIELD(d, X);
    AFUS_FIELD(d, Y);
    AFUS_FIELD(d, Z);
}

void sotiSpisyal::on_trigger_stay(Collider& other) {
    if (!is_player(other)) return;
    Object* p = player.get();
    Object* b = box.get();
    Animator* anim = PL.get();
    if (!p || !b || !in_states(anim, zones::jump_states)) return;
    // Trigger callbacks run in the physics step: its time, not the frame's.
    const float dt = world().time().fixed_delta_time;
    zones::snap_rotation(*p, X, Y, Z);
    // With a physics step of 0.02 s and the box at y = 10, the drop is 67.3 * 0.02 = 1.346, so the
    // player is put at 8.654.
    p->transform().set_position({pos.x, b->transform().position().y - 67.3f * dt, pos.z});
    anim->play(state::AyiSor4);
}

// ---------------------------------------------------------------- SOTIIIIIIHHH
AFUS_DEFINE_COMPONENT(SOTIIIIIIHHH)

void SOTIIIIIIHHH::describe(Describe<SOTIIIIIIHHH>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, box);
    AFUS_FIELD(d, X);
    AFUS_FIELD(d, Y);
    AFUS_FIELD(d, Z);
}

void SOTIIIIIIHHH::on_trigger_stay(Collider& other) {
    if (!is_player(other)) return;
    Object* p = player.get();
    Object* b = box.get();
    Animator* anim = PL.get();
    if (!p || !b || !in_states(anim, zones::jump_states)) return;
    const Vec3 at = b->transform().position();
    zones::snap_rotation(*p, X, Y, Z);
    // The offsets follow the world axes and ignore the box's rotation: a box at (100, 20, 3) gives
    // (95.5, 17.5, 3).
    p->transform().set_position({at.x - 4.5f, at.y - 2.5f, at.z});
    anim->play(state::AyiSor3);
}

// ---------------------------------------------------------------- sotiPotoo
AFUS_DEFINE_COMPONENT(sotiPotoo)

void sotiPotoo::describe(Describe<sotiPotoo>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, pos);
    AFUS_FIELD(d, X);
    AFUS_FIELD(d, Y);
    AFUS_FIELD(d, Z);
}

void sotiPotoo::on_trigger_stay(Collider& other) {
    if (!is_player(other)) return;
    Object* p = player.get();
    Animator* anim = PL.get();
    if (!p || !in_states(anim, zones::jump_states)) return;
    zones::snap_rotation(*p, X, Y, Z);
    // The z of pos is ignored: (5, 2, 7) puts the player at (5, 2, 0).
    p->transform().set_position({pos.x, pos.y, 0});
    anim->play(state::SobAsalom);
}

// Needs only the animator, so the fall plays even when the player reference does not resolve.
void sotiPotoo::on_trigger_exit(Collider& other) {
    if (!is_player(other)) return;
    if (Animator* anim = PL.get()) anim->play(state::sotiIri);
}

// ---------------------------------------------------------------- T3ANGGGECHEpIKI
AFUS_DEFINE_COMPONENT(T3ANGGGECHEpIKI)

void T3ANGGGECHEpIKI::describe(Describe<T3ANGGGECHEpIKI>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, pos);
    AFUS_FIELD(d, Button1);
    d.method("Button1Clicked", &T3ANGGGECHEpIKI::Button1Clicked);
}

// The click handler is the one place in this class that ends the hang, so it is bound at start,
// ahead of the catches.
void T3ANGGGECHEpIKI::start() { zones::bind_button1(Button1, *this); }

// Tested on entry only: a jump that begins when the player is already inside is not caught.
void T3ANGGGECHEpIKI::on_trigger_enter(Collider& other) {
    if (!is_player(other)) return;
    Object* p = player.get();
    Animator* anim = PL.get();
    if (!p || !in_states(anim, zones::jump_states)) return;
    // Only the position is set; the player keeps the rotation it came in with.
    p->transform().set_position(pos);
    anim->play(state::a3yoya9HAJA);
}

// No inside test: the hang can only be left by this button, wherever the
// player has been carried meanwhile.
void T3ANGGGECHEpIKI::Button1Clicked() {
    Animator* anim = PL.get();
    // A click in another state does nothing, so a second click does not restart the fall.
    if (in_state(anim, state::a3yoya9HAJA)) anim->play(state::sotiIri);
}

}  // namespace afus
