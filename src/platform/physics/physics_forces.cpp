// Forces and torques on dynamic bodies, in the four mainstream modes.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/check.h"
#include "platform/physics/physics_world_local.h"

namespace afus {

void PhysicsWorld::add_force(BodyId id, Vec3 force, ForceMode mode) {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    if (!b || b->kind != BodyKind::Dynamic) return;
    AFUS_FAIL_SOFT(finite(force), "the force is not a finite vector; ignored");
    btRigidBody& r = *b->rigid;
    btVector3 f = to_bt(force);
    switch (mode) {
        case ForceMode::Force: r.applyCentralForce(f); break;
        // Bullet divides a force by the mass, so multiplying by it first cancels that: asking 3 of
        // a body of mass 4 applies a force of 12 and the body still accelerates by 3.
        case ForceMode::Acceleration: r.applyCentralForce(f * b->mass); break;
        case ForceMode::Impulse: r.applyCentralImpulse(f); break;
        // Setting the velocity directly skips the linear factor that Bullet applies to forces and
        // impulses, so it is multiplied in here; without it an axis with factor 0 would start to
        // move.
        case ForceMode::VelocityChange: r.setLinearVelocity(r.getLinearVelocity() + f * r.getLinearFactor()); break;
    }
    // A sleeping body is not simulated, so without this wake-up the push would not move it.
    r.activate(true);
}

void PhysicsWorld::add_force_at_position(BodyId id, Vec3 force, Vec3 world_point, ForceMode mode) {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    if (!b || b->kind != BodyKind::Dynamic) return;
    AFUS_FAIL_SOFT(finite(force) && finite(world_point), "the force or point is not finite; ignored");
    btRigidBody& r = *b->rigid;
    // The lever arm runs from the centre of mass to the point, in world axes. A point at the
    // centre gives a zero arm, hence a push without spin.
    btVector3 rel = to_bt(world_point) - r.getCenterOfMassPosition();
    btVector3 f = to_bt(force);
    switch (mode) {
        case ForceMode::Force: r.applyForce(f, rel); break;
        case ForceMode::Acceleration: r.applyForce(f * b->mass, rel); break;
        case ForceMode::Impulse: r.applyImpulse(f, rel); break;
        // The impulse is scaled by mass so the linear velocity changes by f, while the spin gained
        // still depends on the arm and the inertia.
        case ForceMode::VelocityChange: r.applyImpulse(f * b->mass, rel); break;
    }
    r.activate(true);
}

void PhysicsWorld::add_torque(BodyId id, Vec3 torque, ForceMode mode) {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    if (!b || b->kind != BodyKind::Dynamic) return;
    AFUS_FAIL_SOFT(finite(torque), "the torque is not a finite vector; ignored");
    btRigidBody& r = *b->rigid;
    btVector3 t = to_bt(torque);
    auto world_inertia = [&r]() {
        btMatrix3x3 inv = r.getInvInertiaTensorWorld();
        return std::fabs(inv.determinant()) > 1e-12f ? inv.inverse() : btMatrix3x3::getIdentity();
    };
    switch (mode) {
        case ForceMode::Force: r.applyTorque(t); break;
        // Torque is inertia times angular acceleration: with inertia 2 about an axis, asking for 3
        // applies 6.
        case ForceMode::Acceleration: r.applyTorque(world_inertia() * t); break;
        case ForceMode::Impulse: r.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: r.setAngularVelocity(r.getAngularVelocity() + t * r.getAngularFactor()); break;
    }
    r.activate(true);
}

}  // namespace afus
