// Hurt reactions: what a sword stroke (mortt, from the sword's damage volume)
// or a thrown fireball (rasass, from blissssss on the fireball) does to an
// enemy. These are the operations the player's sword and fireballs call.
//
// bliseeee and BliSEwaHCHE keep a life counter `mo`: a stroke costs 7 (1007
// for the running attack), a fireball 14; each hit forces "blise", which
// closes the gate until the hurt animation has returned the enemy to a gate
// state. Below 0 an armed enemy (gg) dies once ("mort").
//
// Index: bliseeee, BliSEwaHCHE, akrabbbbb, BlisiAnkabot, blissssss.
#pragma once

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

class ChangeColor;
class EnirjeSpedd;

namespace enemy {
inline constexpr int kStrokeDamage = 7;
inline constexpr int kRunningStrokeDamage = 1000;  // on top of the stroke's 7
inline constexpr int kFireballDamage = 14;
}  // namespace enemy

// ---------------------------------------------------------------- bliseeee
// settings coinsss (hit clip), morttt (death clip), footStepsVolumeWalk, gg
// (death armed), PL (enemy animator), player (player animator), mo (life),
// cha (hit flash); state audioSource (its own, looked up each frame);
// phases update; operations mortt (stroke), rasass (fireball)
class bliseeee : public Component {
    AFUS_COMPONENT(bliseeee, Component)
    static void describe(Describe<bliseeee>& d);

    AssetRef coinsss;
    AssetRef morttt;
    Ref<AudioSource> audioSource;
    float footStepsVolumeWalk = 1;
    bool gg = false;
    Ref<Animator> PL;
    Ref<Animator> player;
    int mo = 50;
    Ref<ChangeColor> cha;

    void update() override;
    void mortt();   // gate "walk" or "attack"
    void rasass();  // gate "walk" or "attack"; plays coinsss
};

// ---------------------------------------------------------------- BliSEwaHCHE
// The same fields; its stroke gate is "nnSon" and its fireball hit is silent.
class BliSEwaHCHE : public Component {
    AFUS_COMPONENT(BliSEwaHCHE, Component)
    static void describe(Describe<BliSEwaHCHE>& d);

    AssetRef coinsss;
    AssetRef morttt;
    Ref<AudioSource> audioSource;
    float footStepsVolumeWalk = 1;
    bool gg = false;
    Ref<Animator> PL;
    Ref<Animator> player;
    int mo = 50;
    Ref<ChangeColor> cha;

    void update() override;
    void mortt();   // gate "nnSon"
    void rasass();  // gate "walk" or "attack"; no sound
};

// ---------------------------------------------------------------- akrabbbbb
// The scorpion: one stroke or fireball kills. settings AA (hidden at death),
// bb (shown at death), dd (the living enemy, removed 0.6 s later); operation mortt
class akrabbbbb : public Component {
    AFUS_COMPONENT(akrabbbbb, Component)
    static void describe(Describe<akrabbbbb>& d);

    static constexpr float kRemoveDelay = 0.6f;  // seconds

    ObjectRef AA;
    ObjectRef bb;
    ObjectRef dd;

    void mortt();
};

// ---------------------------------------------------------------- BlisiAnkabot
// A stroke handed to the spider's counter: settings tt; operation mortt
class BlisiAnkabot : public Component {
    AFUS_COMPONENT(BlisiAnkabot, Component)
    static void describe(Describe<BlisiAnkabot>& d);

    Ref<EnirjeSpedd> tt;

    void mortt();
};

// ---------------------------------------------------------------- blissssss
// On the player's thrown fireball: settings damage; on trigger enter, every
// matching receiver on the entered collider's object, in this order:
// Health.TakeDamage(damage), akrabbbbb.mortt, bliseeee.rasass,
// EnirjeSpedd.bliseRasass. The fireball itself stays.
class blissssss : public Component {
    AFUS_COMPONENT(blissssss, Component)
    static void describe(Describe<blissssss>& d);

    float damage = 25;

    void on_trigger_enter(Collider& other) override;
};

}  // namespace afus
