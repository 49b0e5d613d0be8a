// JumpDeathByAnimation: a self-contained mover on its own character
// capsule, running along world +x and jumping on Space. A jump whose fall
// animation "sotiIri" ends before the capsule is back on the ground is a
// death ("agheliAmathe"), once per jump.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/physics/character_capsule.h"

namespace afus {

class JumpDeathByAnimation : public Component {
    AFUS_COMPONENT(JumpDeathByAnimation, Component)
    static void describe(Describe<JumpDeathByAnimation>& d);

    // ---- settings
    Ref<CharacterCapsule> controller;
    Ref<Animator> animator;
    float moveSpeed = 3.0f;    // m/s along world +x
    float jumpHeight = 5.0f;   // metres
    float gravity = -9.81f;    // m/s^2

    // ---- state
    Vec3 velocity;             // m/s; only y is used
    bool isGrounded = false;   // the capsule's grounded flag before this frame's moves
    bool jumpPressed = false;  // kept for scenes; nothing reads it
    bool jumpEnded = false;    // this jump's fall animation has ended
    bool isDead = false;

    // ---- phases
    void update() override;

    // ---- called only by itself
    void Die();
};

}  // namespace afus
