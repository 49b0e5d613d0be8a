#include "context/tast_aziz.h"

#include "context/probe_ray.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(TastAziz)

void TastAziz::describe(Describe<TastAziz>& d) {
    AFUS_FIELD(d, dastons);
    AFUS_FIELD(d, layermask);
    AFUS_FIELD(d, Player);
    AFUS_FIELD(d, colorr);
    AFUS_FIELD(d, yy);
    AFUS_FIELD(d, tuchi);
    d.method("onTouch", &TastAziz::onTouch).method("offTouch", &TastAziz::offTouch);
}

void TastAziz::start() {
    if (auto* found = world().find_first_of_type<ButtonColorChanger>()) colorr = found;
}

void TastAziz::update() {
    Animator* anim = Player.get();
    if (!anim) return;
    anim->set_bool(contract::param::ziz, false);

    auto hit = cast_probe_ray(*this, dastons, layermask);
    if (!hit) return;  // tuchi keeps the last hit's value
    Object& target = *hit->object;
    if (anim->is_in_state(contract::state::BlendTree))
        if (ButtonColorChanger* highlight = colorr.get()) highlight->touch();
    world().send_message_upwards(target, contract::message::Ouiziz);
    // A receiver may have removed the player; look again.
    if (Animator* still = Player.get()) still->set_bool(contract::param::ziz, yy);
    tuchi = yy;
}

// A push starts only from ground locomotion; once started it lasts through
// the push state until the button is let go.
void TastAziz::onTouch() {
    const Animator* anim = Player.get();
    if (anim && anim->is_in_state(contract::state::BlendTree)) yy = true;
}

void TastAziz::offTouch() { yy = false; }

}  // namespace afus
