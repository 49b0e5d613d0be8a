/*
 * Moves by speed times frame time, then compares the new position with the start captured by start
 * and flips movingRight at either bound.
 */
#include "enemies/bird_patrol.h"

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(BirdPatrol)

void BirdPatrol::describe(Describe<BirdPatrol>& d) {
    AFUS_FIELD(d, speed);
    AFUS_FIELD(d, patrolDistance);
    AFUS_FIELD(d, startPos);
    AFUS_FIELD(d, movingRight);
}

void BirdPatrol::start() { startPos = transform().position(); }

void BirdPatrol::update() {
    const float step = speed * world().time().delta_time;
    // Along its own axes, as a local translation.
    transform().translate(transform().transform_direction({movingRight ? step : -step, 0, 0}));
    const float x = transform().position().x;
    // Each bound counts only in its own direction, so an overshoot cannot flip it twice: from x 10
    // with distance 5, turns come at 15 and 5.
    if (movingRight && x >= startPos.x + patrolDistance) movingRight = false;
    else if (!movingRight && x <= startPos.x - patrolDistance) movingRight = true;
}

}  // namespace afus
