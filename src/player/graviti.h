// Graviti: the downward pull on the player's capsule in the gravity states
// of the player animator.
//
// A move step with g sets Gravity = g, moves the capsule by velovity x frame
// time, then adds Gravity x frame time to velovity.y. Each frame, in order:
// "Blend Tree" makes a move step with -9.81; "sotiRun" with GravitiActiv
// makes one; "attack4" with gravityyy makes one with 0; then any gravity
// state makes one with -9.81 (so "Blend Tree" makes two per frame).
//
// The stored vertical speed is kept sound, where a plain accumulator would
// grow for as long as the level runs and throw the player down hundreds of
// metres in the first frame off a ledge:
//  - a move step that ends with the capsule on the ground holds it at no
//    more than kGroundedSpeed (a light press that keeps the capsule on slopes
//    and steps, and starts every fall from rest);
//  - a frame without any gravity move (the climbs, hangs and scripted moves
//    own the body then) leaves it as it was;
//  - it never falls below kTerminalSpeed.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/physics/character_capsule.h"

namespace afus {

class Graviti : public Component {
    AFUS_COMPONENT(Graviti, Component)
    static void describe(Describe<Graviti>& d);

    static constexpr float kEarthGravity = -9.81f;  // m/s^2
    static constexpr float kGroundedSpeed = -2.0f;  // m/s held while standing
    static constexpr float kTerminalSpeed = -50.0f; // m/s, the fastest fall

    // ---- settings
    Ref<CharacterCapsule> CC;     // the player's capsule
    float Gravity = -7.5f;        // m/s^2: the current pull, set by each move step
    Vec3 velovity;                // m/s applied by each move; only y changes
    Ref<Animator> player;         // the player animator
    bool GravitiActiv = false;    // also pull in "sotiRun"
    bool gravityyy = false;       // hold the pull at zero in "attack4"

    // ---- phases
    void update() override;

    // ---- entry points
    // One move step outside the per-frame rule, with the current Gravity;
    // afterwards Gravity is -9.81.
    void gravtt();

private:
    void move_step(CharacterCapsule& cc, float g);
    // Adds Gravity x frame time to velovity.y, within the bounds above.
    void accumulate();
    bool grounded_ = false;  // the last move step ended on the ground
};

}  // namespace afus
