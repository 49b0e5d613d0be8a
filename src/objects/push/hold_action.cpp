/*
 * Drags an object by a grip while the button is held and makes the player's hands reach for it.
 * HoldAction decides in fixed_update whether a pull is on, then writes hand targets and weights
 * into the HandIKController, which passes them to its animator in on_animator_ik. The trigger
 * callbacks keep isPlayerInside, and leaving the trigger ends the pull through let_go.
 */
#include "objects/push/hold_action.h"

#include "objects/push/push_common.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(HandIKController)
AFUS_DEFINE_COMPONENT(HoldAction)

// ---------------------------------------------------------------- HandIKController
void HandIKController::describe(Describe<HandIKController>& d) {
    AFUS_FIELD(d, rightHandTarget);
    AFUS_FIELD(d, leftHandTarget);
    AFUS_FIELD(d, rightHandWeight);
    AFUS_FIELD(d, leftHandWeight);
    AFUS_FIELD(d, animator);
}

// Replaces whatever was set in the field with the animator on this same object.
void HandIKController::start() { animator = object().get_component<Animator>(); }

// The layer is ignored, so every call applies the same goals. Target poses are read afresh each
// time, so the hands follow a grip that moves.
void HandIKController::on_animator_ik(int /*layer*/) {
    Animator* anim = animator.get();
    if (!anim) return;
    auto reach = [anim](IkGoal hand, const ObjectRef& target, float weight) {
        const Object* t = target.get();
        // A hand without a target is skipped entirely: neither its weight nor its pose is written.
        if (!t) return;
        anim->set_ik_position_weight(hand, weight);
        anim->set_ik_rotation_weight(hand, weight);
        anim->set_ik_position(hand, t->transform().position());
        anim->set_ik_rotation(hand, t->transform().rotation());
    };
    reach(IkGoal::RightHand, rightHandTarget, rightHandWeight);
    reach(IkGoal::LeftHand, leftHandTarget, leftHandWeight);
}

// ---------------------------------------------------------------- HoldAction
void HoldAction::describe(Describe<HoldAction>& d) {
    AFUS_FIELD(d, buttonScript);
    AFUS_FIELD(d, Player);
    AFUS_FIELD(d, thakhfatt);
    AFUS_FIELD(d, poinDhagar);
    AFUS_FIELD(d, pp);
    AFUS_FIELD(d, yy);
    AFUS_FIELD(d, idleController);
    AFUS_FIELD(d, pullController);
    AFUS_FIELD(d, idleAvatar);
    AFUS_FIELD(d, pullAvatar);
    AFUS_FIELD(d, handIKScript);
    AFUS_FIELD(d, newRightHandTarget);
    AFUS_FIELD(d, newLeftHandTarget);
    AFUS_FIELD(d, pullAudioSource);
    AFUS_FIELD(d, isPlayerInside);
    AFUS_FIELD(d, mm);
    AFUS_FIELD(d, kk);
    AFUS_FIELD(d, lastPosition);
    AFUS_FIELD(d, movementThreshold);
}

void HoldAction::start() {
    // Gives the first movement check a real starting point instead of the default position.
    if (const Object* pulled = thakhfatt.get()) lastPosition = pulled->transform().position();
}

namespace {

// Both hands share one weight, 0 for released and 1 for pulling. Without a controller the pull
// works with no hand reach.
void hands_weight(const Ref<HandIKController>& hands, float weight) {
    if (HandIKController* ik = hands.get()) ik->rightHandWeight = ik->leftHandWeight = weight;
}

void stop_sound(const Ref<AudioSource>& source) {
    AudioSource* s = source.get();
    if (s && s->is_playing()) s->stop();
}

}  // namespace

void HoldAction::fixed_update() {
    ButtonHoldDetector* button = buttonScript.get();
    const bool hold = button && button->isHolding;
    // Undoes the pulling look at every step while the button is up. isPlayerInside is kept, so
    // holding again inside the trigger resumes the pull.
    if (!hold) {
        if (Animator* anim = pp.get()) push::swap_look(*anim, idleController, idleAvatar);
        hands_weight(handIKScript, 0);
        stop_sound(pullAudioSource);
    }

    // Never from the grip's right: facing left does not pull.
    const PlayerMovement* movement = yy.get();
    // Every condition must hold in the same step, and a missing movement component means no pull.
    // If one fails while the button is held, the look and hand weights stay as last set.
    if (isPlayerInside && hold && movement && movement->rr && !push::player_is_dead(mm) && !push::pull_blocked(kk)) {
        if (Object* player = Player.get())
            if (const Object* grip = poinDhagar.get())
                push::set_world_x(*player, grip->transform().position().x - kHold);
        if (Animator* anim = pp.get()) push::swap_look(*anim, pullController, pullAvatar);
        if (HandIKController* ik = handIKScript.get()) {
            // Handed over at each pulling step, so a controller that other objects also write to
            // reaches for this grip. Release lowers only the weights; the targets stay.
            ik->rightHandTarget = newRightHandTarget;
            ik->leftHandTarget = newLeftHandTarget;
        }
        hands_weight(handIKScript, 1);
        const float h = world().system<InputSystem>().axis_raw("Horizontal");
        if (Object* pulled = thakhfatt.get()) {
            // The stick's sign alone sets the direction, so the object moves both ways although
            // the player must face right. At 0 it stays put while the player remains pinned to the
            // grip.
            if (h > 0) push::move_world_x(*pulled, kStep);
            else if (h < 0) push::move_world_x(*pulled, -kStep);
        }
    }

    // Reached with or without a pull, and after the move, so the distance includes this step.
    Object* pulled = thakhfatt.get();
    if (!pulled) return;
    const Vec3 now = pulled->transform().position();
    if (AudioSource* sound = pullAudioSource.get()) {
        // Movement exactly at the threshold counts as standing still and stops the sound.
        if (distance(now, lastPosition) > movementThreshold) {
            if (!sound->is_playing()) sound->play();
        } else if (sound->is_playing()) {
            sound->stop();
        }
    }
    lastPosition = now;
}

void HoldAction::on_trigger_stay(Collider& other) {
    if (other.object().compare_tag(contract::tag::Player)) isPlayerInside = true;
}

void HoldAction::on_trigger_exit(Collider& other) {
    if (other.object().compare_tag(contract::tag::Player)) let_go();
}

// Reverts the look, hand weights and sound at once instead of waiting for the next physics step.
// Clearing isHolding means a new hold must be reported before a pull can start again.
void HoldAction::let_go() {
    isPlayerInside = false;
    if (Animator* anim = pp.get()) push::swap_look(*anim, idleController, idleAvatar);
    hands_weight(handIKScript, 0);
    if (ButtonHoldDetector* button = buttonScript.get()) button->isHolding = false;
    stop_sound(pullAudioSource);
}

}  // namespace afus
