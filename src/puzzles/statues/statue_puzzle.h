// The statue puzzle: statues rise when struck; once as many have risen as
// the solution lists, the right order locks them and slides the door up, a
// wrong one lowers them again for another try. Nothing is stored.
//
// StatuePuzzle    correctOrder, doorToOpen, successSound, doorOpenHeight,
//                 doorOpenSpeed; currentOrder, puzzleSolved, doorOpening
// StatueMovement  on each statue: siff (the strike), MoveUp, MoveDown,
//                 ReturnToOriginal, LockInPlace
// StatueTrigger   a marker for the sword's volume; nothing more
#pragma once

#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

class StatuePuzzle : public Component {
    AFUS_COMPONENT(StatuePuzzle, Component)
    static void describe(Describe<StatuePuzzle>& d);

    std::vector<ObjectRef> correctOrder;
    ObjectRef doorToOpen;  // may be empty
    AssetRef successSound;
    float doorOpenHeight = 3.0f;
    float doorOpenSpeed = 2.0f;
    std::vector<ObjectRef> currentOrder;
    bool puzzleSolved = false;
    Vec3 doorClosedPosition, doorTargetPosition;
    bool doorOpening = false;

    void start() override;
    void update() override;

    void OnStatuePulled(Object& statue);
    bool IsCorrectOrder() const;
    void LockStatues();
    void OpenDoor();
    void ResetStatues();
};

class StatueMovement : public Component {
    AFUS_COMPONENT(StatueMovement, Component)
    static void describe(Describe<StatueMovement>& d);

    AssetRef pullSound;
    Vec3 originalPosition;  // world, on start
    bool isPulled = false;
    bool isLocked = false;
    Ref<AudioSource> audioSource;    // own, on start
    Ref<StatuePuzzle> puzzleManager;  // the scene's first, on start
    Ref<Animator> safff;

    void start() override;

    void siff();
    void MoveUp();
    void MoveDown();
    void ReturnToOriginal();
    void LockInPlace();

private:
    Sequence rise();
    Sequence lower();
    SequenceHandle rising_;
};

class StatueTrigger : public Component {
    AFUS_COMPONENT(StatueTrigger, Component)
    static void describe(Describe<StatueTrigger>& d);
};

}  // namespace afus
