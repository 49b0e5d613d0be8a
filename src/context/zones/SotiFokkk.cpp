/*
 * Holds the player on a wall and lets a press choose between up and down. A qualifying entry sets
 * the pose and both flags, which leaving clears again. isOnWall gates the gamepad in update, and
 * oo gates Button1Clicked, which the on-screen click reaches directly.
 */
#include "context/zones/SotiFokkk.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "context/zones/zone_common.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace afus {

namespace state = contract::state;

AFUS_DEFINE_COMPONENT(SotiFokkk)

void SotiFokkk::describe(Describe<SotiFokkk>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, pp);
    AFUS_FIELD(d, pos);
    AFUS_FIELD(d, X);
    AFUS_FIELD(d, Y);
    AFUS_FIELD(d, Z);
    AFUS_FIELD(d, Button1);
    AFUS_FIELD(d, oo);
    AFUS_FIELD(d, isOnWall);
    d.method("Button1Clicked", &SotiFokkk::Button1Clicked);
}

void SotiFokkk::start() { zones::bind_button1(Button1, *this); }

void SotiFokkk::update() {
    if (isOnWall && world().system<InputSystem>().gamepad_button_pressed(2)) Button1Clicked();
}

void SotiFokkk::on_trigger_enter(Collider& other) {
    // The two climbing states are listed beside the jumps, so a player sent up or down from one
    // hang can be caught by another.
    static constexpr std::array<std::string_view, 4> arming = {state::sotiRun, state::Edelsoti, state::sotiUp,
                                                               state::sotidawn};
    if (!zones::is_player(other)) return;
    Object* p = player.get();
    Animator* anim = pp.get();
    if (!p || !zones::in_states(anim, arming)) return;
    anim->play(state::wallT3angeshe);
    p->transform().set_position(pos);
    zones::snap_rotation(*p, X, Y, Z);
    oo = true;
    isOnWall = true;
}

void SotiFokkk::on_trigger_exit(Collider& other) {
    if (!zones::is_player(other)) return;
    oo = false;
    isOnWall = false;
}

void SotiFokkk::Button1Clicked() {
    Animator* anim = pp.get();
    // Once a climb or drop has replaced the hang state, further presses are ignored until the
    // player hangs again.
    if (!oo || !zones::in_state(anim, state::wallT3angeshe)) return;
    const InputSystem& input = world().system<InputSystem>();
    float v = input.axis_raw("Vertical");
    // "Zero" within a relative tolerance with a tiny floor: in practice only
    // an exact zero, the joystick at rest, hands over to the device axis.
    const float tolerance = std::max(0.000001f * std::abs(v), 8 * std::numeric_limits<float>::denorm_min());
    // For v = 0 the tolerance is the tiny floor, so the device axis is read. For v = 0.05 it is
    // 0.00000005, so 0.05 is kept and falls in the dead zone below.
    if (std::abs(v) < tolerance) v = input.device_axis("Vertical");
    if (0.1f < v && v < 2) anim->play(state::sotiUp);
    else if (-2 < v && v < -0.1f) anim->play(state::sotidawn);
}

}  // namespace afus
