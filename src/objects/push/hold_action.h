// HoldAction: a handle pulled with the hold button, with the player's hands
// on the grip. While pulling (facing right only), the player stands 1.3 m
// left of the grip, wears the pulling controller and avatar, and
// HandIKController puts both hands on the two hand targets at full weight.
//
// HandIKController, on the player: hands the targets and weights to the
// animator in its inverse-kinematics pass.
//
// HoldAction, in order:
//   settings   buttonScript, Player, thakhfatt, poinDhagar, pp, yy,
//              idleController, pullController, idleAvatar, pullAvatar,
//              handIKScript, newRightHandTarget, newLeftHandTarget,
//              pullAudioSource, mm, kk, movementThreshold
//   state      isPlayerInside, lastPosition
//   phases     start, fixed_update
//   triggers   stay (inside), exit (the pull ends, the hold button is let go)
//
// HandIKController, in order:
//   settings   rightHandTarget, leftHandTarget, rightHandWeight, leftHandWeight
//   state      animator (own, on start)
//   phases     start, inverse-kinematics pass
#pragma once

#include <string>

#include "context/nn_dhagar.h"
#include "controls/button_hold_detector.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "player/player_movement.h"

namespace afus {

// ---------------------------------------------------------------- HandIKController
class HandIKController : public Component {
    AFUS_COMPONENT(HandIKController, Component)
    static void describe(Describe<HandIKController>& d);

    // ---- settings (the weights are written by HoldAction)
    ObjectRef rightHandTarget, leftHandTarget;  // transforms the hands reach for; empty: that hand is free
    float rightHandWeight = 0, leftHandWeight = 0;  // 0..1

    // ---- state
    Ref<Animator> animator;  // the animator on this object, found on start

    // ---- phases
    void start() override;
    void on_animator_ik(int layer) override;
};

// ---------------------------------------------------------------- HoldAction
class HoldAction : public Component {
    AFUS_COMPONENT(HoldAction, Component)
    static void describe(Describe<HoldAction>& d);

    static constexpr float kHold = 1.3f;  // metres of X left of the grip while pulling
    static constexpr float kStep = 0.05f; // metres per physics step, not scaled by time

    // ---- settings
    Ref<ButtonHoldDetector> buttonScript;
    ObjectRef Player;
    ObjectRef thakhfatt;                  // the object pulled
    ObjectRef poinDhagar;                 // the grip point
    Ref<Animator> pp;                     // the player animator
    Ref<PlayerMovement> yy;               // facing-right flag rr
    ControllerAsset idleController, pullController;
    std::string idleAvatar, pullAvatar;
    Ref<HandIKController> handIKScript;   // the player's hands
    ObjectRef newRightHandTarget, newLeftHandTarget;
    Ref<AudioSource> pullAudioSource;
    Ref<Component> mm;                    // the player's GameOverr: dead flag matt
    Ref<NnDhagar> kk;                     // pull-block flag tochhhi
    float movementThreshold = 0.01f;      // metres per physics step above which the sound plays

    // ---- state
    bool isPlayerInside = false;
    Vec3 lastPosition;

    // ---- phases
    void start() override;
    void fixed_update() override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

private:
    void let_go();
};

}  // namespace afus
