// RayCastAfus: the hand button's probe. A press arms it; the next physics
// step whose ray hits something while the player is in ground locomotion
// sends the hit object (and its ancestors) the upward message Afus, which
// doors, levers, switches and many other mechanisms answer. Each physics
// step it also lights the hand button while an "AfusTouch" object is in
// reach in ground locomotion.
//
// RayCastAfus, in order:
//   settings     dastons, layermask, player, colorr (found on start)
//   state        ac
//   phases       start, fixed_update, on_disable (drops a pending press)
//   entry points button (the hand button's click)
#pragma once

#include "context/button_color_changer.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

class RayCastAfus : public Component {
    AFUS_COMPONENT(RayCastAfus, Component)
    static void describe(Describe<RayCastAfus>& d);

    // ---- settings
    float dastons = 1.5f;             // metres of ray along the object's forward axis
    LayerMask layermask;              // what the ray sees
    Ref<Animator> player;             // the player animator; empty: nothing is sent
    Ref<ButtonColorChanger> colorr;   // the scene's highlight, looked up on start

    // ---- state
    // A press is pending. It stays set for at least 0.01 s of scaled time and
    // until at least one physics step has run with it, so a press made in a
    // frame that runs no physics step is not lost.
    bool ac = false;

    // ---- phases
    void start() override;
    void fixed_update() override;
    void on_disable() override;

    // ---- entry points
    void button();  // ignored while the probe is switched off

private:
    Sequence disarm_after_press();

    SequenceHandle disarm_;
    bool stepped_since_press_ = false;
};

}  // namespace afus
