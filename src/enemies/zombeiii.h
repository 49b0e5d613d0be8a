// The chaser's turn: each frame it swings smoothly to face its target in the
// horizontal plane, and its walk animation carries it there. raycasttttt
// switches it on when its eye sees the player and off at a hiding wall.
#pragma once

#include "platform/core/component.h"

namespace afus {

// settings target, speed (kept for scenes; the walk sets the pace);
// phases update
class zombeiii : public Component {
    AFUS_COMPONENT(zombeiii, Component)
    static void describe(Describe<zombeiii>& d);

    // Fraction of the way turned per frame = kTurnRate x dt x dt (about 0.08
    // at 60 frames per second, 0.33 at 30).
    static constexpr float kTurnRate = 300.0f;

    ObjectRef target;
    float speed = 5;  // not used

    void update() override;
};

}  // namespace afus
