// Pressure plates: weight or a touch on a plate moves a platform.
//
// PressurePlateSystem    a launch plate: "Player" or "Hajera" stepping on sinks
//                        the slab and runs one rise that kicks the bodies on
//                        the platform upward
// PressurePlate          a hand-worked lift: `Afus` raises it for 2 s, launching
//                        the first body above it once
// PlatformTriggerSystem  a weight plate: the platform slides out while weighed
// PlatformTrigger        an elevator: up, a wait at the top, down once left
//
// A plate counts the bodies on it, so one leaving while another still stands
// there does not lift the slab.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/render/particle_system.h"

namespace afus {

class PressurePlateSystem : public Component {
    AFUS_COMPONENT(PressurePlateSystem, Component)
    static void describe(Describe<PressurePlateSystem>& d);

    ObjectRef stone, platform;
    ObjectRef objectToActivate;  // shown while the platform rises; may be empty
    float stonePressDistance = 0.1f;
    float platformRiseDistance = 1.0f;
    float platformSpeed = 5.0f;
    float stoneLerpSpeed = 15.0f;
    float platformWaitTime = 0.2f;
    float boxCheckSize = 0.4f;
    float hitForce = 400;
    LayerMask hitLayers;
    Vec3 stoneOriginalPos, platformOriginalPos;  // local, on start
    bool isPlayerOn = false;
    bool isPlatformAnimating = false;
    bool shouldPushObject = false;

    void start() override;
    void update() override;
    void fixed_update() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

private:
    Sequence rise();
    int bodies_on_ = 0;
};

class PressurePlate : public Component {
    AFUS_COMPONENT(PressurePlate, Component)
    static void describe(Describe<PressurePlate>& d);

    ObjectRef platform;
    float moveDistanceY = 3.0f;
    float riseSpeed = 2.0f;
    float fallSpeed = 1.0f;
    Ref<AudioSource> audioSource;
    AssetRef riseClip, fallClip;
    Ref<ParticleSystem> riseEffect, fallEffect;
    float rayLength = 1.0f;
    float forceUp = 500;
    LayerMask hitLayer;
    bool hasHit = false;
    Vec3 initialPosition, targetPosition;  // world, on start
    bool playerOnPlate = false;
    bool previousState = false;

    void start() override;
    void update() override;
    void Afus();

private:
    Sequence hold();
    void probe_up(Object& moving);
};

class PlatformTriggerSystem : public Component {
    AFUS_COMPONENT(PlatformTriggerSystem, Component)
    static void describe(Describe<PlatformTriggerSystem>& d);

    ObjectRef platform;  // empty: this object
    Vec3 moveOffset{3, 0, 0};
    float moveSpeed = 2.0f;
    float returnSpeed = 1.0f;
    ObjectRef pressureStone;  // may be empty
    float pressDistance = 0.2f;
    float pressSpeed = 4.0f;
    Ref<AudioSource> audioSource;
    AssetRef moveClip;
    Vec3 platformStartPos, platformTargetPos, stoneStartPos, stonePressedPos;  // world, on start
    bool isPlayerOn = false;
    bool wasMoving = false;

    void start() override;
    void update() override;
    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

class PlatformTrigger : public Component {
    AFUS_COMPONENT(PlatformTrigger, Component)
    static void describe(Describe<PlatformTrigger>& d);

    ObjectRef platform;
    Vec3 upPosition, downPosition;  // world
    float platformSpeed = 2.0f;
    float waitTimeAtTop = 2.0f;
    ObjectRef stone;  // may be empty
    float stoneDownOffset = 0.2f;
    float stoneSpeed = 4.0f;
    Ref<AudioSource> platformAudio;  // may be empty
    Vec3 stoneOriginalPos, stonePressedPos;  // world, on start
    bool playerOn = false;
    bool platformGoingUp = false;
    bool platformAtTop = false;
    float waitTimer = 0;

    void start() override;
    void update() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

private:
    int players_on_ = 0;
};

}  // namespace afus
