// Doors and bridges a level designer drops beside a passage. Worked by the
// hand button's `Afus` message or by weight in a trigger volume; none keeps
// anything across a reload.
//
// DoorOpener       slides its door up for good, replaying the lever each press
// opennDooooorrrr  raises its door a fixed distance in a fixed time, once
// openDoorrrr      a two-part door, only from its closed state "0"
// JisrAnim         a bridge held open while "Player" or "Hajera" weighs on it
// OpenDoorUp       a door held by "facroun" or "Player" (reverse numbering)
#pragma once

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

class DoorOpener : public Component {
    AFUS_COMPONENT(DoorOpener, Component)
    static void describe(Describe<DoorOpener>& d);

    ObjectRef door;
    float openDistance = 3.0f;
    float openSpeed = 2.0f;  // metres per second
    Ref<AudioSource> audioSource;
    AssetRef openSound;
    Vec3 closedPosition, openPosition;  // world, on start
    bool isOpening = false;
    bool isOpen = false;
    Ref<Animator> hajra;  // the lever, sent to "1" on every press; empty: no lever shown

    void start() override;
    void update() override;
    void Afus();
};

class opennDooooorrrr : public Component {
    AFUS_COMPONENT(opennDooooorrrr, Component)
    static void describe(Describe<opennDooooorrrr>& d);

    ObjectRef door;
    Ref<Animator> PL;  // kept for scenes that set it; nothing reads it
    Ref<Animator> jj;  // sent to "5" as the door starts
    AssetRef fannnn;
    Ref<AudioSource> audioSource;  // own, on start
    float footStepsVolumeWalk = 1.0f;
    float moveDistance = 3.0f;
    float moveDuration = 2.0f;
    Vec3 initialPos;  // the door's world position on start
    bool isOpen = false;

    void start() override;
    void Afus();

private:
    Sequence rise();
};

class openDoorrrr : public Component {
    AFUS_COMPONENT(openDoorrrr, Component)
    static void describe(Describe<openDoorrrr>& d);

    Ref<Animator> hh, dd;

    void Afus();
};

class JisrAnim : public Component {
    AFUS_COMPONENT(JisrAnim, Component)
    static void describe(Describe<JisrAnim>& d);

    Ref<Animator> jisrAAnim, A3fsss;

    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

class OpenDoorUp : public Component {
    AFUS_COMPONENT(OpenDoorUp, Component)
    static void describe(Describe<OpenDoorUp>& d);

    Ref<Animator> jisrAAnim, A3Fas;

    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

}  // namespace afus
