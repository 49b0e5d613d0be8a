// The two ground checks on the player: each sends the player from "Blend
// Tree" into the fall "sotiIri" (a cross-fade of length 0) as soon as nothing
// is under it. In any other state no ground starts no fall: the jumps and
// context moves own those states.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/physics/character_capsule.h"

namespace afus {

// ---------------------------------------------------------------- GroundCheckWithRaycast
// A ray straight down from the object's position + rayOffset, each frame
// while `agheli` is set.
class GroundCheckWithRaycast : public Component {
    AFUS_COMPONENT(GroundCheckWithRaycast, Component)
    static void describe(Describe<GroundCheckWithRaycast>& d);

    // ---- settings
    Ref<CharacterCapsule> controller;    // own capsule, looked up on start when empty
    float groundCheckDistance = 0.5f;    // metres of ray
    Vec3 rayOffset{0, -0.5f, 0};         // metres from the object's position, world axes
    LayerMask groundLayer;               // what counts as ground (none until the scene says)
    bool agheli = false;                 // the check runs only while set
    Ref<Animator> pjlayer;               // the player animator

    // ---- state
    bool isGrounded = false;             // output: the last check hit

    // ---- phases
    void start() override;
    void update() override;

    // ---- entry points
    // Switches the check off, and back on 0.01 s of scaled time later.
    void affffus();

private:
    Sequence switch_back_on();
};

// ---------------------------------------------------------------- PlayerGroundCheck
// The capsule's own grounded flag, each frame after animation.
class PlayerGroundCheck : public Component {
    AFUS_COMPONENT(PlayerGroundCheck, Component)
    static void describe(Describe<PlayerGroundCheck>& d);

    Ref<CharacterCapsule> controller;  // own capsule, looked up on start when empty
    bool onGround = false;             // output
    Ref<Animator> player;              // the player animator

    void start() override;
    void late_update() override;
};

}  // namespace afus
