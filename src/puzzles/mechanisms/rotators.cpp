/*
 * Most of these components turn an object with a sequence that blends between two rotations by
 * elapsed time; Rotator instead applies a speed each frame and lets it decay to a stop. Each
 * turning sequence holds isRotating up while it runs, and its starter refuses new calls until it
 * drops, so two runs never fight over one object. StopFan joins two of the others, throwing a
 * RotateHandle and braking a Rotator. SakarRobini turns nothing: it hides objects, plays a state
 * and a sound, and removes itself when the sound has had time to finish.
 */
#include "puzzles/mechanisms/rotators.h"

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RotateHandle)
AFUS_DEFINE_COMPONENT(Rotator)
AFUS_DEFINE_COMPONENT(StopFan)
AFUS_DEFINE_COMPONENT(RotateOnClick)
AFUS_DEFINE_COMPONENT(RotateBackAndForth)
AFUS_DEFINE_COMPONENT(RotateAndSoundOnTrigger)
AFUS_DEFINE_COMPONENT(SakarRobini)

// ---------------------------------------------------------------- RotateHandle

void RotateHandle::describe(Describe<RotateHandle>& d) {
    AFUS_FIELD(d, angle);
    AFUS_FIELD(d, forwardDuration);
    AFUS_FIELD(d, returnDuration);
    AFUS_FIELD(d, isRotating);
    d.method("Dowar", &RotateHandle::Dowar);
}

void RotateHandle::Dowar() {
    // A second throw mid-turn would take the half-turned pose as its rest
    // and leave the handle off its rest for good.
    if (isRotating) return;
    start_sequence(throw_handle());
}

Sequence RotateHandle::throw_handle() {
    isRotating = true;
    Quat from = transform().local_rotation();
    // The angle is added to the present local Y: a handle resting at 10 degrees with angle 90
    // swings to 100, relative to its parent.
    Quat to = Quat::from_euler(transform().local_euler_angles() + Vec3{0, angle, 0});
    for (float e = 0; e < forwardDuration; e += world().time().delta_time) {
        transform().set_local_rotation(slerp(from, to, e / forwardDuration));
        co_await next_frame();
    }
    // The loop ends before the fraction reaches 1, so the exact pose is written here. A duration
    // of 0 skips the loop, and with it the division.
    transform().set_local_rotation(to);
    for (float e = 0; e < returnDuration; e += world().time().delta_time) {
        transform().set_local_rotation(slerp(to, from, e / returnDuration));
        co_await next_frame();
    }
    // Ending on the saved rest pose, not on the last blend, keeps repeated throws from drifting.
    transform().set_local_rotation(from);
    isRotating = false;
}

// ---------------------------------------------------------------- Rotator

void Rotator::describe(Describe<Rotator>& d) {
    AFUS_FIELD(d, rotationSpeed);
    AFUS_FIELD(d, currentSpeed);
    AFUS_FIELD(d, isStopping);
    AFUS_FIELD(d, decelerationRate);
    AFUS_FIELD(d, objectToHide);
    AFUS_FIELD(d, rotorSound);
    AFUS_FIELD(d, maxVolume);
    d.method("Stop", &Rotator::Stop);
    d.method("StartRotation", &Rotator::StartRotation);
}

void Rotator::start() {
    currentSpeed = rotationSpeed;
    if (AudioSource* s = rotorSound.get()) {
        s->volume = maxVolume;
        s->play();
    }
}

void Rotator::update() {
    float dt = world().time().delta_time;
    // Speeds within 0.01 of zero count as standing still, in either direction of spin.
    if (std::abs(currentSpeed) > 0.01f) {
        transform().rotate_local({0, 0, currentSpeed * dt});
        // With rotationSpeed 100 and decelerationRate 50 the stop takes 2 s; after 1 s the speed
        // is 50 and the volume half of maxVolume. The ratio also works for a negative
        // rotationSpeed, since both values then share a sign.
        if (isStopping) currentSpeed = move_towards(currentSpeed, 0.0f, decelerationRate * dt);
        if (AudioSource* s = rotorSound.get())
            s->volume = (rotationSpeed != 0 ? clamp01(currentSpeed / rotationSpeed) : 0.0f) * maxVolume;
    } else if (isStopping) {
        // Clearing isStopping makes this branch run once per stop. objectToHide goes here, when
        // the rotor has come to rest, not at the Stop() call.
        currentSpeed = 0;
        isStopping = false;
        if (AudioSource* s = rotorSound.get()) {
            s->volume = 0;
            s->stop();
        }
        if (Object* o = objectToHide.get()) o->set_active(false);
    }
}

// Only marks the request; update() does the braking, the fade and the final hiding.
void Rotator::Stop() { isStopping = true; }

void Rotator::StartRotation() {
    isStopping = false;
    // Full speed returns at once, with no run-up, even in the middle of a stop.
    currentSpeed = rotationSpeed;
    if (Object* o = objectToHide.get()) o->set_active(true);
    // A sound still fading is left playing, since the next update() sets its volume from the
    // restored speed. Only a stopped one needs its volume and playback started again.
    if (AudioSource* s = rotorSound.get(); s && !s->is_playing()) {
        s->volume = maxVolume;
        s->play();
    }
}

// ---------------------------------------------------------------- StopFan

void StopFan::describe(Describe<StopFan>& d) {
    AFUS_FIELD(d, fan);
    AFUS_FIELD(d, cl);
    AFUS_FIELD(d, uu);
    AFUS_FIELD(d, Stop);
    d.method("Afus", &StopFan::Afus);
}

void StopFan::Afus() {
    // This object goes inactive first, yet the calls below still run. The handle turns and the
    // rotor brakes over later frames, so both need to sit on objects that this line and the next
    // do not switch off.
    object().set_active(false);
    if (Object* o = cl.get()) o->set_active(false);
    if (RotateHandle* handle = uu.get()) handle->Dowar();
    if (Rotator* rotor = Stop.get()) rotor->Stop();
}

// ---------------------------------------------------------------- RotateOnClick

void RotateOnClick::describe(Describe<RotateOnClick>& d) {
    AFUS_FIELD(d, targetObject);
    AFUS_FIELD(d, rotationAngles);
    AFUS_FIELD(d, rotationDuration);
    AFUS_FIELD(d, waitAfterRotation);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, rotateSound);
    AFUS_FIELD(d, currentIndex);
    AFUS_FIELD(d, direction);
    AFUS_FIELD(d, isRotating);
    d.method("Afus", &RotateOnClick::Afus);
}

void RotateOnClick::Afus() {
    // An empty list has to be refused here: turn() would compute last as -1 and have no angle to
    // read.
    if (isRotating || rotationAngles.empty()) return;
    start_sequence(turn());
}

Sequence RotateOnClick::turn() {
    isRotating = true;
    if (AudioSource* s = audioSource.get(); s && !rotateSound.empty()) s->play_one_shot(rotateSound);
    int last = static_cast<int>(rotationAngles.size()) - 1;
    // A scene may set the index out of range; the dial starts from an end then.
    currentIndex = std::clamp(currentIndex, 0, last);
    if (Object* target = targetObject.get()) {
        ObjectRef moving = targetObject;
        Quat from = target->transform().rotation();
        // The list holds absolute world rotations, not increments, so the dial reaches the listed
        // pose from wherever it stands.
        Quat to = Quat::from_euler(rotationAngles[static_cast<std::size_t>(currentIndex)]);
        for (float e = 0; e < rotationDuration; e += world().time().delta_time) {
            if (Object* o = moving.get()) o->transform().set_rotation(slerp(from, to, e / rotationDuration));
            co_await next_frame();
        }
        if (Object* o = moving.get()) o->transform().set_rotation(to);
    }
    // The index runs back and forth between the ends: three angles are visited as 0, 1, 2, 1, 0.
    // With a single angle, last is 0 and the index stays put, because a step would leave the list.
    if (currentIndex == last) direction = -1;
    else if (currentIndex == 0) direction = 1;
    if (last > 0) currentIndex += direction;
    // The index already names the next angle, but isRotating stays up through this pause, so calls
    // made during it are dropped, not queued.
    co_await wait_seconds(waitAfterRotation);
    isRotating = false;
}

// ---------------------------------------------------------------- RotateBackAndForth

void RotateBackAndForth::describe(Describe<RotateBackAndForth>& d) {
    AFUS_FIELD(d, objectToRotate);
    AFUS_FIELD(d, targetAngle);
    AFUS_FIELD(d, durationForward);
    AFUS_FIELD(d, durationReturn);
    AFUS_FIELD(d, delayBeforeReturn);
    AFUS_FIELD(d, enterClip);
    AFUS_FIELD(d, returnClip);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, isRotating);
    AFUS_FIELD(d, originalRotation);
}

void RotateBackAndForth::start() {
    // The rest pose is taken once, before any tip, and every return leg ends on it.
    if (Object* o = objectToRotate.get()) originalRotation = o->transform().rotation();
    AudioSource* source = object().get_component<AudioSource>();
    // A source is added when the object has none, and either way it is kept from sounding by
    // itself on start.
    if (!source) source = &object().add_component<AudioSource>();
    source->play_on_start = false;
    audioSource = source;
}

void RotateBackAndForth::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag("Player") || isRotating) return;
    if (AudioSource* s = audioSource.get(); s && !enterClip.empty()) {
        s->set_clip(enterClip);
        s->play();
    }
    start_sequence(tip());
}

Sequence RotateBackAndForth::tip() {
    isRotating = true;
    if (Object* o = objectToRotate.get()) {
        ObjectRef moving = objectToRotate;
        Quat from = o->transform().rotation();
        Vec3 e = o->transform().euler_angles();
        // Only X changes, and targetAngle replaces it outright: from (10, 90, 0) with targetAngle
        // 45 the goal is (45, 90, 0), not 55 on X.
        Quat to = Quat::from_euler({targetAngle, e.y, e.z});
        for (float t = 0; t < durationForward; t += world().time().delta_time) {
            if (Object* m = moving.get()) m->transform().set_rotation(nlerp(from, to, t / durationForward));
            co_await next_frame();
        }
        if (Object* m = moving.get()) m->transform().set_rotation(to);
        // The object holds the tipped pose for this delay, and the player's entries are still
        // ignored, as isRotating is up until the return leg ends.
        co_await wait_seconds(delayBeforeReturn);
        if (AudioSource* s = audioSource.get(); s && !returnClip.empty()) {
            s->set_clip(returnClip);
            s->play();
        }
        for (float t = 0; t < durationReturn; t += world().time().delta_time) {
            // The way back aims at originalRotation, not at from, so an object found off its rest
            // when the tip began still ends at rest.
            if (Object* m = moving.get()) m->transform().set_rotation(nlerp(to, originalRotation, t / durationReturn));
            co_await next_frame();
        }
        if (Object* m = moving.get()) m->transform().set_rotation(originalRotation);
    }
    isRotating = false;
}

// ---------------------------------------------------------------- RotateAndSoundOnTrigger

void RotateAndSoundOnTrigger::describe(Describe<RotateAndSoundOnTrigger>& d) {
    AFUS_FIELD(d, objectToRotate);
    AFUS_FIELD(d, targetAngle);
    AFUS_FIELD(d, duration);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, isRotating);
    AFUS_FIELD(d, cc);
}

void RotateAndSoundOnTrigger::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag("Player") || isRotating) return;
    // The box on cc is enabled before the turn starts, so it is already in force while the object
    // is moving, and nothing here disables it again.
    if (Object* o = cc.get())
        if (BoxCollider* box = o->get_component<BoxCollider>()) box->set_enabled(true);
    if (AudioSource* s = audioSource.get()) s->play();
    start_sequence(tip());
}

Sequence RotateAndSoundOnTrigger::tip() {
    isRotating = true;
    if (Object* o = objectToRotate.get()) {
        ObjectRef moving = objectToRotate;
        Quat from = o->transform().rotation();
        Vec3 e = o->transform().euler_angles();
        Quat to = Quat::from_euler({targetAngle, e.y, e.z});
        for (float t = 0; t < duration; t += world().time().delta_time) {
            if (Object* m = moving.get()) m->transform().set_rotation(nlerp(from, to, t / duration));
            co_await next_frame();
        }
        if (Object* m = moving.get()) m->transform().set_rotation(to);
    }
    // There is no return leg, so the object stays tipped. With the flag down, another entry plays
    // the sound again and turns from the pose the object then has.
    isRotating = false;
}

// ---------------------------------------------------------------- SakarRobini

void SakarRobini::describe(Describe<SakarRobini>& d) {
    AFUS_FIELD(d, MORT);
    AFUS_FIELD(d, gaz);
    AFUS_FIELD(d, SAHM);
    AFUS_FIELD(d, pp);
    AFUS_FIELD(d, animationName);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, soundClip);
    AFUS_FIELD(d, targetTag);
    AFUS_FIELD(d, triggered);
}

void SakarRobini::on_trigger_enter(Collider& other) {
    if (triggered || !other.object().compare_tag(targetTag)) return;
    // Set before the sequence starts and not cleared here, so further matching bodies entering
    // while the sound plays cannot start a second run.
    triggered = true;
    start_sequence(shut());
}

Sequence SakarRobini::shut() {
    for (const ObjectRef* r : {&MORT, &gaz, &SAHM})
        if (Object* o = r->get()) o->set_active(false);
    if (Animator* a = pp.get()) a->play(animationName);
    if (AudioSource* s = audioSource.get(); s && !soundClip.empty()) {
        s->play_one_shot(soundClip);
        // The clip is loaded for its length: a 1.5 s sound delays the removal by 1.5 s, so it is
        // not cut off if its source sits on this object. A clip that fails to load gives a wait of
        // 0.
        AudioClipPtr clip = world().system<AudioSystem>().load_clip(soundClip);
        co_await wait_seconds(clip ? static_cast<float>(clip->length_seconds()) : 0.0f);
    }
    // With no source or no clip there is no wait, and the object is removed as soon as the steps
    // above are done.
    world().destroy(object());
}

}  // namespace afus
