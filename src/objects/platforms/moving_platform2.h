// MovingPlatform2: a hanging platform that runs back and forth along its own
// right axis in physics steps and lets the player hang under it. A player
// close enough while running or jumping is snapped 3 m below it and forced
// into the hang "a3"; while held, the player follows the platform's
// displacement. With the default attachDistanceY of 1 the snap itself puts
// the player out of reach, so the hold ends on the next step; a lasting hang
// needs attachDistanceY of at least 3.
//
// MovingPlatform2, in order:
//   settings     speed 2 m/s, distance 3 m (either side of the start),
//                playerrr, PL (the player animator), attachDistanceX 2 m,
//                attachDistanceY 1 m
//   state        startPos, movingRight (starts true), lastPosition,
//                playerOnPlatform
//   phases       start, fixed_update
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

class MovingPlatform2 : public Component {
    AFUS_COMPONENT(MovingPlatform2, Component)
    static void describe(Describe<MovingPlatform2>& d);

    // ---- settings
    float speed = 2.0f;
    float distance = 3.0f;
    ObjectRef playerrr;
    Ref<Animator> PL;
    float attachDistanceX = 2.0f;
    float attachDistanceY = 1.0f;

    // ---- state
    Vec3 startPos;
    bool movingRight = true;
    Vec3 lastPosition;
    ObjectRef playerOnPlatform;

    // ---- phases
    void start() override;
    void fixed_update() override;

private:
    bool player_qualifies(const Object& player, const Animator& animator) const;
};

}  // namespace afus
