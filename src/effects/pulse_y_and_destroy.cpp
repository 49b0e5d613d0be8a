/*
 * Each frame the height is worked out afresh from the captured start position and game time, so no
 * drift builds up. A collider tagged as the player ends the bob: the handler marks the pickup
 * taken, schedules its removal, then plays the sound and pays the fireballs.
 */
#include "effects/pulse_y_and_destroy.h"

#include <cmath>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "player/attack/player_attack_3d.h"
#include "player/attack/strike_targets.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(PulseYAndDestroy)

void PulseYAndDestroy::describe(Describe<PulseYAndDestroy>& d) {
    AFUS_FIELD(d, pulseSpeed);
    AFUS_FIELD(d, pulseHeight);
    AFUS_FIELD(d, startPos);
}

void PulseYAndDestroy::start() { startPos = transform().position(); }

void PulseYAndDestroy::update() {
    transform().set_local_euler_angles(kTilt);
    const auto t = static_cast<float>(world().time().time);
    Vec3 p = startPos;
    // With pulseHeight 0.5 and pulseSpeed 2 it swings 0.5 either side of startPos.y, once every
    // 3.14 seconds or so.
    p.y += pulseHeight * std::sin(t * pulseSpeed);
    transform().set_position(p);
}

void PulseYAndDestroy::on_trigger_enter(Collider& other) {
    if (taken_ || !other.object().compare_tag(contract::tag::Player)) return;
    taken_ = true;
    world().destroy(object());
    // The sound hub belongs to progress, which this library does not link:
    // its pickup sound is reached by its class and method names.
    if (Component* hub = attack::scene_component_named(world(), "SonCoinsSc")) hub->call_method("Aache");
    std::vector<PlayerAttack3D*> throwers;
    world().find_all_of_type(throwers);
    if (!throwers.empty()) throwers.front()->JOZZZZ += kFireballs;
}

}  // namespace afus
