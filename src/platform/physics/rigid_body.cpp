/*
 * Connects a scene object's component to its simulated body in the physics server. Settings such
 * as mass and drag are kept in the component and passed on when a body exists, so values set
 * earlier are not lost. Live state works the other way: with a body the server answers, and
 * without one the initial velocities or the transform do. The lifecycle hooks hand the component
 * to the PhysicsSystem, which keeps body_, and server() turns that handle into the test the other
 * methods rely on.
 */
#include "platform/physics/rigid_body.h"

#include <cmath>

#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RigidBody)

void RigidBody::describe(Describe<RigidBody>& d) {
    d.property("mass", &RigidBody::mass_field, &RigidBody::set_mass_field)
        .property("drag", &RigidBody::drag, &RigidBody::set_drag)
        .property("angularDrag", &RigidBody::angular_drag, &RigidBody::set_angular_drag)
        .property("useGravity", &RigidBody::use_gravity, &RigidBody::set_use_gravity)
        .property("isKinematic", &RigidBody::is_kinematic, &RigidBody::set_is_kinematic)
        .property("constraints", &RigidBody::constraints, &RigidBody::set_constraints)
        .enumeration("interpolation", &RigidBody::interpolation_, {"None", "Interpolate", "Extrapolate"})
        .enumeration("collisionDetection", &RigidBody::collision_detection_,
                     {"Discrete", "Continuous", "ContinuousDynamic", "ContinuousSpeculative"})
        .property("velocity", &RigidBody::velocity, &RigidBody::set_velocity)
        .property("angularVelocity", &RigidBody::angular_velocity, &RigidBody::set_angular_velocity)
        .method("WakeUp", &RigidBody::wake_up)
        .method("Sleep", &RigidBody::sleep);
}

// Null means there is no body yet, or no longer one. Callers take that as the sign to keep a value
// locally, fall back or do nothing, so check the result before each use.
PhysicsWorld* RigidBody::server() const {
    if (body_.is_null()) return nullptr;
    return &PhysicsSystem::of(world()).server();
}

// Translates the component's bits to the server's own flags one by one, since the two sets need
// not share values. FreezeRotation is 112 = 16 + 32 + 64, so it sets the three rotation flags; a
// bit with no match here, such as 1, is dropped.
std::uint8_t RigidBody::server_constraints(int bits) {
    std::uint8_t out = 0;
    if (bits & RigidBody::FreezePositionX) out |= kFreezePositionX;
    if (bits & RigidBody::FreezePositionY) out |= kFreezePositionY;
    if (bits & RigidBody::FreezePositionZ) out |= kFreezePositionZ;
    if (bits & RigidBody::FreezeRotationX) out |= kFreezeRotationX;
    if (bits & RigidBody::FreezeRotationY) out |= kFreezeRotationY;
    if (bits & RigidBody::FreezeRotationZ) out |= kFreezeRotationZ;
    return out;
}

// An empty result means the mass is accepted. NaN fails the comparison with zero and infinity
// fails isfinite, so both are refused along with zero and negative values.
std::string RigidBody::mass_refusal(const float& kg) {
    if (kg > 0 && std::isfinite(kg)) return {};
    return "mass must be positive, got " + number_text(kg);
}

void RigidBody::set_mass(float mass) {
    AFUS_FAIL_SOFT(mass_refusal(mass).empty(),
                   owner_label(*this) + ": " + mass_refusal(mass) + "; kept " + number_text(mass_));
    mass_ = mass;
    if (PhysicsWorld* s = server()) s->set_body_mass(body_, mass);
}

void RigidBody::set_drag(float drag) {
    drag_ = drag;
    if (PhysicsWorld* s = server()) s->set_body_drag(body_, drag);
}

void RigidBody::set_angular_drag(float drag) {
    angular_drag_ = drag;
    if (PhysicsWorld* s = server()) s->set_body_angular_drag(body_, drag);
}

void RigidBody::set_use_gravity(bool use) {
    use_gravity_ = use;
    if (PhysicsWorld* s = server()) s->set_body_use_gravity(body_, use);
}

void RigidBody::set_is_kinematic(bool kinematic) {
    kinematic_ = kinematic;
    if (PhysicsWorld* s = server()) s->set_body_kinematic(body_, kinematic);
}

void RigidBody::set_constraints(int constraints) {
    // The bits are kept as given, so constraints() returns even those that server_constraints
    // drops.
    constraints_ = constraints;
    if (PhysicsWorld* s = server()) s->set_body_constraints(body_, server_constraints(constraints));
}

void RigidBody::set_collision_detection(CollisionDetection mode) {
    collision_detection_ = mode;
    // The server learns just whether the mode is something other than Discrete; the exact mode
    // stays readable here.
    if (PhysicsWorld* s = server()) s->set_body_continuous(body_, continuous_wanted());
}

// Once a body exists the server's value is the live one, and initial_velocity_ is neither read nor
// updated by this pair of methods.
Vec3 RigidBody::velocity() const {
    PhysicsWorld* s = server();
    return s ? s->body_velocity(body_) : initial_velocity_;
}

void RigidBody::set_velocity(Vec3 velocity) {
    if (PhysicsWorld* s = server())
        s->set_body_velocity(body_, velocity);
    else
        initial_velocity_ = velocity;  // a scene value, or set before the body exists
}

Vec3 RigidBody::angular_velocity() const {
    PhysicsWorld* s = server();
    return s ? s->body_angular_velocity(body_) : initial_angular_velocity_;
}

void RigidBody::set_angular_velocity(Vec3 velocity) {
    if (PhysicsWorld* s = server())
        s->set_body_angular_velocity(body_, velocity);
    else
        initial_angular_velocity_ = velocity;
}

Vec3 RigidBody::position() const {
    PhysicsWorld* s = server();
    return s ? s->body_position(body_) : transform().position();
}

Quat RigidBody::rotation() const {
    PhysicsWorld* s = server();
    return s ? s->body_rotation(body_) : transform().rotation();
}

// Goes through the transform alone and leaves written_position_ as it was, unlike move_position.
// It therefore also works without a body.
void RigidBody::set_position(Vec3 position) { transform().set_position(position); }
void RigidBody::set_rotation(Quat rotation) { transform().set_rotation(rotation); }

Vec3 RigidBody::interpolated_position(float alpha) const {
    PhysicsWorld* s = server();
    return s ? s->body_interpolated_position(body_, alpha) : transform().position();
}

// Without a body the force is dropped, not queued for later.
void RigidBody::add_force(Vec3 force, ForceMode mode) {
    if (PhysicsWorld* s = server()) s->add_force(body_, force, mode);
}

void RigidBody::add_force_at_position(Vec3 force, Vec3 world_point, ForceMode mode) {
    if (PhysicsWorld* s = server()) s->add_force_at_position(body_, force, world_point, mode);
}

void RigidBody::add_torque(Vec3 torque, ForceMode mode) {
    if (PhysicsWorld* s = server()) s->add_torque(body_, torque, mode);
}

void RigidBody::move_position(Vec3 position) {
    // With no body nothing happens at all: the transform stays where it is too, where set_position
    // would have moved it.
    if (body_.is_null()) return;
    PhysicsSystem& physics = PhysicsSystem::of(world());
    physics.sync_transforms();  // a transform set earlier must not undo this move
    physics.server().move_body_position(body_, position);
    // The transform follows at once, as the body's pose does for queries.
    written_position_ = position;
    // The written pose is a position and rotation pair, so the half this move leaves alone is
    // recorded from the transform as it stands after the sync.
    written_rotation_ = transform().rotation();
    transform().set_position(position);
}

void RigidBody::move_rotation(Quat rotation) {
    if (body_.is_null()) return;
    PhysicsSystem& physics = PhysicsSystem::of(world());
    // Must come before the move, for the same reason as in move_position.
    physics.sync_transforms();
    physics.server().move_body_rotation(body_, rotation);
    written_position_ = transform().position();
    // The record holds the unit quaternion, while the server and the transform are handed the
    // rotation as the caller gave it.
    written_rotation_ = rotation.normalized();
    transform().set_rotation(rotation);
}

void RigidBody::wake_up() {
    if (PhysicsWorld* s = server()) s->wake_body(body_);
}

void RigidBody::sleep() {
    if (PhysicsWorld* s = server()) s->sleep_body(body_);
}

// An object without a body counts as not sleeping.
bool RigidBody::is_sleeping() const {
    PhysicsWorld* s = server();
    return s && s->body_is_sleeping(body_);
}

// No body is made or freed in this class; disabling and destroying both end in the same
// body_removed call.
void RigidBody::on_enable() { PhysicsSystem::of(world()).body_enabled(*this); }
void RigidBody::on_disable() { PhysicsSystem::of(world()).body_removed(*this); }
void RigidBody::on_destroy() { PhysicsSystem::of(world()).body_removed(*this); }

}  // namespace afus
