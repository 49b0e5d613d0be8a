// The sounds the player's animation events ask for. Each entry point plays
// its clip once, over whatever else plays, on the component's audio source
// (its own object's when the scene leaves it empty); an empty clip or a
// missing source is silence.
//
// Index: SonStepPlayerr, FootstepSoundChanger, JumbSon, SonAttaclPlayr,
//        snnnn, SonObjcettt, sobSlnnn, sana3faaass, SonGhosne.
#pragma once

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- SonStepPlayerr
// Footsteps: stepWalk while "X" lies strictly between -0.49 and 0.49,
// stepRunDarwat while it lies strictly between 0.49 and 2, and either only
// while there is horizontal input (sonNn, set each late frame). Both play
// leftStep; rightStep is kept for the floors that swap both.
class SonStepPlayerr : public Component {
    AFUS_COMPONENT(SonStepPlayerr, Component)
    static void describe(Describe<SonStepPlayerr>& d);

    static constexpr float kWalkLimit = 0.49f;
    static constexpr float kRunLimit = 2.0f;

    float footStepsVolumeWalk = 0;  // follows Volumeson each late frame
    float Volumeson = 1.0f;
    Ref<AudioSource> _audioSource;  // own, on start
    Ref<Animator> _anim;            // own, on start
    AssetRef leftStep, rightStep;
    bool sonNn = false;

    void start() override;
    void late_update() override;

    void stepWalk();
    void stepRunDarwat();
};

// ---------------------------------------------------------------- FootstepSoundChanger
// On a floor volume: while the player stays in it the footsteps use the
// floor's clips; leaving gives back the clips this volume found on its start.
class FootstepSoundChanger : public Component {
    AFUS_COMPONENT(FootstepSoundChanger, Component)
    static void describe(Describe<FootstepSoundChanger>& d);

    Ref<SonStepPlayerr> footstepScript;
    AssetRef newLeftStep, newRightStep;
    AssetRef oldLeftStep, oldRightStep;  // on start

    void start() override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

// ---------------------------------------------------------------- JumbSon
// Jumps, hurts, deaths and wall jumps: Jumb1..3, Blise1, Mort1, Sotiwall1..3
// at Volumeson; Jumb44 and Jumb55 at Volumesonoo.
class JumbSon : public Component {
    AFUS_COMPONENT(JumbSon, Component)
    static void describe(Describe<JumbSon>& d);

    float Volumeson = 1.0f;
    float Volumesonoo = 1.0f;
    Ref<AudioSource> _audioSource;
    AssetRef jumb1, jumb2, jumb3, jumb4, jumb5, blise1, MORT1, sotiwall1, sotiwall2, sotiwall3;

    void start() override;

    void Jumb1();
    void Jumb2();
    void Jumb3();
    void Jumb44();
    void Jumb55();
    void Blise1();
    void Mort1();
    void Sotiwall1();
    void Sotiwall2();
    void Sotiwall3();

private:
    void play(const AssetRef& clip, float volume);
};

// ---------------------------------------------------------------- SonAttaclPlayr
// The sword's sounds at footStepsVolumeAttack. The events and clips do not
// pair by number: Attack2 plays pP, Attack3 attack3, Attack4 attack2, Attack5
// attack6.
class SonAttaclPlayr : public Component {
    AFUS_COMPONENT(SonAttaclPlayr, Component)
    static void describe(Describe<SonAttaclPlayr>& d);

    float footStepsVolumeAttack = 1.0f;
    Ref<AudioSource> _audioSource;
    AssetRef attack1, pP, attack2, attack3, attack6;

    void start() override;

    void Attack1();
    void Attack2();
    void Attack3();
    void Attack4();
    void Attack5();

private:
    void play(const AssetRef& clip);
};

// ---------------------------------------------------------------- one-clip sounds
// snnnn.sonn (fannnn) and SonObjcettt.son (coinsss) at footStepsVolumeWalk;
// sobSlnnn.Sob (sob) and sana3faaass.a3fasss (a3fas) at full volume.
class snnnn : public Component {
    AFUS_COMPONENT(snnnn, Component)
    static void describe(Describe<snnnn>& d);

    Ref<AudioSource> audioSource;
    AssetRef fannnn;
    float footStepsVolumeWalk = 1.0f;

    void start() override;
    void sonn();
};

class SonObjcettt : public Component {
    AFUS_COMPONENT(SonObjcettt, Component)
    static void describe(Describe<SonObjcettt>& d);

    Ref<AudioSource> audioSource;
    AssetRef coinsss;
    float footStepsVolumeWalk = 1.0f;

    void start() override;
    void son();
};

class sobSlnnn : public Component {
    AFUS_COMPONENT(sobSlnnn, Component)
    static void describe(Describe<sobSlnnn>& d);

    Ref<AudioSource> audioSource;
    AssetRef sob;

    void start() override;
    void Sob();
};

class sana3faaass : public Component {
    AFUS_COMPONENT(sana3faaass, Component)
    static void describe(Describe<sana3faaass>& d);

    Ref<AudioSource> audioSource;
    AssetRef a3fas;

    void start() override;
    void a3fasss();
};

// ---------------------------------------------------------------- SonGhosne
// gosennn answers an animation event and does nothing.
class SonGhosne : public Component {
    AFUS_COMPONENT(SonGhosne, Component)
    static void describe(Describe<SonGhosne>& d);

    void gosennn();
};

}  // namespace afus
