/*
 * Changes the look, and in places the state or controller, of a referenced animator.
 * AvatarSwitcher polls the animator's state, AvatarByState acts when called by name, and
 * AnimatorSwitcher acts on a key; all three pass the look through give_avatar. They share nothing
 * but the animator, so where several use the same one, the last to write decides the look.
 */
#include "player/avatar/avatar_switchers.h"

#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "player/contract/player_contract.h"

namespace afus {

namespace {

void give_avatar(Animator& anim, const std::string& avatar) {
    if (!avatar.empty()) anim.set_avatar(avatar);
}

}  // namespace

// ---------------------------------------------------------------- AvatarSwitcher
AFUS_DEFINE_COMPONENT(AvatarSwitcher)

void AvatarSwitcher::describe(Describe<AvatarSwitcher>& d) {
    AFUS_FIELD(d, playerAnimator);
    AFUS_FIELD(d, normalAvatar);
    AFUS_FIELD(d, armoredAvatar);
}

void AvatarSwitcher::late_update() {
    Animator* anim = playerAnimator.get();
    // Repeated on every late frame spent in the state, so a different look set elsewhere does not
    // last while the state does.
    if (anim && anim->is_in_state(contract::state::dhagar0)) give_avatar(*anim, armoredAvatar);
}

// ---------------------------------------------------------------- AvatarByState
AFUS_DEFINE_COMPONENT(AvatarByState)

void AvatarByState::describe(Describe<AvatarByState>& d) {
    AFUS_FIELD(d, playerAnimator);
    AFUS_FIELD(d, normalAvatar);
    AFUS_FIELD(d, armoredAvatar);
    AFUS_FIELD(d, iK);
    d.method("tt", &AvatarByState::tt).method("tggt", &AvatarByState::tggt);
}

void AvatarByState::tt() {
    Animator* anim = playerAnimator.get();
    if (!iK || !anim) return;
    give_avatar(*anim, armoredAvatar);
    anim->play(contract::state::dhagar0);
}

// Ignores iK, so the normal look can return whatever the flag says. Leaving dhagar0 matters too:
// in that state an AvatarSwitcher on the same animator would put its armoured look on again.
void AvatarByState::tggt() {
    Animator* anim = playerAnimator.get();
    if (!anim) return;
    give_avatar(*anim, normalAvatar);
    anim->play(contract::state::BlendTree);
}

// ---------------------------------------------------------------- AnimatorSwitcher
AFUS_DEFINE_COMPONENT(AnimatorSwitcher)

void AnimatorSwitcher::describe(Describe<AnimatorSwitcher>& d) {
    AFUS_FIELD(d, playerAnimator);
    AFUS_FIELD(d, idleController);
    AFUS_FIELD(d, pullController);
    AFUS_FIELD(d, idleAvatar);
    AFUS_FIELD(d, pullAvatar);
    AFUS_FIELD(d, isPulling);
}

void AnimatorSwitcher::update() {
    if (!world().system<InputSystem>().key_pressed(Key::T)) return;
    // Flipped before the animator is checked, so a press counts even with none set. From false,
    // one press picks pullController and pullAvatar, the next the idle pair.
    isPulling = !isPulling;
    Animator* anim = playerAnimator.get();
    if (!anim) return;
    const ControllerAsset& controller = isPulling ? pullController : idleController;
    // An unset controller would leave the player with none at all.
    if (controller.controller) anim->set_controller_asset(controller);
    give_avatar(*anim, isPulling ? pullAvatar : idleAvatar);
}

}  // namespace afus
