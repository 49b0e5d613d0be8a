/*
 * Casts the enemies' forward rays and fans and acts on the nearest foreign hit. AiRayCast turns
 * its spider at an obstacle and then goes blind for a moment, so that one wall does not turn it
 * again at once. The fan turns a walking zombie for each ray that meets the player, and the last
 * component enables or disables a zombeiii by the tag of what it hits.
 */
#include "enemies/enemy_rays.h"

#include "enemies/enemy_common.h"
#include "player/contract/player_contract.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace afus {

// ---------------------------------------------------------------- AiRayCast
AFUS_DEFINE_COMPONENT(AiRayCast)

void AiRayCast::describe(Describe<AiRayCast>& d) {
    AFUS_FIELD(d, detectionDistance);
    AFUS_FIELD(d, layerMask);
    AFUS_FIELD(d, aiSpider);
    AFUS_FIELD(d, isRotating);
    d.method("RestoreDetectionDistance", &AiRayCast::RestoreDetectionDistance);
}

void AiRayCast::late_update() {
    const auto hit = enemy::raycast_from(object(), transform().position(), transform().forward(), detectionDistance,
                                         layerMask);
    if (!hit || isRotating) return;
    enemy::turn_about(aiSpider.get());
    // A zero length makes raycast_from return no hit, so the ray is off in addition to the
    // isRotating test until pause() restores both.
    detectionDistance = 0;
    RestoreDetectionDistance();
}

// Also registered by name, so a call from elsewhere starts the same pause without a turn.
void AiRayCast::RestoreDetectionDistance() { start_sequence(pause()); }

// The flag goes up before the wait and comes down after the distance is back, so late_update
// cannot turn the spider while the sequence waits.
Sequence AiRayCast::pause() {
    isRotating = true;
    co_await wait_seconds(kPause);
    detectionDistance = kDefaultDistance;
    isRotating = false;
}

// ---------------------------------------------------------------- raycastAmammm
AFUS_DEFINE_COMPONENT(raycastAmammm)

void raycastAmammm::describe(Describe<raycastAmammm>& d) {
    AFUS_FIELD(d, fov);
    AFUS_FIELD(d, iterations);
    AFUS_FIELD(d, viewRange);
    AFUS_FIELD(d, dastons);
    AFUS_FIELD(d, layermask);
    AFUS_FIELD(d, zombie);
    AFUS_FIELD(d, ZZ);
    d.method("waliii", &raycastAmammm::waliii);
}

void raycastAmammm::update() {
    // The bound is inclusive and the step is one degree: the default 50 casts 51 rays, from 0 to
    // 50 degrees. Zero still casts the straight ray, and a negative value casts none.
    for (int i = 0; i <= iterations; ++i) {
        // Read each time: a turn of the walker carrying this fan swings the rest of it.
        const Transform& t = transform();
        const Vec3 dir = Quat::angle_axis(static_cast<float>(i), t.up()) * t.forward();
        const auto hit = enemy::raycast_from(object(), t.position(), dir, viewRange, layermask);
        // The state is asked again for each ray. If the zombie carries this fan and ray 10 turns
        // it, ray 11 points the opposite way and usually misses the player; a fan that does not
        // turn with it can flip the zombie several times in one update. hit->object needs no test,
        // as raycast_from skips hits without an object.
        if (hit && enemy::in_state(ZZ, enemy::state::walk) && hit->object->compare_tag(contract::tag::Player))
            enemy::turn_about(zombie.get());
    }
}

// ---------------------------------------------------------------- raycasttttt
AFUS_DEFINE_COMPONENT(raycasttttt)

void raycasttttt::describe(Describe<raycasttttt>& d) {
    AFUS_FIELD(d, dastons);
    AFUS_FIELD(d, layermask);
    AFUS_FIELD(d, aa);
    d.method("waliii", &raycasttttt::waliii);
}

void raycasttttt::update() {
    const auto hit = enemy::raycast_from(object(), transform().position(), transform().forward(), dastons, layermask);
    Object* carrier = aa.get();
    zombeiii* chaser = carrier ? carrier->get_component<zombeiii>() : nullptr;
    // A miss leaves the chaser as it was: once switched on, it goes on chasing after the player
    // leaves the ray, until a hit on the other tag switches it off.
    if (!hit) {
        log_message(kMissLog);
        return;
    }
    log_message(kHitLog);
    // The chaser may be absent, in which case the hit is only logged. An object with neither tag
    // changes nothing, yet as the nearest hit it hides whatever stands behind it.
    if (chaser && hit->object->compare_tag(contract::tag::Player)) chaser->set_enabled(true);
    if (chaser && hit->object->compare_tag(contract::tag::Mataba3che)) chaser->set_enabled(false);
}

}  // namespace afus
