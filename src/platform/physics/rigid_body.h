// RigidBody: makes its object (and the colliders on it and below it) a
// simulated body.
//
// Its object's transform follows the body after each physics step. Moving the
// transform from code teleports a dynamic body (keeping its velocity); on a
// kinematic body it is a kinematic move, as move_position is, so that what
// stands on it rides along. Forces act on dynamic bodies only.
#pragma once

#include "platform/core/component.h"
#include "platform/physics/checked_field.h"
#include "platform/physics/physics_types.h"

namespace afus {

class PhysicsSystem;
class PhysicsWorld;

class RigidBody : public Component {
    AFUS_COMPONENT(RigidBody, Component)
    static void describe(Describe<RigidBody>& d);

    enum class Interpolation { None, Interpolate, Extrapolate };
    enum class CollisionDetection { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
    // `constraints` bits, with the values mainstream engines give them.
    enum Constraints : int {
        FreezePositionX = 2,
        FreezePositionY = 4,
        FreezePositionZ = 8,
        FreezeRotationX = 16,
        FreezeRotationY = 32,
        FreezeRotationZ = 64,
        FreezePosition = 14,
        FreezeRotation = 112,
        FreezeAll = 126,
    };

    // ---- settings (scene files name them in this spelling)
    float mass() const { return mass_; }                 // mass: 1 kg
    void set_mass(float mass);
    float drag() const { return drag_; }                 // drag: 0 per second
    void set_drag(float drag);
    float angular_drag() const { return angular_drag_; } // angularDrag: 0.05 per second
    void set_angular_drag(float drag);
    bool use_gravity() const { return use_gravity_; }    // useGravity: true
    void set_use_gravity(bool use);
    bool is_kinematic() const { return kinematic_; }     // isKinematic: false
    void set_is_kinematic(bool kinematic);
    int constraints() const { return constraints_; }     // constraints: 0, bits above
    void set_constraints(int constraints);
    // interpolation: None. Accepted; the drawn pose is interpolated_position().
    Interpolation interpolation() const { return interpolation_; }
    void set_interpolation(Interpolation mode) { interpolation_ = mode; }
    // collisionDetection: Discrete; any continuous mode turns on swept
    // collision against tunnelling.
    CollisionDetection collision_detection() const { return collision_detection_; }
    void set_collision_detection(CollisionDetection mode);

    // ---- state
    Vec3 velocity() const;                  // velocity: m/s
    void set_velocity(Vec3 velocity);
    Vec3 angular_velocity() const;          // angularVelocity: rad/s, world axes
    void set_angular_velocity(Vec3 velocity);
    Vec3 position() const;                  // the body's pose as of the last step or move
    Quat rotation() const;
    // Teleport, as setting the transform does.
    void set_position(Vec3 position);
    void set_rotation(Quat rotation);
    // Pose blended between the last two physics steps, alpha 0..1.
    Vec3 interpolated_position(float alpha) const;
    BodyId body_id() const { return body_; }

    // ---- entry points
    void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
    void add_force_at_position(Vec3 force, Vec3 world_point, ForceMode mode = ForceMode::Force);
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Kinematic: reach the pose by the end of the next physics step, carrying
    // what stands on the body. Dynamic: teleport at once.
    void move_position(Vec3 position);
    void move_rotation(Quat rotation);
    void wake_up();
    void sleep();
    bool is_sleeping() const;

    // ---- lifecycle
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class PhysicsSystem;
    PhysicsWorld* server() const;
    // The scene field `mass`: refused at load when not above zero.
    static std::string mass_refusal(const float& kg);
    using MassField = Checked<float, &RigidBody::mass_refusal>;
    MassField mass_field() const { return {mass_}; }
    void set_mass_field(MassField kg) { set_mass(kg.value); }
    bool continuous_wanted() const { return collision_detection_ != CollisionDetection::Discrete; }
    static std::uint8_t server_constraints(int bits);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angular_drag_ = 0.05f;
    bool use_gravity_ = true;
    bool kinematic_ = false;
    int constraints_ = 0;
    Interpolation interpolation_ = Interpolation::None;
    CollisionDetection collision_detection_ = CollisionDetection::Discrete;

    Vec3 initial_velocity_{};               // set before the body exists (scene values)
    Vec3 initial_angular_velocity_{};

    // Kept by the PhysicsSystem.
    BodyId body_;
    Vec3 written_position_{};               // the pose last written to the transform
    Quat written_rotation_ = Quat::identity();
};

}  // namespace afus
