/*
 * Turns the animator state into zero, one or two capsule moves per frame. Each move uses the speed
 * left by the previous step, and its collision flags then decide how the next speed is bounded.
 * Gravity keeps the value of the last step, so it is working state as well as a setting.
 */
#include "player/graviti.h"

#include <algorithm>

#include "platform/core/world.h"
#include "player/contract/player_contract.h"

namespace afus {

namespace state = contract::state;

AFUS_DEFINE_COMPONENT(Graviti)

void Graviti::describe(Describe<Graviti>& d) {
    AFUS_FIELD(d, CC);
    AFUS_FIELD(d, Gravity);
    AFUS_FIELD(d, velovity);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, GravitiActiv);
    AFUS_FIELD(d, gravityyy);
    d.method("gravtt", &Graviti::gravtt);
}

void Graviti::accumulate() {
    float y = velovity.y + Gravity * world().time().delta_time;
    // Negative speeds make max a limit on falling: at 0.02 s, -2 - 0.196 = -2.196 goes back to -2.
    // An upward speed passes unchanged.
    if (grounded_) y = std::max(y, kGroundedSpeed);
    velovity.y = std::max(y, kTerminalSpeed);
}

void Graviti::move_step(CharacterCapsule& cc, float g) {
    Gravity = g;
    const std::uint8_t flags = cc.move(velovity * world().time().delta_time);
    // Must be set before accumulate(), so that the step that lands already drops the fall speed to
    // the light press.
    grounded_ = (flags & kCollidedBelow) != 0;
    accumulate();
}

void Graviti::update() {
    CharacterCapsule* cc = CC.get();
    const Animator* anim = player.get();
    if (!cc || !anim) return;
    const std::string& s = anim->current_state_name();

    bool moved = false;
    if (s == state::BlendTree) {
        move_step(*cc, kEarthGravity);
        moved = true;
    }
    if (GravitiActiv && s == state::sotiRun) {
        move_step(*cc, kEarthGravity);
        moved = true;
    }
    if (gravityyy && s == state::attack4) {
        move_step(*cc, 0.0f);
        moved = true;
    }
    if (contract::is_gravity_state(s)) {
        move_step(*cc, kEarthGravity);
    } else if (moved) {
        // sotiRun and attack4 are outside the gravity states: their frame
        // still gains the extra pull without a second move.
        accumulate();
    }
}

void Graviti::gravtt() {
    CharacterCapsule* cc = CC.get();
    if (!cc) return;
    // After an attack4 step Gravity is 0, so a call then moves the capsule without adding speed.
    move_step(*cc, Gravity);
    Gravity = kEarthGravity;
}

}  // namespace afus
