// Avatar and controller swaps on the player animator. An avatar is the name
// the renderer gives the character's look (an "asset:" path or a plain name);
// an empty one is left unset rather than blanking the character.
//
// Index: AvatarSwitcher, AvatarByState, AnimatorSwitcher.
#pragma once

#include <string>

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- AvatarSwitcher
// Each late frame in "dhagar 0": the armoured look. Nothing puts the normal
// one back; AvatarByState.tggt does.
class AvatarSwitcher : public Component {
    AFUS_COMPONENT(AvatarSwitcher, Component)
    static void describe(Describe<AvatarSwitcher>& d);

    Ref<Animator> playerAnimator;
    std::string normalAvatar;
    std::string armoredAvatar;

    void late_update() override;
};

// ---------------------------------------------------------------- AvatarByState
// Scene-bound: tt (only when iK) armours and forces "dhagar 0"; tggt puts the
// normal look back and forces "Blend Tree".
class AvatarByState : public Component {
    AFUS_COMPONENT(AvatarByState, Component)
    static void describe(Describe<AvatarByState>& d);

    Ref<Animator> playerAnimator;
    std::string normalAvatar;
    std::string armoredAvatar;
    bool iK = false;

    void tt();
    void tggt();
};

// ---------------------------------------------------------------- AnimatorSwitcher
// The T key flips isPulling and swaps the pull controller and look in, or
// the idle ones back.
class AnimatorSwitcher : public Component {
    AFUS_COMPONENT(AnimatorSwitcher, Component)
    static void describe(Describe<AnimatorSwitcher>& d);

    Ref<Animator> playerAnimator;
    ControllerAsset idleController;
    ControllerAsset pullController;
    std::string idleAvatar;
    std::string pullAvatar;
    bool isPulling = false;

    void update() override;
};

}  // namespace afus
