/*
 * Lets the player drag an object by a handle, with one set of templates serving both classes.
 * Trigger callbacks keep playerIsInside, update refreshes the side flags, and fixed_update passes
 * the left and right flags to pull_step, which checks the button, the facing and the blocking
 * flags before it calls pull. The sound follows the object's measured movement rather than the
 * input, so lastPosition has to be carried from one physics step to the next.
 */
#include "objects/push/handle_pull.h"

#include "objects/push/push_common.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ZizzDhayenn)
AFUS_DEFINE_COMPONENT(Zizzzzzzzzzzz)

namespace {

// Both classes carry the same fields under the same names; these steps are
// written once for either.
template <class Pull>
void describe_common(Describe<Pull>& d) {
    // Compiles only while both classes declare every field named here. A field that just one of
    // them has belongs in that class's own describe.
    AFUS_FIELD(d, buttonScript);
    AFUS_FIELD(d, Player);
    AFUS_FIELD(d, thakhfatt);
    AFUS_FIELD(d, poinDhagar);
    AFUS_FIELD(d, playerIsInside);
    AFUS_FIELD(d, pp);
    AFUS_FIELD(d, idleController);
    AFUS_FIELD(d, pullController);
    AFUS_FIELD(d, idleAvatar);
    AFUS_FIELD(d, pullAvatar);
    AFUS_FIELD(d, yy);
    AFUS_FIELD(d, pPlayer);
    AFUS_FIELD(d, isPlayerOnRight);
    AFUS_FIELD(d, isPlayerOnLeft);
    AFUS_FIELD(d, isPlayerAbove);
    AFUS_FIELD(d, isPlayerBelow);
    AFUS_FIELD(d, mm);
    AFUS_FIELD(d, pullAudioSource);
    AFUS_FIELD(d, kk);
    AFUS_FIELD(d, lastPosition);
    AFUS_FIELD(d, movementThreshold);
}

// Seeds lastPosition at start; otherwise the first pull_sound would measure from the default value
// and could take the gap for movement.
template <class Pull>
void remember_position(Pull& self) {
    if (Object* pulled = self.thakhfatt.get()) self.lastPosition = pulled->transform().position();
}

// Runs in update while the flags are read in fixed_update, so a physics step sees the result of
// the latest frame. Without a player the old flags stay.
template <class Pull>
void side_test(Pull& self) {
    const Object* player = self.pPlayer.get();
    if (!player) return;
    const push::SideFlags s = push::side_of(self.transform(), player->transform());
    self.isPlayerOnRight = s.right;
    self.isPlayerOnLeft = s.left;
    self.isPlayerAbove = s.above;
    self.isPlayerBelow = s.below;
}

void stop_sound(const Ref<AudioSource>& source) {
    AudioSource* s = source.get();
    if (s && s->is_playing()) s->stop();
}

template <class Pull>
void look_idle(Pull& self) {
    if (Animator* anim = self.pp.get()) push::swap_look(*anim, self.idleController, self.idleAvatar);
}

template <class Pull>
void look_pulling(Pull& self) {
    if (Animator* anim = self.pp.get()) push::swap_look(*anim, self.pullController, self.pullAvatar);
}

// A missing detector counts as a released button, so the object then stays in its idle look.
template <class Pull>
bool holding(const Pull& self) {
    const ButtonHoldDetector* button = self.buttonScript.get();
    return button && button->isHolding;
}

// One pull: the player held at `hold` metres of X from the handle (negative:
// on its left), the object stepped by the stick's sign.
template <class Pull>
void pull(Pull& self, float hold, float step) {
    look_pulling(self);
    // The player is pinned at every pulling step, even with the stick centred. With the handle at
    // X 10 and a hold of -2.5 it stands at 7.5.
    if (Object* player = self.Player.get())
        if (const Object* handle = self.poinDhagar.get())
            push::set_world_x(*player, handle->transform().position().x + hold);
    const float h = self.world().template system<InputSystem>().axis_raw("Horizontal");
    Object* pulled = self.thakhfatt.get();
    if (!pulled) return;
    // Only the sign of the stick counts: 0.3 and 1.0 move the object equally far. At a step of
    // 0.03, 50 physics steps make 1.5 m.
    if (h > 0) push::move_world_x(*pulled, step);
    else if (h < 0) push::move_world_x(*pulled, -step);
}

template <class Pull>
void pull_sound(Pull& self) {
    Object* pulled = self.thakhfatt.get();
    if (!pulled) return;
    const Vec3 now = pulled->transform().position();
    AudioSource* sound = self.pullAudioSource.get();
    if (sound) {
        // A pull step of 0.03 exceeds the default threshold of 0.01 and starts the sound; a step
        // without movement stops it.
        if (distance(now, self.lastPosition) > self.movementThreshold) {
            if (!sound->is_playing()) sound->play();
        } else if (sound->is_playing()) {
            sound->stop();
        }
    }
    // Updated even when there is no sound source, so the next distance covers one step only.
    self.lastPosition = now;
}

// The steps after the hold test: facing right pulls from the handle's left,
// facing left from its right. `on_left`/`on_right` are the side flags the
// class tests.
template <class Pull>
void pull_step(Pull& self, bool on_left, bool on_right) {
    const bool hold = holding(self);
    // Repeated at each step while the button is up, not just on release. With the button held but
    // another condition failing, the look is left as it is.
    if (!hold) {
        look_idle(self);
        stop_sound(self.pullAudioSource);
    }
    const PlayerMovement* movement = self.yy.get();
    const bool free = !push::player_is_dead(self.mm) && !push::pull_blocked(self.kk);
    if (hold && self.playerIsInside && movement && free) {
        // Facing selects the side and the step size, while the stick selects the direction, so an
        // object can be pushed back as well as pulled. Both cases need the player below.
        if (movement->rr && on_left && self.isPlayerBelow)
            pull(self, -Pull::kHold, Pull::kStepFacingRight);
        else if (!movement->rr && on_right && self.isPlayerBelow)
            pull(self, Pull::kHold, Pull::kStepFacingLeft);
    }
    // Comes after the pull so that this step's movement is counted, and runs without a pull too,
    // which keeps lastPosition current.
    pull_sound(self);
}

template <class Pull>
void player_left(Pull& self, Collider& other) {
    if (!other.object().compare_tag(contract::tag::Player)) return;
    self.playerIsInside = false;
    // Clears the detector's own flag, so coming back into the trigger does not resume the pull
    // until the detector reports a hold again.
    if (ButtonHoldDetector* button = self.buttonScript.get()) button->isHolding = false;
    look_idle(self);
    stop_sound(self.pullAudioSource);
}

template <class Pull>
void player_stays(Pull& self, Collider& other) {
    // Set on every stay report, so if one player collider leaves while another remains inside, the
    // next report restores the flag.
    if (other.object().compare_tag(contract::tag::Player)) self.playerIsInside = true;
}

}  // namespace

// ---------------------------------------------------------------- ZizzDhayenn
void ZizzDhayenn::describe(Describe<ZizzDhayenn>& d) { describe_common(d); }
void ZizzDhayenn::start() { remember_position(*this); }
void ZizzDhayenn::update() { side_test(*this); }
// Uses its own side flags, as last written by side_test.
void ZizzDhayenn::fixed_update() { pull_step(*this, isPlayerOnLeft, isPlayerOnRight); }
void ZizzDhayenn::on_trigger_stay(Collider& other) { player_stays(*this, other); }
void ZizzDhayenn::on_trigger_exit(Collider& other) { player_left(*this, other); }

// ---------------------------------------------------------------- Zizzzzzzzzzzz
void Zizzzzzzzzzzz::describe(Describe<Zizzzzzzzzzzz>& d) {
    describe_common(d);
    AFUS_FIELD(d, mmmm);
    AFUS_FIELD(d, minDistanceFromCenter);
}
void Zizzzzzzzzzzz::start() { remember_position(*this); }
void Zizzzzzzzzzzz::update() { side_test(*this); }

// Near its centre it does nothing at all, not even the idle look or the
// sound: the look stays as it was until the player is far enough again.
void Zizzzzzzzzzzz::fixed_update() {
    const Object* player = Player.get();
    if (!player) return;
    // A distance equal to the minimum still runs the step. Returning here also skips the
    // lastPosition update, so the next full step measures from the last one that ran.
    if (distance(player->transform().position(), transform().position()) < minDistanceFromCenter) return;
    const PlayerRelativeSide* sides = mmmm.get();
    // Without a PlayerRelativeSide both flags are false: nothing is pulled, but the idle look and
    // the sound are still handled. The below flag still comes from side_test.
    pull_step(*this, sides && sides->isLeft, sides && sides->isRight);
}
void Zizzzzzzzzzzz::on_trigger_stay(Collider& other) { player_stays(*this, other); }
void Zizzzzzzzzzzz::on_trigger_exit(Collider& other) { player_left(*this, other); }

}  // namespace afus
