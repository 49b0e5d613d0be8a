// MoveUpDown: a lift that rises `moveDistance` metres at `upSpeed` and sinks
// back at `downSpeed`, forever from scene start. An object shows while it
// rises; each reversal swaps the sound (the first rise is silent).
//
// MoveUpDown, in order:
//   settings     upSpeed 2 m/s, downSpeed 1 m/s, moveDistance 3 m,
//                objectToShowOnRise, upSound, downSound, audioSource
//                (defaults to the object's own)
//   state        startPos, goingUp (starts true), lastDirectionUp (starts true)
//   phases       start, update
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

class MoveUpDown : public Component {
    AFUS_COMPONENT(MoveUpDown, Component)
    static void describe(Describe<MoveUpDown>& d);

    // ---- settings
    float upSpeed = 2.0f;
    float downSpeed = 1.0f;
    float moveDistance = 3.0f;
    ObjectRef objectToShowOnRise;
    AssetRef upSound;
    AssetRef downSound;
    Ref<AudioSource> audioSource;

    // ---- state
    Vec3 startPos;
    bool goingUp = true;
    bool lastDirectionUp = true;

    // ---- phases
    void start() override;
    void update() override;
};

}  // namespace afus
