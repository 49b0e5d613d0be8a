/*
 * Hangs the player on a wall and picks the next move from the stick and the way the player faces.
 * A qualifying entry snaps the pose and sets ih, and Button1Clicked then maps the two axes and the
 * yaw to a state. Separately, late_update watches the downward moves and ends them at a height
 * band. The hang state and ih must both hold for a press to count.
 */
#include "context/zones/SotiWALLLwall.h"

#include <cmath>

#include "context/zones/zone_common.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace afus {

namespace state = contract::state;

AFUS_DEFINE_COMPONENT(SotiWALLLwall)

void SotiWALLLwall::describe(Describe<SotiWALLLwall>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, pos);
    AFUS_FIELD(d, X);
    AFUS_FIELD(d, Y);
    AFUS_FIELD(d, Z);
    AFUS_FIELD(d, Button1);
    AFUS_FIELD(d, ih);
    d.method("Button1Clicked", &SotiWALLLwall::Button1Clicked);
}

void SotiWALLLwall::start() { zones::bind_button1(Button1, *this); }

void SotiWALLLwall::update() {
    // No inside test is needed here, because Button1Clicked checks ih itself.
    if (world().system<InputSystem>().gamepad_button_pressed(2)) Button1Clicked();
}

void SotiWALLLwall::on_trigger_enter(Collider& other) {
    // Besides the two jumps, this lists each move that Button1Clicked can start, so a move from
    // one hang can end in the next.
    static constexpr std::array<std::string_view, 7> arming = {
        state::sotiRun, state::Edelsoti,        state::sotSotiiCotit, state::sotidawn,
        state::sotiUp,  state::sotiWalllDarwat, state::sotiCotitDawnn};
    if (!zones::is_player(other)) return;
    Object* p = player.get();
    Animator* anim = PL.get();
    if (!p || !zones::in_states(anim, arming)) return;
    p->transform().set_position(pos);
    zones::snap_rotation(*p, X, Y, Z);
    anim->play(state::wallT3angeshe);
    ih = true;
}

void SotiWALLLwall::on_trigger_exit(Collider& other) {
    if (zones::is_player(other)) ih = false;
}

void SotiWALLLwall::Button1Clicked() {
    Object* p = player.get();
    Animator* anim = PL.get();
    if (!ih || !p || !zones::in_state(anim, state::wallT3angeshe)) return;
    const InputSystem& input = world().system<InputSystem>();
    const float h = input.axis_raw("Horizontal");
    const float v = input.axis_raw("Vertical");
    // Whole degrees, halves to the even neighbour (the default rounding mode),
    // so a yaw of 89.6 still counts as facing right.
    const float yaw = std::nearbyint(p->transform().euler_angles().y);
    const bool left = -2 < h && h < -0.5f;
    const bool right = 0.5f < h && h < 2;
    // Away depends on facing: at yaw 90 it is stick left, at yaw 270 stick right. At any other yaw
    // no sideways move is possible.
    const bool away = (left && yaw == 90) || (right && yaw == 270);
    const bool up = 0.5f < v && v < 2;
    const bool down = -2 < v && v < -0.5f;
    const bool level = -0.5f < v && v < 0.5f;
    const bool centred = std::abs(h) < 0.5f;

    // The first match wins. At yaw 90, h = -1 with v = 1 gives sotSotiiCotit, and with v = 0 gives
    // sotiWalllDarwat. A stick at rest reaches the last test and climbs, while h = 0.3 with v = 0
    // matches nothing and next stays empty.
    std::string_view next;
    if (up && away) next = state::sotSotiiCotit;
    else if (level && away) next = state::sotiWalllDarwat;
    else if (up && centred) next = state::sotiUp;
    else if (down && centred) next = state::sotidawn;
    else if (down && away) next = state::sotiCotitDawnn;
    else if (std::abs(h) < 0.01f) next = state::sotiUp;
    if (!next.empty()) anim->play(next);
}

// Whatever the inside flag: the drop may have carried the player out of the
// volume before it reaches the band.
void SotiWALLLwall::late_update() {
    // The upward moves are left out, so a climb through the band is not cut short.
    static constexpr std::array<std::string_view, 3> drops = {state::sotidawn, state::sotiWalllDarwat,
                                                              state::sotiCotitDawnn};
    Object* p = player.get();
    Animator* anim = PL.get();
    if (!p || !zones::in_states(anim, drops)) return;
    const float y = p->transform().position().y;
    // Playing sotiIri leaves the listed states, so the release does not restart on later frames.
    if (kReleaseBandLow < y && y < kReleaseBandHigh) anim->play(state::sotiIri);
}

}  // namespace afus
