// SotiFokkk: the wall hang that only climbs up or drops down.
//
// A jump or a climb that reaches the volume hangs the player (snap pose,
// "wallT3angeshe"); the on-screen button, or gamepad button 2 while on the
// wall, climbs up ("sotiUp") or drops ("sotidawn") by the stick's vertical
// direction. A stick at rest on the virtual axis falls back to the device
// axis, so the keyboard's arrows work as well as the on-screen joystick.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace afus {

class SotiFokkk : public Component {
    AFUS_COMPONENT(SotiFokkk, Component)
    static void describe(Describe<SotiFokkk>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> pp;           // the player animator
    Vec3 pos;                   // hang position, world metres
    float X = 0, Y = 0, Z = 0;  // hang rotation, degrees
    Ref<Button> Button1;        // its click is bound to Button1Clicked on start

    // ---- state
    bool oo = false;       // the player is inside the volume (set on a successful entry)
    bool isOnWall = false;  // set on a successful entry, cleared on leaving

    // ---- phases and events
    void start() override;
    void update() override;  // gamepad button 2 while on the wall
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

    // ---- entry points
    void Button1Clicked();
};

}  // namespace afus
