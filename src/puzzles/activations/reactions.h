// Pieces that answer another subsystem's state: a stone that bounces up when
// the sword strikes it, a swap made once a struck enemy's life runs out, and
// colliders dropped once the player is dead.
//
// ObjectMover         MoveUpAndReturn: up by moveHeight, a stay, back; one
//                     bounce at a time; a living FIN shows "nnSon" on wahche;
//                     switched off mid-bounce it is put back at rest, so it
//                     bounces again once back on
// SpawnAndHide        once bbb's life is below 0: hide one object, a copy of
//                     a template for 3 s
// RemoveAllColliders  once vv's player is dead: every collider here and below goes
#pragma once

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

class BliSEwaHCHE;
class GameOverr;

class ObjectMover : public Component {
    AFUS_COMPONENT(ObjectMover, Component)
    static void describe(Describe<ObjectMover>& d);

    float moveHeight = 2.0f;
    float moveDuration = 0.5f;
    float stayTime = 1.0f;
    AssetRef upSound, downSound;   // each may be empty
    Ref<AudioSource> audioSource;  // own, on start
    Vec3 originalPosition, targetPosition;  // world, on start
    bool isMoving = false;
    Ref<Animator> wahche;
    Ref<BliSEwaHCHE> FIN;

    void start() override;
    void on_disable() override;
    void MoveUpAndReturn();

private:
    Sequence bounce();
};

class SpawnAndHide : public Component {
    AFUS_COMPONENT(SpawnAndHide, Component)
    static void describe(Describe<SpawnAndHide>& d);

    static constexpr float kCopyLifetime = 3.0f;  // scaled seconds

    ObjectRef templateToSpawn;  // each may be empty
    ObjectRef spawnPoint;
    ObjectRef objectToHide;
    Ref<BliSEwaHCHE> bbb;
    bool hasTriggered = false;

    void update() override;
};

class RemoveAllColliders : public Component {
    AFUS_COMPONENT(RemoveAllColliders, Component)
    static void describe(Describe<RemoveAllColliders>& d);

    Ref<GameOverr> vv;

    void update() override;
};

}  // namespace afus
