// Loose props: a heavy body that reports itself, a prop released when the
// player arrives, a wind toggle, a fixed-depth prop, a watcher that sets the
// player's air gravity from an object's angle, and a side checker.
//
// Index: RigidbodyScript, ActivateRigidbodyOnTrigger, windddd, facrounee,
// RotationWatcher, ObjectSideChecker.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/physics/rigid_body.h"
#include "player/rigid_body_gravity.h"

namespace afus {

// ---------------------------------------------------------------- RigidbodyScript
// 100 m/s^2 of extra fall each physics step; logs its velocities every frame
// and its contacts.
class RigidbodyScript : public Component {
    AFUS_COMPONENT(RigidbodyScript, Component)
    static void describe(Describe<RigidbodyScript>& d);

    static constexpr float kExtraFall = 100;  // m/s^2, downwards

    Ref<RigidBody> rb;  // own

    void start() override;
    void fixed_update() override;
    void update() override;
    void on_collision_enter(const Collision& collision) override;
    void on_collision_stay(const Collision& collision) override;
    void on_collision_exit(const Collision& collision) override;
};

// ---------------------------------------------------------------- ActivateRigidbodyOnTrigger
// On every entry of the player: the target body falls free and shows, the
// sound plays; each missing reference is warned about and the other still acts.
class ActivateRigidbodyOnTrigger : public Component {
    AFUS_COMPONENT(ActivateRigidbodyOnTrigger, Component)
    static void describe(Describe<ActivateRigidbodyOnTrigger>& d);

    Ref<RigidBody> targetRigidbody;
    Ref<AudioSource> audioSource;

    void on_trigger_enter(Collider& other) override;
};

// ---------------------------------------------------------------- windddd
// Shows winddd exactly while `on` (driven by an animation clip of the scene).
// Clips reach it through their events: "SetOn" writes `on`, and the next
// physics step shows or hides the wind.
class windddd : public Component {
    AFUS_COMPONENT(windddd, Component)
    static void describe(Describe<windddd>& d);

    bool on = false;
    ObjectRef winddd;

    void fixed_update() override;
    void SetOn(bool value) { on = value; }
};

// ---------------------------------------------------------------- facrounee
// Its own world Z held at -0.94 each frame after animation.
class facrounee : public Component {
    AFUS_COMPONENT(facrounee, Component)
    static void describe(Describe<facrounee>& d);

    static constexpr float kDepth = -0.94f;

    void late_update() override;
};

// ---------------------------------------------------------------- RotationWatcher
// The player's air gravity along X by the tilt of an object: -180 near
// 289.207 degrees of Z, -30 near 314.589, 0 otherwise.
class RotationWatcher : public Component {
    AFUS_COMPONENT(RotationWatcher, Component)
    static void describe(Describe<RotationWatcher>& d);

    ObjectRef targetObject;       // whose Euler Z is watched
    float tolerance = 2;          // degrees
    Ref<AirGravityXOnly> oo;      // receives maxAirGravityX

    void update() override;
};

// ---------------------------------------------------------------- ObjectSideChecker
// Which side of this object the player is on; nothing reads the flags.
class ObjectSideChecker : public Component {
    AFUS_COMPONENT(ObjectSideChecker, Component)
    static void describe(Describe<ObjectSideChecker>& d);

    ObjectRef player;
    bool isPlayerOnRight = false, isPlayerOnLeft = false, isPlayerAbove = false, isPlayerBelow = false;

    void update() override;
};

}  // namespace afus
