// SotiWALLLwall: the wall hang with a choice of moves.
//
// A jump or a wall move that reaches the volume hangs the player on the wall
// (snap pose, "wallT3angeshe"). From the hang, the on-screen button (or
// gamepad button 2) picks the next move from the stick: up climbs, down
// drops, and a sideways push counts only when it points away from the wall.
// While the player drops through the level's height band, the drop turns
// into the fall "sotiIri" so the landing plays from the floor below.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace afus {

class SotiWALLLwall : public Component {
    AFUS_COMPONENT(SotiWALLLwall, Component)
    static void describe(Describe<SotiWALLLwall>& d);

    // World heights of the release band (exclusive), part of the level layout.
    static constexpr float kReleaseBandLow = 11.85733f;
    static constexpr float kReleaseBandHigh = 13.46852f;

    // ---- settings
    ObjectRef player;
    Ref<Animator> PL;
    Vec3 pos;                   // hang position, world metres
    float X = 0, Y = 0, Z = 0;  // hang rotation, degrees
    Ref<Button> Button1;        // its click is bound to Button1Clicked on start

    // ---- state
    bool ih = false;  // the player is inside the volume

    // ---- phases and events
    void start() override;
    void update() override;       // gamepad button 2
    void late_update() override;  // height-band release
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

    // ---- entry points
    void Button1Clicked();
};

}  // namespace afus
