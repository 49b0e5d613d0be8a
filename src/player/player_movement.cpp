#include "player/player_movement.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "player/angles.h"
#include "player/contract/player_contract.h"
#include "player/walk_tast.h"

namespace afus {

namespace state = contract::state;
namespace param = contract::param;

AFUS_DEFINE_COMPONENT(PlayerMovement)

void PlayerMovement::describe(Describe<PlayerMovement>& d) {
    AFUS_FIELD(d, Player);
    AFUS_FIELD(d, aceclaration);
    AFUS_FIELD(d, Speedrotation);
    AFUS_FIELD(d, rotBack);
    AFUS_FIELD(d, rr);
    d.method("jump", &PlayerMovement::jump)
        .method("jumpSoti", &PlayerMovement::jumpSoti);
}

bool PlayerMovement::faces_right(float yaw_degrees) {
    // A yaw set to exactly 80 or 100 must not count as facing right.
    const float yaw = settled_degrees(yaw_degrees);
    return yaw > 80.0f && yaw < 100.0f;
}

void PlayerMovement::start() { walk_ = object().get_component<WalkTast>(); }

void PlayerMovement::late_update() {
    const InputSystem& input = world().system<InputSystem>();
    const float h = input.axis_raw("Horizontal");
    const float v = input.axis_raw("Vertical");
    const float dt = world().time().delta_time;
    Animator* anim = Player.get();

    if (Animator* own = object().get_component<Animator>()) own->set_float_damped(param::up, -v, 0.21f, dt);

    rr = faces_right(transform().euler_angles().y);

    if (WalkTast* walk = walk_.get()) walk->set_enabled(anim && anim->is_in_state(state::Edelsoti));

    const Vec3 p = transform().position();
    rotBack = {p.x, p.y, kDepth};
    transform().set_position(rotBack);

    if (!anim) return;
    // The turn needs a non-zero "X" from an earlier frame, so a standing
    // player pushed the other way first drives "X" and turns one frame later.
    for (std::string_view s : {state::BlendTree, state::Edelsoti, state::attack1}) {
        const bool may_turn = anim->is_in_state(s) && anim->get_float(param::X) != 0.0f;
        if (h > 0 && may_turn) transform().set_local_euler_angles({0, 90, 0});
        if (h < 0 && may_turn) transform().set_local_euler_angles({0, -90, 0});
    }

    // rr is the facing before this frame's turn: "X" is the input along the
    // way the player faced while the animation ran.
    const float sign = rr ? 1.0f : -1.0f;
    anim->set_float_damped(param::X, sign * h, Speedrotation, dt);
    anim->set_float_damped(param::Z, sign * v, aceclaration, dt);
}

void PlayerMovement::jump() {
    Animator* anim = Player.get();
    if (!anim) return;
    // Float bounds: an axis scripted or fed as 0.6 is 0.6f, which must not pass.
    const float h = world().system<InputSystem>().axis_raw("Horizontal");
    if (h > -0.6f && h < 0.6f && anim->is_in_state(state::BlendTree)) anim->play(state::Edelsoti);
    if (((h > 0.6f && h < 2.0f) || (h > -2.0f && h < -0.6f)) && anim->is_in_state(state::BlendTree))
        anim->play(state::sotiRun);
}

void PlayerMovement::jumpSoti() {
    Animator* anim = Player.get();
    if (anim && anim->is_in_state(state::BlendTree)) anim->play(state::sotiDarwat);
}

}  // namespace afus
