// Doors the player passes through behind a screen fade: the player animator
// is switched off so the body holds its pose, the player is put on the far
// side, the fade plays "entrdoor", and 1.6 s later the animator runs again.
//
// Index: Entridoor (the hand button's `Afus`), enterrdOOR (walking in, once).
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- Entridoor: door opened with the hand button
// No player state is tested here: the probe sends `Afus` only from "Blend
// Tree". Each message starts its own 1.6 s sequence; the first to finish
// switches the animator back on.
class Entridoor : public Component {
    AFUS_COMPONENT(Entridoor, Component)
    static void describe(Describe<Entridoor>& d);

    static constexpr float kFadeSeconds = 1.6f;  // scaled seconds with the animator off

    // ---- settings
    ObjectRef player;
    Ref<Animator> fade;            // the screen fade, with the state "entrdoor"
    Vec3 pos;                      // far-side position, world metres
    float X = 0, Y = 0, Z = 0;     // far-side rotation, degrees
    Ref<Animator> playerAnimator;  // the player animator

    // ---- messages
    void Afus();
};

// ---------------------------------------------------------------- enterrdOOR: door entered by walking in, once per scene
// `hasEntered` is set by the first entry before the references are checked,
// so a door with missing references stays dead instead of warning forever.
class enterrdOOR : public Component {
    AFUS_COMPONENT(enterrdOOR, Component)
    static void describe(Describe<enterrdOOR>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> fade;
    Vec3 pos;
    float X = 0, Y = 0, Z = 0;
    Ref<Animator> playerAnimator;

    // ---- state
    bool hasEntered = false;

    // ---- events (physics step)
    void on_trigger_enter(Collider& other) override;
};

}  // namespace afus
