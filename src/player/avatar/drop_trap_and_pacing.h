// Two small pieces placed beside the player's: a drop trap that gives way
// under a running or jumping player (NnRunigesss), and the frame pacing set
// once per scene (dps).
#pragma once

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/physics/rigid_body.h"

namespace afus {

// ---------------------------------------------------------------- NnRunigesss
// Each physics step a collider tagged "Player" stays in the volume, before
// it has fired: a player out of "Blend Tree", or moving with the raw
// horizontal axis at 0.4 or more in magnitude, drops targetRigidbody (no
// longer kinematic, its object shown) and starts audioSource. Once only.
class NnRunigesss : public Component {
    AFUS_COMPONENT(NnRunigesss, Component)
    static void describe(Describe<NnRunigesss>& d);

    static constexpr float kSafeStick = 0.4f;

    Ref<RigidBody> targetRigidbody;
    Ref<AudioSource> audioSource;
    Ref<Animator> player;
    bool hasFallen = false;

    void on_trigger_stay(Collider& other) override;
};

// ---------------------------------------------------------------- dps
// On start: no vertical sync, 90 frames per second asked, 50 physics steps
// per second.
class dps : public Component {
    AFUS_COMPONENT(dps, Component)
    static void describe(Describe<dps>& d);

    static constexpr int kFrameRate = 90;
    static constexpr float kPhysicsStep = 0.02f;  // seconds

    void start() override;
};

}  // namespace afus
