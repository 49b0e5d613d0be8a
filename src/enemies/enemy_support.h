// Small helpers around the enemies' attacks: a marker shown while the player
// swings the sword, a weapon shown while the enemy's animation raises its
// flag, and the sound boards bound to animation events.
//
// Index: sayffffPatacll, attack, SonBliseAnkabot, sonAtacccckkk.
#pragma once

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- sayffffPatacll
// settings sayff (player animator), ss; phases update: ss shown exactly
// while the player is in "attack1".."attack4"
class sayffffPatacll : public Component {
    AFUS_COMPONENT(sayffffPatacll, Component)
    static void describe(Describe<sayffffPatacll>& d);

    Ref<Animator> sayff;
    ObjectRef ss;

    void update() override;
};

// ---------------------------------------------------------------- attack
// An enemy's weapon: settings coinsss, footStepsVolumeWalk, ss (the weapon
// object), PL (not used), attackk (raised by the enemy's animation); state
// audioSource (its own, looked up on start); phases start, late_update;
// entry points SonAttack, mmmm (animation events)
class attack : public Component {
    AFUS_COMPONENT(attack, Component)
    static void describe(Describe<attack>& d);

    static constexpr float kPlaneZ = -1.35f;    // world z the weapon is held at
    static constexpr float kLifetime = 6.0f;    // seconds after mmmm

    AssetRef coinsss;
    Ref<AudioSource> audioSource;
    float footStepsVolumeWalk = 1;
    ObjectRef ss;
    Ref<Animator> PL;
    bool attackk = false;

    void start() override;
    void late_update() override;
    void SonAttack();  // plays coinsss once
    void mmmm();       // removes its own object 6 s later
};

// ---------------------------------------------------------------- SonBliseAnkabot
// The spider's sounds: settings Blise1 (hurt), Attackkg (attack),
// footStepsVolumeAttack; state audioSource (its own, looked up on start);
// entry points Blisss, attackkk (animation events)
class SonBliseAnkabot : public Component {
    AFUS_COMPONENT(SonBliseAnkabot, Component)
    static void describe(Describe<SonBliseAnkabot>& d);

    AssetRef Blise1;
    AssetRef Attackkg;
    Ref<AudioSource> audioSource;
    float footStepsVolumeAttack = 1;

    void start() override;
    void Blisss();
    void attackkk();
};

// ---------------------------------------------------------------- sonAtacccckkk
// A marker some enemies carry; no behaviour.
class sonAtacccckkk : public Component {
    AFUS_COMPONENT(sonAtacccckkk, Component)
};

}  // namespace afus
