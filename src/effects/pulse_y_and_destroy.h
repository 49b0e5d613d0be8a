// PulseYAndDestroy: a fireball pickup that bobs where it was placed, tilted
// at a fixed angle, and gives the player 6 fireballs when touched.
//
//   settings  pulseSpeed (radians of the bob per second, 2), pulseHeight (metres, 0.5)
//   state     startPos (world, on start)
//   phases    start, update, trigger enter (tag "Player")
//
// The fireballs go on the scene's PlayerAttack3D count and are stored at its
// next throw or "SAVE" volume; the scene's SonCoinsSc plays its pickup sound.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

class PulseYAndDestroy : public Component {
    AFUS_COMPONENT(PulseYAndDestroy, Component)
    static void describe(Describe<PulseYAndDestroy>& d);

    static constexpr Vec3 kTilt{12.904f, 143.994f, 254.314f};  // local Euler degrees
    static constexpr int kFireballs = 6;

    float pulseSpeed = 2.0f;
    float pulseHeight = 0.5f;
    Vec3 startPos;

    void start() override;
    void update() override;
    void on_trigger_enter(Collider& other) override;

private:
    // The destroy waits for the end of the frame; a second collider of the
    // player entering in the same step must not take the pickup twice.
    bool taken_ = false;
};

}  // namespace afus
