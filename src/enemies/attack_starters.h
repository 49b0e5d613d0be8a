// Attack starters: trigger volumes around an enemy that start its attack
// animation when the player steps in. The animation carries the harm (a
// weapon with a death detector or a damage dealer). The enter-based starters
// act only while the enemy walks and the player is alive: an enemy busy
// attacking ignores the player until the player leaves and comes back.
#pragma once

#include <vector>

#include "hazards/death/game_overr.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- Ataackkk
// settings PL (enemy animator), player; on trigger enter: "attack"
class Ataackkk : public Component {
    AFUS_COMPONENT(Ataackkk, Component)
    static void describe(Describe<Ataackkk>& d);

    Ref<Animator> PL;
    Ref<GameOverr> player;

    void on_trigger_enter(Collider& other) override;
};

// ---------------------------------------------------------------- AttackSpd
// The spider's: settings spd, rr; on trigger enter: attack ("atackGouche");
// leaving the volume does nothing.
class AttackSpd : public Component {
    AFUS_COMPONENT(AttackSpd, Component)
    static void describe(Describe<AttackSpd>& d);

    Ref<Animator> spd;
    Ref<GameOverr> rr;

    void on_trigger_enter(Collider& other) override;
    void attack();
};

// ---------------------------------------------------------------- AttackWahch
// settings PL, player, attackAnimations (state names), attackSounds (clips
// by index); state lastAttackIndex, audioSource (its own, added when
// missing); phases start; on trigger enter: a random attack, never the same
// one twice in a row when there are two or more.
class AttackWahch : public Component {
    AFUS_COMPONENT(AttackWahch, Component)
    static void describe(Describe<AttackWahch>& d);

    Ref<Animator> PL;
    Ref<GameOverr> player;
    std::vector<std::string> attackAnimations{"attack1", "attack2", "attack3"};
    std::vector<AssetRef> attackSounds;
    int lastAttackIndex = -1;
    Ref<AudioSource> audioSource;

    void start() override;
    void on_trigger_enter(Collider& other) override;

    // The next attack's index: uniform over every name but the last one
    // played; with one name that one; -1 with none.
    int pick_attack();
};

// ---------------------------------------------------------------- AttackNowarr
// A creature that strikes whatever stays in reach: settings Player (the
// creature's own animator, despite the name), cc (carries the box collider
// that blocks the way); phases update; on trigger stay: "Attack" from
// "edel" for the player or a "thakhefatt" collider. Does not look at matt.
class AttackNowarr : public Component {
    AFUS_COMPONENT(AttackNowarr, Component)
    static void describe(Describe<AttackNowarr>& d);

    Ref<Animator> Player;
    ObjectRef cc;

    // While dead ("mort") the creature stops blocking: cc's box collider off.
    void update() override;
    void on_trigger_stay(Collider& other) override;
};

}  // namespace afus
