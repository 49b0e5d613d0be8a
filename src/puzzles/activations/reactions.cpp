/*
 * Runs three responses to a strike or to another component's state. A strike starts ObjectMover's
 * bounce sequence, with isMoving as the guard that the sequence and on_disable both clear. The
 * other two poll a referenced component in update: SpawnAndHide acts once, while
 * RemoveAllColliders acts again in each update as long as the flag it reads is set.
 */
#include "puzzles/activations/reactions.h"

#include <vector>

#include "enemies/hurt_reactions.h"
#include "hazards/death/game_overr.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ObjectMover)
AFUS_DEFINE_COMPONENT(SpawnAndHide)
AFUS_DEFINE_COMPONENT(RemoveAllColliders)

// ---------------------------------------------------------------- ObjectMover

void ObjectMover::describe(Describe<ObjectMover>& d) {
    AFUS_FIELD(d, moveHeight);
    AFUS_FIELD(d, moveDuration);
    AFUS_FIELD(d, stayTime);
    AFUS_FIELD(d, upSound);
    AFUS_FIELD(d, downSound);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, originalPosition);
    AFUS_FIELD(d, targetPosition);
    AFUS_FIELD(d, isMoving);
    AFUS_FIELD(d, wahche);
    AFUS_FIELD(d, FIN);
    d.method("MoveUpAndReturn", &ObjectMover::MoveUpAndReturn);
}

// Both ends are fixed here, so a later change to moveHeight does not alter the bounce.
void ObjectMover::start() {
    originalPosition = transform().position();
    targetPosition = originalPosition + Vec3::up() * moveHeight;
    audioSource = object().get_component<AudioSource>();
}

// The bounce's sequence stops with the object; left as it was, `isMoving`
// would refuse every later strike and the block would hang in mid-air.
void ObjectMover::on_disable() {
    // A disable at rest must not move the object, so only a running bounce is undone.
    if (!isMoving) return;
    isMoving = false;
    transform().set_position(originalPosition);
    if (AudioSource* source = audioSource.get()) source->stop();
}

void ObjectMover::MoveUpAndReturn() {
    // A strike during a bounce is dropped, not queued.
    if (isMoving) return;
    start_sequence(bounce());
}

Sequence ObjectMover::bounce() {
    isMoving = true;
    AudioSource* source = audioSource.get();
    // The animation on wahche depends on the clip too: with upSound empty, "nnSon" is not played.
    // A missing source alone does not prevent it.
    if (!upSound.empty()) {
        if (source) {
            source->set_clip(upSound);
            source->play();
        }
        const BliSEwaHCHE* fin = FIN.get();
        if (Animator* a = wahche.get(); a && fin && fin->mo > 0) a->play("nnSon");
    }
    // The rise begins wherever the object stands now, which avoids a jump, but the return ends at
    // the recorded originalPosition.
    Vec3 from = transform().position();
    for (float e = 0; e < moveDuration; e += world().time().delta_time) {
        // From rest with the default height 2 and duration 0.5, 0.125 s in gives t 0.25, which is
        // 0.5 above the start.
        transform().set_position(lerp(from, targetPosition, clamp01(e / moveDuration)));
        co_await next_frame();
    }
    transform().set_position(targetPosition);
    // Cuts off an up clip that outlasts the rise, so this source is quiet during the stay.
    if (source) source->stop();
    co_await wait_seconds(stayTime);
    if (source && !downSound.empty()) {
        source->set_clip(downSound);
        source->play();
    }
    for (float e = 0; e < moveDuration; e += world().time().delta_time) {
        transform().set_position(lerp(targetPosition, originalPosition, clamp01(e / moveDuration)));
        co_await next_frame();
    }
    transform().set_position(originalPosition);
    if (source) source->stop();
    isMoving = false;
}

// ---------------------------------------------------------------- SpawnAndHide

void SpawnAndHide::describe(Describe<SpawnAndHide>& d) {
    AFUS_FIELD(d, templateToSpawn);
    AFUS_FIELD(d, spawnPoint);
    AFUS_FIELD(d, objectToHide);
    AFUS_FIELD(d, bbb);
    AFUS_FIELD(d, hasTriggered);
}

void SpawnAndHide::update() {
    const BliSEwaHCHE* watched = bbb.get();
    // A value of exactly 0 does not trigger the swap; it has to fall below.
    if (hasTriggered || !watched || watched->mo >= 0) return;
    // Set before the references are checked, so an empty template or spawn point still uses up the
    // single run: the object is hidden and no copy follows later.
    hasTriggered = true;
    if (Object* o = objectToHide.get()) o->set_active(false);
    Object* t = templateToSpawn.get();
    Object* at = spawnPoint.get();
    if (!t || !at) return;
    Object& copy = world().instantiate(*t, at->transform().position(), at->transform().rotation());
    world().destroy(copy, kCopyLifetime);
}

// ---------------------------------------------------------------- RemoveAllColliders

void RemoveAllColliders::describe(Describe<RemoveAllColliders>& d) { AFUS_FIELD(d, vv); }

void RemoveAllColliders::update() {
    const GameOverr* over = vv.get();
    if (!over || !over->matt) return;
    std::vector<Collider*> colliders;
    object().get_components_in_children(colliders, true);
    // Only the colliders go, and the objects carrying them stay. The list is complete before the
    // first removal, so the search never walks a hierarchy that is being changed.
    for (Collider* c : colliders) world().destroy(*c);
}

}  // namespace afus
