// Handle-pull objects: a trigger volume around something the player pulls
// while holding the hold button. While pulling, the player animator wears the
// pulling controller and avatar, the player is held at a fixed X from the
// handle and the pulled object steps a fixed distance along X each physics
// step, by the stick.
//
// Index: ZizzDhayenn (sides from its own axes), Zizzzzzzzzzzz (sides from a
// PlayerRelativeSide, and idle near its centre).
//
// Each, in order:
//   settings   buttonScript, Player, thakhfatt, poinDhagar, pp, idleController,
//              pullController, idleAvatar, pullAvatar, yy, pPlayer, mm,
//              pullAudioSource, kk, movementThreshold (+ mmmm,
//              minDistanceFromCenter)
//   state      playerIsInside, isPlayerOnRight/Left/Above/Below, lastPosition
//   phases     start, update (side test), fixed_update (the pull)
//   triggers   stay (inside), exit (the pull ends, the hold button is let go)
#pragma once

#include <string>

#include "context/nn_dhagar.h"
#include "controls/button_hold_detector.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "player/player_movement.h"
#include "player/side_detectors.h"

namespace afus {

// ---------------------------------------------------------------- ZizzDhayenn
class ZizzDhayenn : public Component {
    AFUS_COMPONENT(ZizzDhayenn, Component)
    static void describe(Describe<ZizzDhayenn>& d);

    // Player offset from the handle while pulling, metres of X; and the pulled
    // object's step, metres per physics step (not scaled by time): the two
    // facings step at different rates.
    static constexpr float kHold = 2.5f;
    static constexpr float kStepFacingRight = 0.03f;
    static constexpr float kStepFacingLeft = 0.04f;

    // ---- settings
    Ref<ButtonHoldDetector> buttonScript;  // source of isHolding
    ObjectRef Player;                      // the player, held at the handle
    ObjectRef thakhfatt;                   // the object that is pulled
    ObjectRef poinDhagar;                  // the handle
    Ref<Animator> pp;                      // the player animator whose look is swapped
    ControllerAsset idleController, pullController;
    std::string idleAvatar, pullAvatar;
    Ref<PlayerMovement> yy;                // facing-right flag rr
    ObjectRef pPlayer;                     // the player, for the side test
    Ref<Component> mm;                     // the player's GameOverr: dead flag matt
    Ref<AudioSource> pullAudioSource;      // the pulling sound
    Ref<NnDhagar> kk;                      // pull-block flag tochhhi
    float movementThreshold = 0.01f;       // metres per physics step above which the sound plays

    // ---- state
    bool playerIsInside = false;
    bool isPlayerOnRight = false, isPlayerOnLeft = false, isPlayerAbove = false, isPlayerBelow = false;
    Vec3 lastPosition;                     // thakhfatt at the previous physics step

    // ---- phases
    void start() override;
    void update() override;
    void fixed_update() override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

// ---------------------------------------------------------------- Zizzzzzzzzzzz
class Zizzzzzzzzzzz : public Component {
    AFUS_COMPONENT(Zizzzzzzzzzzz, Component)
    static void describe(Describe<Zizzzzzzzzzzz>& d);

    static constexpr float kHold = 2.0f;
    static constexpr float kStepFacingRight = 0.03f;
    static constexpr float kStepFacingLeft = 0.04f;

    // ---- settings (as ZizzDhayenn, plus mmmm and minDistanceFromCenter)
    Ref<ButtonHoldDetector> buttonScript;
    ObjectRef Player;
    ObjectRef thakhfatt;
    ObjectRef poinDhagar;
    Ref<Animator> pp;
    ControllerAsset idleController, pullController;
    std::string idleAvatar, pullAvatar;
    Ref<PlayerMovement> yy;
    ObjectRef pPlayer;
    Ref<Component> mm;
    Ref<AudioSource> pullAudioSource;
    Ref<NnDhagar> kk;
    Ref<PlayerRelativeSide> mmmm;          // isLeft (pull facing right) / isRight (facing left)
    float movementThreshold = 0.01f;
    float minDistanceFromCenter = 1.5f;    // metres; a player closer than this: the step does nothing at all

    // ---- state
    bool playerIsInside = false;
    bool isPlayerOnRight = false, isPlayerOnLeft = false, isPlayerAbove = false, isPlayerBelow = false;
    Vec3 lastPosition;

    // ---- phases
    void start() override;
    void update() override;
    void fixed_update() override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

}  // namespace afus
