#include "hazards/death/jump_death_by_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(JumpDeathByAnimation)

void JumpDeathByAnimation::describe(Describe<JumpDeathByAnimation>& d) {
    AFUS_FIELD(d, controller);
    AFUS_FIELD(d, animator);
    AFUS_FIELD(d, moveSpeed);
    AFUS_FIELD(d, jumpHeight);
    AFUS_FIELD(d, gravity);
    AFUS_FIELD(d, velocity);
    AFUS_FIELD(d, isGrounded);
    AFUS_FIELD(d, jumpPressed);
    AFUS_FIELD(d, jumpEnded);
    AFUS_FIELD(d, isDead);
}

void JumpDeathByAnimation::update() {
    // Without its capsule it can neither move nor know the ground, so it
    // cannot tell a landing from a death either.
    CharacterCapsule* capsule = controller.get();
    if (!capsule) return;
    const float dt = world().time().delta_time;

    isGrounded = capsule->is_grounded();
    capsule->move(Vec3::right() * moveSpeed * dt);
    if (isGrounded && velocity.y < 0) {
        velocity.y = -2.0f;  // a light press that keeps the capsule on the ground
        jumpEnded = false;
        isDead = false;
    }
    if (isGrounded && world().system<InputSystem>().key_pressed(Key::Space))
        velocity.y = std::sqrt(std::max(0.0f, jumpHeight * -2.0f * gravity));  // an upward "gravity" jumps nowhere
    velocity.y += gravity * dt;
    capsule->move(velocity * dt);

    Animator* anim = animator.get();
    if (anim && anim->is_in_state(contract::state::sotiIri) && anim->normalized_time() >= 1 && !jumpEnded) {
        jumpEnded = true;
        if (!isGrounded && !isDead) Die();
    }
}

void JumpDeathByAnimation::Die() {
    isDead = true;
    if (Animator* anim = animator.get()) anim->play(contract::state::agheliAmathe);
    log_message("💀 مات: أنهى القفزة بدون أن يلمس الأرض");
}

}  // namespace afus
