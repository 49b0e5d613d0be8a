// DHAGARRRRR: something the hand button works in one go. On Afus it hides
// SS, plays its own animator's "2", puts the player into "GhagarrrKan" and
// plays a sound. Every reference is optional; a missing one skips its step.
//
// DHAGARRRRR, in order:
//   settings     SS, AJMOUR, PL, audioSource, playSound
//   messages     Afus
#pragma once

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

class DHAGARRRRR : public Component {
    AFUS_COMPONENT(DHAGARRRRR, Component)
    static void describe(Describe<DHAGARRRRR>& d);

    // ---- settings
    ObjectRef SS;                  // hidden on Afus
    Ref<Animator> AJMOUR;          // forced into "2"
    Ref<Animator> PL;              // the player animator, forced into "GhagarrrKan"
    Ref<AudioSource> audioSource;  // plays playSound once
    AssetRef playSound;

    // ---- messages
    void Afus();
};

}  // namespace afus
