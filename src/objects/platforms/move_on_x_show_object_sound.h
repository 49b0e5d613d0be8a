// MoveOnX_ShowObject_Sound: a block that slides `distance` metres out to one
// side and back, then rests `waitTime` seconds at its start before the next
// run (it never rests at the far end). Each outward run starts with its
// sound and shows `otherObject` until the block turns back.
//
// MoveOnX_ShowObject_Sound, in order:
//   settings     startSide (Right = 0: runs out to the left; Left = 1: runs
//                out to the right), speed 2 m/s, distance 3 m, waitTime 1 s,
//                otherObject, moveSound
//   state        startPos, targetPos, movingAway, isWaiting, waitTimer,
//                soundPlayedThisRun
//   phases       start, update
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

class MoveOnX_ShowObject_Sound : public Component {
    AFUS_COMPONENT(MoveOnX_ShowObject_Sound, Component)
    static void describe(Describe<MoveOnX_ShowObject_Sound>& d);

    enum class StartSide { Right = 0, Left = 1 };

    // ---- settings
    StartSide startSide = StartSide::Right;
    float speed = 2.0f;
    float distance = 3.0f;
    float waitTime = 1.0f;
    ObjectRef otherObject;
    Ref<AudioSource> moveSound;

    // ---- state
    Vec3 startPos;
    Vec3 targetPos;
    bool movingAway = false;
    bool isWaiting = false;
    float waitTimer = 0;
    bool soundPlayedThisRun = false;

    // ---- phases
    void start() override;
    void update() override;

private:
    void show_other(bool shown);
    Vec3 outward_;
};

}  // namespace afus
