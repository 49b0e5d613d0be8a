// PlayerDeath: on the player, the swept capsule that dies on touching a
// deadly layer, and the lives check at the end of a death.
//
// The capsule is swept over the whole way travelled since the previous
// frame, so a deadly collider passed through between two frames still
// kills; from the first frame on, so that the level's own placing of the
// player at start is not mistaken for travel. A kill removes the camera rig, gravity, capsule, platform carrier
// and ground check and forces "agheliAmathe".
//
// PlayerDeath, in order:
//   settings     deathLayer, capsuleHeight, capsuleRadius, capsuleOffset, PL, ss,
//                GaMEoVER, music, came, objectsToDisable
//   state        lastPosition
//   phases       start, late_update
//   entry points ristparti (game over or reload by the lives), Die (nothing)
#pragma once

#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "progress/sihaaa.h"

namespace afus {

class PlayerDeath : public Component {
    AFUS_COMPONENT(PlayerDeath, Component)
    static void describe(Describe<PlayerDeath>& d);

    // ---- settings
    LayerMask deathLayer;                  // layers whose colliders kill (none until the scene says)
    float capsuleHeight = 2.0f;            // metres, end caps included
    float capsuleRadius = 0.5f;            // metres
    Vec3 capsuleOffset;                    // capsule centre from the object's position, world axes
    Ref<Animator> PL;                      // the player animator
    Ref<Sihaaa> ss;                        // the lives; its forsa decides ristparti
    ObjectRef GaMEoVER;                    // the game-over screen
    ObjectRef music;                       // the level music object
    ObjectRef came;                        // carries the camera rig (CameraPlayer)
    std::vector<ObjectRef> objectsToDisable;  // hidden by a kill

    // ---- state
    Vec3 lastPosition;  // the capsule centre of the previous frame

    // ---- phases
    void start() override;
    void late_update() override;

    // ---- entry points (bound by the scene)
    // No lives left: the game-over screen and the music off. Otherwise the
    // level again at once. Never changes the lives. Without a lives
    // component the level reloads: a death always leads somewhere.
    void ristparti();
    void Die() {}

private:
    void kill();
    // The first frame only takes the capsule's place: the level's starts may
    // still have put the player somewhere else (the resumed position of a
    // save point), and a jump across the level is no travel to sweep.
    bool placed_ = false;
};

}  // namespace afus
