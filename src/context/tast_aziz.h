// TastAziz: the push button's probe. Each frame its ray tells whatever is in
// front of the player (upward message Ouiziz) and, while the push button is
// held, sets the animator's "ziz" so the push starts.
//
// TastAziz, in order:
//   settings     dastons, layermask, Player, colorr (found on start)
//   state        yy, tuchi
//   phases       start, update
//   entry points onTouch, offTouch (the push button's press and release)
#pragma once

#include "context/button_color_changer.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

class TastAziz : public Component {
    AFUS_COMPONENT(TastAziz, Component)
    static void describe(Describe<TastAziz>& d);

    // ---- settings
    float dastons = 0;               // metres of ray along the object's forward axis
    LayerMask layermask;             // what the ray sees
    Ref<Animator> Player;            // the player animator; empty: the frame does nothing
    Ref<ButtonColorChanger> colorr;  // the scene's highlight, looked up on start

    // ---- state
    bool yy = false;     // the push button is held (pressed in ground locomotion, not yet released)
    bool tuchi = false;  // the last hit came with the push button held

    // ---- phases
    void start() override;
    void update() override;

    // ---- entry points
    void onTouch();   // takes effect only in "Blend Tree"
    void offTouch();  // in any state
};

}  // namespace afus
