// AutoMovePlatformX: a platform set going by the hand button (the probe's
// `Afus`). Once started it shuttles for good between `rightDistance` right
// of its start and `leftDistance` left of it, with a looping move sound.
//
// AutoMovePlatformX, in order:
//   settings     platform (the object moved), leftDistance 2 m,
//                rightDistance 2 m, moveSpeed 2 m/s, moveClip, hh (animator
//                forced into "1" on each press)
//   state        startPos, targetPos, shouldMove, audioSource (the
//                platform's own, added when it has none)
//   phases       start, update
//   messages     Afus
#pragma once

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

class AutoMovePlatformX : public Component {
    AFUS_COMPONENT(AutoMovePlatformX, Component)
    static void describe(Describe<AutoMovePlatformX>& d);

    // ---- settings
    ObjectRef platform;
    float leftDistance = 2.0f;
    float rightDistance = 2.0f;
    float moveSpeed = 2.0f;
    AssetRef moveClip;
    Ref<Animator> hh;

    // ---- state
    Vec3 startPos;
    Vec3 targetPos;
    bool shouldMove = false;
    Ref<AudioSource> audioSource;

    // ---- phases
    void start() override;
    void update() override;

    // ---- messages
    void Afus();
};

}  // namespace afus
