// The two contact hazards that kill by the side they hit the player from:
// from in front the player dies "bommmmb" (thrown back), from behind
// "MortL9ODAM" (thrown forward). Each kills once and ignores a dead player.
#pragma once

#include <string>

#include "hazards/death/game_overr.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/physics/character_capsule.h"

namespace afus {

// ---------------------------------------------------------------- HitByCollider
// A still hazard: the player staying in its volume (each physics step) dies.
// Afterwards every collider of the hazard and its children is gone.
class HitByCollider : public Component {
    AFUS_COMPONENT(HitByCollider, Component)
    static void describe(Describe<HitByCollider>& d);

    // ---- settings
    std::string playerTag = "Player";
    float angleThreshold = 90.0f;  // degrees: below it the hazard is in front of the player
    Ref<Animator> PL;              // the player animator
    Ref<GameOverr> ff;             // the player's dead flag; empty: the one on the player in the volume

    // ---- events
    void on_trigger_stay(Collider& other) override;
};

// ---------------------------------------------------------------- HitByCollider22
// A moving hazard: the player entering its volume dies by how it faces the
// hazard's motion. It finds what it needs on the player when it enters, and
// sets the dead flag itself.
class HitByCollider22 : public Component {
    AFUS_COMPONENT(HitByCollider22, Component)
    static void describe(Describe<HitByCollider22>& d);

    // ---- settings
    std::string playerTag = "Player";
    float angleThreshold = 90.0f;  // degrees: below it the player faces the oncoming hazard

    // ---- state: looked up on the player when it enters
    Ref<Animator> playerAnimator;
    Ref<GameOverr> playerGameOver;
    Ref<CharacterCapsule> playerController;
    bool alreadyHit = false;

    // ---- events
    void on_trigger_enter(Collider& other) override;

private:
    Vec3 hazard_direction() const;
};

}  // namespace afus
