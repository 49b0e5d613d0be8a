// PlayerMovement: feeds the move axes into the player animator, keeps the
// player on its depth plane and turns it to face the input.
//
// Walking and running are the root motion of "Blend Tree"; this component
// never moves the player along x. It runs after animation, so what it writes
// ("X", "Z", "up", the facing, the depth) is what the next frame starts from.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

class WalkTast;

class PlayerMovement : public Component {
    AFUS_COMPONENT(PlayerMovement, Component)
    static void describe(Describe<PlayerMovement>& d);

    // The depth plane every level is built on, metres of world z.
    static constexpr float kDepth = -0.98f;

    // ---- settings
    Ref<Animator> Player;            // the player animator: tested and forced by jump, fed "X" and "Z"
    float aceclaration = 0.41f;      // seconds: damping time of "Z"
    float Speedrotation = 0.21f;     // seconds: damping time of "X"

    // ---- state
    Vec3 rotBack;                    // the position the depth lock last wrote
    bool rr = false;                 // facing right: world yaw strictly between 80 and 100 degrees

    // ---- phases
    void start() override;
    void late_update() override;     // after animation: "up", rr, WalkTast, depth lock, facing, "X"/"Z"

    // ---- entry points (the jump buttons)
    // From "Blend Tree": "Edelsoti" when the horizontal axis lies strictly
    // inside (-0.6, 0.6), "sotiRun" when it lies strictly beyond ±0.6 (up to
    // ±2); exactly ±0.6 does nothing.
    void jump();
    // From "Blend Tree": "sotiDarwat", whatever the axis.
    void jumpSoti();

    // ---- queries
    // The facing test on a yaw in degrees [0, 360), as rr uses it.
    static bool faces_right(float yaw_degrees);

private:
    Ref<WalkTast> walk_;
};

}  // namespace afus
