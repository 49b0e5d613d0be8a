#include "context/ray_cast_afus.h"

#include "context/probe_ray.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RayCastAfus)

void RayCastAfus::describe(Describe<RayCastAfus>& d) {
    AFUS_FIELD(d, dastons);
    AFUS_FIELD(d, layermask);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, colorr);
    AFUS_FIELD(d, ac);
    d.method("button", &RayCastAfus::button);
}

void RayCastAfus::start() {
    if (auto* found = world().find_first_of_type<ButtonColorChanger>()) colorr = found;
}

void RayCastAfus::fixed_update() {
    if (ac) stepped_since_press_ = true;
    ButtonColorChanger* highlight = colorr.get();
    if (highlight) highlight->NnTochi();

    auto hit = cast_probe_ray(*this, dastons, layermask);
    if (!hit) return;
    const Animator* anim = player.get();
    if (!anim || !anim->is_in_state(contract::state::BlendTree)) return;
    // Hit data lasts only until the next query, which a receiver may make.
    Object& target = *hit->object;
    if (highlight && target.compare_tag(contract::tag::AfusTouch)) highlight->touch();
    if (ac) world().send_message_upwards(target, contract::message::Afus);
}

// Switching the probe off stops the window's sequence; a press left armed
// would otherwise fire on whatever the ray meets once it is back.
void RayCastAfus::on_disable() {
    stop_sequence(disarm_);
    ac = false;
}

// A second press restarts the window, so a quick double press is not cut
// short by the first one's end. A switched-off probe ignores presses: its
// window could not run, and the press would stay armed for good.
void RayCastAfus::button() {
    if (!is_active_and_enabled()) return;
    stop_sequence(disarm_);
    ac = true;
    stepped_since_press_ = false;
    disarm_ = start_sequence(disarm_after_press());
}

Sequence RayCastAfus::disarm_after_press() {
    co_await wait_seconds(0.01f);
    // At 60 frames a second with 0.02 s steps, one frame in six runs no
    // physics step: wait for the step that sees the press.
    while (!stepped_since_press_) co_await next_physics_step();
    ac = false;
}

}  // namespace afus
