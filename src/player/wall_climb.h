// WallClimb: climbs straight up a wall while a key is held and a wall is
// right in front; otherwise lets the capsule sink by one frame's worth of
// gravity.
//
// The non-climbing velocity is gravity x frame time, made fresh each frame
// and never accumulated, so the object sinks slowly instead of falling.
#pragma once

#include "platform/core/component.h"
#include "platform/input/input_system.h"
#include "platform/physics/character_capsule.h"

namespace afus {

class WallClimb : public Component {
    AFUS_COMPONENT(WallClimb, Component)
    static void describe(Describe<WallClimb>& d);

    // ---- settings
    float climbSpeed = 3;              // metres per second up the wall
    float wallCheckDistance = 1;       // metres of ray along the object's forward axis
    LayerMask wallLayer;               // what counts as a wall
    Key climbKey = Key::W;             // held to climb; scene files name it ("W", "Space", "Up"...)
    Ref<CharacterCapsule> controller;  // own capsule, looked up on start when empty

    // ---- state
    Vec3 velocity;                     // metres per second of this frame's move
    bool isClimbing = false;

    // ---- phases
    void start() override;
    void update() override;
};

}  // namespace afus
