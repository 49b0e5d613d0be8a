// Rotating mechanisms: a lever that stops a fan, a dial that steps through
// set orientations, flaps that tip under the player, and a valve that shuts
// off a gas trap.
//
// RotateHandle             Dowar: a throw of `angle` and back
// StopFan                  on `Afus`: hides itself and its marker, throws the
//                          handle and stops the rotor
// Rotator                  spins about local z, spins down on Stop, back on StartRotation
// RotateOnClick            on `Afus`: the next orientation, back and forth through the list
// RotateBackAndForth       tips on the player's entry, returns after a delay
// RotateAndSoundOnTrigger  tips once and stays
// SakarRobini              on `targetTag`'s entry: hides the trap, sounds, goes
#pragma once

#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

class RotateHandle : public Component {
    AFUS_COMPONENT(RotateHandle, Component)
    static void describe(Describe<RotateHandle>& d);

    float angle = 45;
    float forwardDuration = 0.5f;
    float returnDuration = 1.0f;
    bool isRotating = false;

    void Dowar();

private:
    Sequence throw_handle();
};

class Rotator : public Component {
    AFUS_COMPONENT(Rotator, Component)
    static void describe(Describe<Rotator>& d);

    float rotationSpeed = 360;  // degrees per second
    float currentSpeed = 0;
    bool isStopping = false;
    float decelerationRate = 200;  // degrees per second, per second
    ObjectRef objectToHide;        // hidden once stopped; empty: none
    Ref<AudioSource> rotorSound;   // follows the speed; empty: silent
    float maxVolume = 1.0f;

    void start() override;
    void update() override;

    void Stop();
    void StartRotation();
};

class StopFan : public Component {
    AFUS_COMPONENT(StopFan, Component)
    static void describe(Describe<StopFan>& d);

    ObjectRef fan;  // kept for scenes that set it; nothing reads it
    ObjectRef cl;
    Ref<RotateHandle> uu;
    Ref<Rotator> Stop;

    void Afus();
};

class RotateOnClick : public Component {
    AFUS_COMPONENT(RotateOnClick, Component)
    static void describe(Describe<RotateOnClick>& d);

    ObjectRef targetObject;
    std::vector<Vec3> rotationAngles;  // Euler degrees, visited 0, 1, .., last, .., 1, 0, 1, ..
    float rotationDuration = 0.5f;
    float waitAfterRotation = 0.2f;
    Ref<AudioSource> audioSource;
    AssetRef rotateSound;
    int currentIndex = 0;
    int direction = 1;
    bool isRotating = false;

    void Afus();

private:
    Sequence turn();
};

class RotateBackAndForth : public Component {
    AFUS_COMPONENT(RotateBackAndForth, Component)
    static void describe(Describe<RotateBackAndForth>& d);

    ObjectRef objectToRotate;
    float targetAngle = 90;
    float durationForward = 1.0f;
    float durationReturn = 0.5f;
    float delayBeforeReturn = 2.0f;
    AssetRef enterClip, returnClip;
    Ref<AudioSource> audioSource;  // own, added when missing
    bool isRotating = false;
    Quat originalRotation;  // world, on start

    void start() override;
    void on_trigger_enter(Collider& other) override;

private:
    Sequence tip();
};

class RotateAndSoundOnTrigger : public Component {
    AFUS_COMPONENT(RotateAndSoundOnTrigger, Component)
    static void describe(Describe<RotateAndSoundOnTrigger>& d);

    ObjectRef objectToRotate;
    float targetAngle = 90;
    float duration = 1.0f;
    Ref<AudioSource> audioSource;  // empty: silent
    bool isRotating = false;
    ObjectRef cc;  // its box collider is switched on at entry

    void on_trigger_enter(Collider& other) override;

private:
    Sequence tip();
};

class SakarRobini : public Component {
    AFUS_COMPONENT(SakarRobini, Component)
    static void describe(Describe<SakarRobini>& d);

    ObjectRef MORT, gaz, SAHM;  // the trap's pieces; each may be empty
    Ref<Animator> pp;
    std::string animationName = "2";
    Ref<AudioSource> audioSource;
    AssetRef soundClip;
    std::string targetTag = "Player";
    bool triggered = false;

    void on_trigger_enter(Collider& other) override;

private:
    Sequence shut();
};

}  // namespace afus
