/*
 * Turns an attack request into a forced animator state. Attack runs its checks in order, cooldown
 * first, then animator state, then stick, and a failed check returns with nothing changed. The
 * combo branch shares one animator speed with the restore_speed sequence, so it stops a pending
 * reset before setting its own speed.
 */
#include "player/attack/attack_player.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(AttackPlayer)

void AttackPlayer::describe(Describe<AttackPlayer>& d) {
    AFUS_FIELD(d, animator);
    AFUS_FIELD(d, attackAnimations);
    AFUS_FIELD(d, attackCooldown);
    AFUS_FIELD(d, nextAttackTime);
    AFUS_FIELD(d, currentAttackIndex);
    d.method("Attack", &AttackPlayer::Attack);
}

void AttackPlayer::Attack() {
    const auto now = static_cast<float>(world().time().time);
    // The running attack is held back by this too: after a combo step at 10 s with a cooldown of
    // 1, both wait until 11 s.
    if (now < nextAttackTime) return;
    Animator* anim = animator.get();
    if (!anim || !anim->is_in_state(contract::state::BlendTree)) return;

    const float stick = std::fabs(world().system<InputSystem>().axis_raw("Horizontal"));
    if (stick >= kRunningStick) {
        anim->play(contract::state::attack4);
        return;
    }
    if (attackAnimations.empty()) return;
    // A scene may set an index past the list (or a scenario may): start over.
    if (currentAttackIndex < 0 || currentAttackIndex >= static_cast<int>(attackAnimations.size()))
        currentAttackIndex = 0;

    const std::string& name = attackAnimations[static_cast<std::size_t>(currentAttackIndex)];
    // A pending reset from an earlier fast step must not cut this one short.
    stop_sequence(restoring_);
    if (name == contract::state::attack3) {
        anim->set_speed(kFastStepSpeed);
        restoring_ = start_sequence(restore_speed());
    } else {
        // The reset stopped above may have been the one due to bring the speed back to 1.
        anim->set_speed(1);
    }
    anim->play(name);
    nextAttackTime = now + attackCooldown;
    // Three entries give 0, 1, 2, 0; the empty list has already returned, so the divisor is not
    // zero.
    currentAttackIndex = (currentAttackIndex + 1) % static_cast<int>(attackAnimations.size());
}

Sequence AttackPlayer::restore_speed() {
    co_await wait_seconds(kFastStepSeconds);
    if (Animator* anim = animator.get()) anim->set_speed(1);
}

}  // namespace afus
