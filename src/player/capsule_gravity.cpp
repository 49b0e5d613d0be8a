/*
 * Moves objects that have no simulated body by integrating a vertical speed. Each component
 * changes the speed first and then displaces by speed x frame time, so a pull acts in the frame
 * that adds it. The two capsule components look up their capsule once in start() and skip the
 * frame without one; the third writes the transform directly. They share no state.
 */
#include "player/capsule_gravity.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace afus {

// ---------------------------------------------------------------- GravityController
AFUS_DEFINE_COMPONENT(GravityController)

void GravityController::describe(Describe<GravityController>& d) {
    AFUS_FIELD(d, verticalVelocity);
    AFUS_FIELD(d, gravity);
    AFUS_FIELD(d, fallMultiplier);
    AFUS_FIELD(d, terminalVelocity);
}

void GravityController::start() { cc_ = object().get_component<CharacterCapsule>(); }

void GravityController::update() {
    CharacterCapsule* cc = cc_.get();
    if (!cc) return;
    const float dt = world().time().delta_time;
    // The reset comes before gravity is added, so the grounded step is a little faster than the
    // press: at 0.02 s, -2 - 9.81 x 0.02 = -2.196 m/s. A positive speed is kept, so an upward
    // launch survives a frame that still reads as grounded.
    if (cc->is_grounded() && verticalVelocity < 0) verticalVelocity = -2.0f;
    verticalVelocity += gravity * fallMultiplier * dt;
    // Falling speeds are negative, so max picks the slower fall: -50.1 becomes -50.
    verticalVelocity = std::max(verticalVelocity, terminalVelocity);
    cc->move({0, verticalVelocity * dt, 0});
}

// ---------------------------------------------------------------- GravityObjct
AFUS_DEFINE_COMPONENT(GravityObjct)

void GravityObjct::describe(Describe<GravityObjct>& d) {
    AFUS_FIELD(d, velocity);
    AFUS_FIELD(d, gravity);
    AFUS_FIELD(d, groundCheckDistance);
    AFUS_FIELD(d, groundMask);
    AFUS_FIELD(d, isGrounded);
}

void GravityObjct::start() { cc_ = object().get_component<CharacterCapsule>(); }

void GravityObjct::late_update() {
    CharacterCapsule* cc = cc_.get();
    if (!cc) return;
    PhysicsSystem::of(world()).overlap_sphere(transform().position(), groundCheckDistance, overlaps_, groundMask);
    // The sphere sits at the object's feet, inside its own capsule's reach:
    // only other colliders count as ground, whatever layers the mask names.
    isGrounded = std::any_of(overlaps_.begin(), overlaps_.end(),
                             [this](const Collider* c) { return &c->object() != &object(); });
    if (isGrounded && velocity.y < 0) velocity.y = -2.0f;
    velocity.y += gravity * world().time().delta_time;
    cc->move(velocity * world().time().delta_time);
}

// ---------------------------------------------------------------- GravityHandler
AFUS_DEFINE_COMPONENT(GravityHandler)

void GravityHandler::describe(Describe<GravityHandler>& d) {
    AFUS_FIELD(d, verticalVelocity);
    AFUS_FIELD(d, gravity);
}

void GravityHandler::update() {
    const float dt = world().time().delta_time;
    verticalVelocity += gravity * dt;
    Vec3 p = transform().position();
    p.y += verticalVelocity * dt;
    // At rest this branch runs each frame: gravity pulls y just under 0, then both position and
    // speed are reset, so no speed builds up while standing.
    if (p.y <= 0) {
        p.y = 0;
        verticalVelocity = 0;
    }
    transform().set_position(p);
}

}  // namespace afus
