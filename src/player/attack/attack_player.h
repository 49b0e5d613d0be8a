// AttackPlayer: the sword combo from locomotion, or the running attack when
// the stick is pushed far.
//
//   settings     animator, attackAnimations (state names, scene-set),
//                attackCooldown (seconds, 1)
//   state        nextAttackTime (seconds of scaled game time),
//                currentAttackIndex (0)
//   entry points Attack (the attack button)
//
// A combo step needs the cooldown to have passed and the player in
// "Blend Tree" with the raw horizontal axis below 0.9 in magnitude; it forces
// the next listed state and walks the list round. With the stick at 0.9 or
// more it forces "attack4" instead, which touches neither the cooldown nor
// the index. "attack3" plays at speed 1.5 for 0.6 s of scaled time.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

class AttackPlayer : public Component {
    AFUS_COMPONENT(AttackPlayer, Component)
    static void describe(Describe<AttackPlayer>& d);

    static constexpr float kRunningStick = 0.9f;     // raw axis magnitude for the running attack
    static constexpr float kFastStepSpeed = 1.5f;    // animator speed during "attack3"
    static constexpr float kFastStepSeconds = 0.6f;  // scaled seconds before speed 1 again

    // ---- settings
    Ref<Animator> animator;
    std::vector<std::string> attackAnimations;
    float attackCooldown = 1.0f;

    // ---- state
    float nextAttackTime = 0;
    int currentAttackIndex = 0;

    // ---- entry points
    void Attack();

private:
    Sequence restore_speed();
    SequenceHandle restoring_;
};

}  // namespace afus
