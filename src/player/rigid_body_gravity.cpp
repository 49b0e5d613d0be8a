/*
 * Adds gravity-like pushes to a rigid body through three independent components. Each looks up the
 * body of its own object in start, then pushes on it in fixed_update, and does nothing when no
 * body was found. AirGravityXOnly pushes only in the air, while the other two make no ground test.
 */
#include "player/rigid_body_gravity.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace afus {

// ---------------------------------------------------------------- AirGravityXOnly
AFUS_DEFINE_COMPONENT(AirGravityXOnly)

void AirGravityXOnly::describe(Describe<AirGravityXOnly>& d) {
    AFUS_FIELD(d, airGravityX);
    AFUS_FIELD(d, airGravityXIncreaseRate);
    AFUS_FIELD(d, maxAirGravityX);
    AFUS_FIELD(d, extraGravityY);
    AFUS_FIELD(d, groundCheckDistance);
    AFUS_FIELD(d, isGrounded);
}

void AirGravityXOnly::start() { rb_ = object().get_component<RigidBody>(); }

void AirGravityXOnly::fixed_update() {
    RigidBody* body = rb_.get();
    if (!body) return;
    // The ray starts inside the body's own collider, which queries leave out.
    isGrounded = PhysicsSystem::of(world())
                     .raycast(transform().position(), Vec3::down(), groundCheckDistance + 0.01f)
                     .has_value();
    if (isGrounded) {
        airGravityX = 0;
        return;
    }
    // The growth is scaled by the step: at the default rate of 10 and a step of 0.02 s it is 0.2
    // newtons, so the default 20 is reached after about two seconds. The cap works from above
    // only.
    airGravityX = std::min(airGravityX + airGravityXIncreaseRate * world().time().fixed_delta_time, maxAirGravityX);
    // These are forces, so a heavier body gains less speed from them; the two components below use
    // Acceleration, which ignores mass.
    body->add_force({airGravityX, 0, 0}, ForceMode::Force);
    body->add_force({0, -extraGravityY, 0}, ForceMode::Force);
}

// ---------------------------------------------------------------- FasterFall
AFUS_DEFINE_COMPONENT(FasterFall)

void FasterFall::describe(Describe<FasterFall>& d) { AFUS_FIELD(d, extraGravity); }

void FasterFall::start() {
    rb_ = object().get_component<RigidBody>();
    // Left on, the body's own gravity would be added on top of extraGravity.
    if (RigidBody* body = rb_.get()) body->set_use_gravity(false);
}

void FasterFall::fixed_update() {
    if (RigidBody* body = rb_.get()) body->add_force({0, extraGravity, 0}, ForceMode::Acceleration);
}

// ---------------------------------------------------------------- StableFall
AFUS_DEFINE_COMPONENT(StableFall)

void StableFall::describe(Describe<StableFall>& d) { AFUS_FIELD(d, gravityMultiplier); }

void StableFall::start() {
    rb_ = object().get_component<RigidBody>();
    RigidBody* body = rb_.get();
    if (!body) return;
    // fixed_update adds only the part beyond normal gravity, so the body's own gravity must supply
    // the first share.
    body->set_use_gravity(true);
    body->set_interpolation(RigidBody::Interpolation::Interpolate);
    body->set_collision_detection(RigidBody::CollisionDetection::Continuous);
}

void StableFall::fixed_update() {
    // At a multiplier of 3 this adds two shares of gravity to the body's own one; at 0.5 it takes
    // half a share away.
    if (RigidBody* body = rb_.get())
        body->add_force(PhysicsSystem::of(world()).gravity() * (gravityMultiplier - 1.0f), ForceMode::Acceleration);
}

}  // namespace afus
