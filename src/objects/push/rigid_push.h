// Rigid-body push objects and the side-block probes that stop them.
//
// zizzDvelopiiiii / zizzzzFinnnnn: a stone with a rigid body. Within
// interactionDistance of the player and while the player pushes or pulls
// ("dhagar"), the player is held at a fixed X offset from the stone and the
// stick moves the stone's body along X. A hit of the right-side probe
// (tuchiDarwat) refuses any push that is not to the left.
//
// NnZizzAdarWATT / NnzizzAgoucheee: a ray along their own forward axis,
// short on the side the player faces and long on the other.
//
// Index: NnZizzAdarWATT, NnzizzAgoucheee, zizzDvelopiiiii, zizzzzFinnnnn.
//
// Push objects, in order:
//   settings   gouch, darwat, playerACTOR, pllayer, coti, HH, DsGoch, DsDarwat
//              (zizzDvelopiiiii only), interactionDistance, moveSpeed
//   state      isInteracting, rb (own, on start)
//   phases     start, update
#pragma once

#include "context/nn_dhagar.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/physics/rigid_body.h"
#include "player/player_movement.h"

namespace afus {

// ---------------------------------------------------------------- NnZizzAdarWATT
// The right-side probe: 0.5 m of ray facing right, 2 m facing left.
class NnZizzAdarWATT : public Component {
    AFUS_COMPONENT(NnZizzAdarWATT, Component)
    static void describe(Describe<NnZizzAdarWATT>& d);

    LayerMask layermask;           // what the ray sees
    Ref<PlayerMovement> coti;      // facing-right flag rr; empty: the probe does nothing
    float dastons = 0;             // state: metres of ray, chosen each frame
    bool tuchiDarwat = false;      // state: the last ray hit something

    void update() override;
};

// ---------------------------------------------------------------- NnzizzAgoucheee
// The left-side probe: 2 m facing right, 0.5 m facing left. Nothing reads
// tuchiGouch, so pushing left is never blocked by it.
class NnzizzAgoucheee : public Component {
    AFUS_COMPONENT(NnzizzAgoucheee, Component)
    static void describe(Describe<NnzizzAgoucheee>& d);

    LayerMask layermask;
    Ref<PlayerMovement> coti;
    float dastons = 0;
    bool tuchiGouch = false;

    void update() override;
};

// ---------------------------------------------------------------- zizzDvelopiiiii
class zizzDvelopiiiii : public Component {
    AFUS_COMPONENT(zizzDvelopiiiii, Component)
    static void describe(Describe<zizzDvelopiiiii>& d);

    // ---- settings
    Ref<NnzizzAgoucheee> gouch;
    Ref<NnZizzAdarWATT> darwat;       // tuchiDarwat refuses pushes to the right
    ObjectRef playerACTOR;            // the player
    Ref<Animator> pllayer;            // the player animator
    Ref<PlayerMovement> coti;         // facing-right flag rr
    Ref<NnDhagar> HH;                 // pull-block flag tochhhi
    float DsGoch = 0;                 // metres: the player's X offset from the stone facing left
    float DsDarwat = 0;               // metres: the same facing right
    float interactionDistance = 3;    // metres
    float moveSpeed = 2;              // metres per second per unit of stick

    // ---- state
    bool isInteracting = false;
    Ref<RigidBody> rb;                // own, on start

    void start() override;
    void update() override;
};

// ---------------------------------------------------------------- zizzzzFinnnnn
// As zizzDvelopiiiii with the player held 2.7 m from the stone.
class zizzzzFinnnnn : public Component {
    AFUS_COMPONENT(zizzzzFinnnnn, Component)
    static void describe(Describe<zizzzzFinnnnn>& d);

    static constexpr float kHold = 2.7f;

    Ref<NnzizzAgoucheee> gouch;
    Ref<NnZizzAdarWATT> darwat;
    ObjectRef playerACTOR;
    Ref<Animator> pllayer;
    Ref<PlayerMovement> coti;
    Ref<NnDhagar> HH;
    float interactionDistance = 3;
    float moveSpeed = 2;

    bool isInteracting = false;
    Ref<RigidBody> rb;

    void start() override;
    void update() override;
};

}  // namespace afus
