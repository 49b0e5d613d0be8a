// Objects that move by themselves: a shuttle easing back and forth along x,
// and a swing that sounds at each turn. (The bounce-when-struck mover is in
// reactions.h, with the other pieces that read an enemy's life.)
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

class SmoothMoveWithSound : public Component {
    AFUS_COMPONENT(SmoothMoveWithSound, Component)
    static void describe(Describe<SmoothMoveWithSound>& d);

    float moveDistance = 3.0f;
    float moveDuration = 2.0f;
    float pauseDuration = 0.5f;
    Ref<AudioSource> moveSound;  // empty: silent
    Vec3 startPosition;          // world, on start
    bool movingRight = true;

    void start() override;

private:
    Sequence shuttle();
};

class MoveWithSounds : public Component {
    AFUS_COMPONENT(MoveWithSounds, Component)
    static void describe(Describe<MoveWithSounds>& d);

    float speed = 2.0f;
    float distance = 3.0f;
    AssetRef forwardClip, backwardClip;  // each may be empty
    float startX = 0;                    // world, on start
    Ref<AudioSource> audioSource;        // own, on start
    bool movingForward = true;

    void start() override;
    void update() override;
};

}  // namespace afus
