// The bird: flies to and fro along its own x axis, patrolDistance either
// side of where it started, without turning. The bounds are tested on world
// x, so the bird must stand with its x axis along world x.
#pragma once

#include "platform/core/component.h"

namespace afus {

// settings speed, patrolDistance, movingRight; state startPos; phases start, update
class BirdPatrol : public Component {
    AFUS_COMPONENT(BirdPatrol, Component)
    static void describe(Describe<BirdPatrol>& d);

    float speed = 2;           // metres per second
    float patrolDistance = 5;  // metres either side of the start
    Vec3 startPos{};
    bool movingRight = true;

    void start() override;
    void update() override;
};

}  // namespace afus
