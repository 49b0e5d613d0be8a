// MovingPlatform: ping-pongs between its start and `distance` metres along
// `moveDirection`, phased by the global game clock so that every such
// platform of a level moves in step whatever its own start. Its `velocity`
// is what gfgfg adds to a rider standing on it.
//
// MovingPlatform, in order:
//   settings     moveDirection (1, 0, 0), speed 2 (clock multiplier),
//                distance 5 m
//   state        startPos, lastPos, velocity (m/s; zero on a frame of zero
//                frame time, such as while paused)
//   phases       start, update
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

class MovingPlatform : public Component {
    AFUS_COMPONENT(MovingPlatform, Component)
    static void describe(Describe<MovingPlatform>& d);

    // ---- settings
    Vec3 moveDirection{1, 0, 0};
    float speed = 2.0f;
    float distance = 5.0f;

    // ---- state
    Vec3 startPos;
    Vec3 lastPos;
    Vec3 get_velocity() const { return velocity_; }
    void set_velocity(Vec3 v) { velocity_ = v; }

    // ---- phases
    void start() override;
    void update() override;

    // Offset along the path at game time `t` seconds: 0 at t = 0, `distance`
    // at half a cycle (distance / speed seconds).
    float offset_at(double t) const;

private:
    Vec3 velocity_;
};

}  // namespace afus
