// Boxes: one that catches a jumping player, one held within a stretch of the
// level and a tilt range, a friction switch, a sliding cube and a box holder.
//
// Index: BoxJumpp, BoxPhysics, BoxGrabber, CubeSliding, jjj.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include <vector>

#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "player/player_movement.h"

namespace afus {

// ---------------------------------------------------------------- BoxJumpp
// On SoTiBox (a running jump's ray meets the box): the player is forced into
// "AyiSor4" and, 0.01 s later, put below the hang point of its facing.
//   settings   play, player, gg, POIN1 (facing right), POIN2 (facing left)
//   messages   SoTiBox
class BoxJumpp : public Component {
    AFUS_COMPONENT(BoxJumpp, Component)
    static void describe(Describe<BoxJumpp>& d);

    ObjectRef play;           // the player
    Ref<Animator> player;     // the player animator
    Ref<PlayerMovement> gg;   // facing-right flag rr
    ObjectRef POIN1, POIN2;   // hang points facing right and facing left

    void SoTiBox();

private:
    // Metres from the hang point: X by facing, Y always 3 below.
    Sequence hang_below(ObjectRef point, float dx);
};

// ---------------------------------------------------------------- BoxPhysics
// A box kept within X 3144.97..3167.02 (one level's stretch, fixed) and
// ±45 degrees of tilt about Z, falling with extra gravity. Logs its contacts.
//   settings   mass, friction, bounciness
//   state      rb, bc (own, on start)
//   phases     start, fixed_update (extra gravity), late_update (limits), contacts
class BoxPhysics : public Component {
    AFUS_COMPONENT(BoxPhysics, Component)
    static void describe(Describe<BoxPhysics>& d);

    static constexpr float kMinX = 3144.97f;
    static constexpr float kMaxX = 3167.02f;
    static constexpr float kMaxTilt = 45;  // degrees about Z

    float mass = 1;           // kg
    float friction = 0.5f;    // dynamic and static
    float bounciness = 0.5f;
    Ref<RigidBody> rb;
    Ref<BoxCollider> bc;

    void start() override;
    void fixed_update() override;
    void late_update() override;
    void on_collision_enter(const Collision& collision) override;
    void on_collision_stay(const Collision& collision) override;
    void on_collision_exit(const Collision& collision) override;
};

// ---------------------------------------------------------------- BoxGrabber
// Frictionless while the player touches it, so the push does not stick.
//   settings   noFrictionMaterial
//   state      originalMaterial (between contact begin and end)
class BoxGrabber : public Component {
    AFUS_COMPONENT(BoxGrabber, Component)
    static void describe(Describe<BoxGrabber>& d);

    PhysicsMaterial noFrictionMaterial{.dynamic_friction = 0, .static_friction = 0, .bounciness = 0};
    PhysicsMaterial originalMaterial;

    void on_collision_enter(const Collision& collision) override;
    void on_collision_exit(const Collision& collision) override;

private:
    // Player contacts now touching: a second begin (two player colliders)
    // must not take the frictionless material for the original.
    int touching_ = 0;
    Ref<Collider> swapped_;
};

// ---------------------------------------------------------------- CubeSliding
// Slides rightwards over "Hajera" surfaces unless the player pushes, halts on
// "مسطحة" surfaces.
//   settings   forcePower, rayDistance, anim
//   state      rb (own)
//   phases     start, fixed_update
class CubeSliding : public Component {
    AFUS_COMPONENT(CubeSliding, Component)
    static void describe(Describe<CubeSliding>& d);

    float forcePower = 5;     // m/s^2 along world +X
    float rayDistance = 1.1f; // metres, straight down from the cube's position
    Ref<RigidBody> rb;        // own
    Ref<Animator> anim;       // the player animator, optional

    void start() override;
    void fixed_update() override;

private:
    std::vector<PhysicsHit> hits_;  // kept between steps: no allocation per step
};

// ---------------------------------------------------------------- jjj
// Takes a flat collider tagged "Box" met by its 2D ray into BoxHolder.
//   settings   grabDetect, BoxHolder, rayDisk
//   phases     update
class jjj : public Component {
    AFUS_COMPONENT(jjj, Component)
    static void describe(Describe<jjj>& d);

    ObjectRef grabDetect;     // the ray's origin (X, Y)
    ObjectRef BoxHolder;      // where a caught box goes
    float rayDisk = 0;        // metres

    void update() override;
};

}  // namespace afus
