// Lift calls worked by the hand button: the player, facing right, steps onto
// the lift as it leaves one of its two stops.
//
// SansotrAli           the lift of state "1" (bottom stop, y -2.22) and "2"
//                      (top stop, y 11.74), driven by its bool "Ali"
// Animationsansorrrrr  the lift of states "oo" and "pp"
#pragma once

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "player/player_movement.h"

namespace afus {

class SansotrAli : public Component {
    AFUS_COMPONENT(SansotrAli, Component)
    static void describe(Describe<SansotrAli>& d);

    Ref<Animator> SANSOR;  // the lift
    ObjectRef POSE;        // the lift's platform, at a stop when at rest
    Ref<Animator> player;
    ObjectRef Playerp;
    Ref<PlayerMovement> ppo;

    static constexpr float kBottomStop = -2.22f;
    static constexpr float kTopStop = 11.74f;
    static constexpr float kBoardingX = 754.5196f;
    // The platform is "at a stop" within this much: a lift an animation
    // brought to rest may stand a float step away from the written height.
    static constexpr float kStopTolerance = 0.01f;

    void Afus();
};

class Animationsansorrrrr : public Component {
    AFUS_COMPONENT(Animationsansorrrrr, Component)
    static void describe(Describe<Animationsansorrrrr>& d);

    Ref<Animator> bb;  // the lift
    Ref<Animator> player;
    ObjectRef Playerp;
    Ref<PlayerMovement> ppo;
    Ref<AudioSource> audioSource;  // own, on start
    AssetRef rightStep;

    static constexpr float kBoardingX = 3372.426f;

    void start() override;
    void Afus();
};

}  // namespace afus
