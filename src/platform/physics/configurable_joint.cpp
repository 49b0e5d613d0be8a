/*
 * Exposes the joint's settings to reflection and turns them into the JointDef that physics works
 * with. The settings are registered as plain members, so writing one runs no code here;
 * wanted_def() reads their current values afresh on each call. Enabling, disabling and destroying
 * the component are handed to PhysicsSystem, while angle() asks the server directly through
 * joint_.
 */
#include "platform/physics/configurable_joint.h"

#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ConfigurableJoint)

void SoftJointLimit::describe(Describe<SoftJointLimit>& d) {
    d.field("limit", &SoftJointLimit::limit)
        .field("bounciness", &SoftJointLimit::bounciness)
        .field("contactDistance", &SoftJointLimit::contact_distance);
}

void SoftJointLimitSpring::describe(Describe<SoftJointLimitSpring>& d) {
    d.field("spring", &SoftJointLimitSpring::spring).field("damper", &SoftJointLimitSpring::damper);
}

void ConfigurableJoint::describe(Describe<ConfigurableJoint>& d) {
    // All six axes go through this helper, so they accept the same three names and cannot drift
    // apart in spelling.
    auto motion = [&d](const char* name, ConfigurableJointMotion ConfigurableJoint::*member) {
        d.enumeration(name, member, {"Locked", "Limited", "Free"});
    };
    d.field("connectedBody", &ConfigurableJoint::connected_body).field("anchor", &ConfigurableJoint::anchor);
    motion("xMotion", &ConfigurableJoint::x_motion);
    motion("yMotion", &ConfigurableJoint::y_motion);
    motion("zMotion", &ConfigurableJoint::z_motion);
    motion("angularXMotion", &ConfigurableJoint::angular_x_motion);
    motion("angularYMotion", &ConfigurableJoint::angular_y_motion);
    motion("angularZMotion", &ConfigurableJoint::angular_z_motion);
    d.field("linearLimit", &ConfigurableJoint::linear_limit)
        .field("lowAngularXLimit", &ConfigurableJoint::low_angular_x_limit)
        .field("highAngularXLimit", &ConfigurableJoint::high_angular_x_limit)
        .field("angularYLimit", &ConfigurableJoint::angular_y_limit)
        .field("angularZLimit", &ConfigurableJoint::angular_z_limit)
        .field("linearLimitSpring", &ConfigurableJoint::linear_limit_spring)
        .field("angularXLimitSpring", &ConfigurableJoint::angular_x_limit_spring)
        .field("angularYZLimitSpring", &ConfigurableJoint::angular_yz_limit_spring);
}

// Builds a complete definition by value and changes nothing in the component, so it can be called
// at any time to see what the fields now ask for. The caller supplies the body id.
JointDef ConfigurableJoint::wanted_def(BodyId body) const {
    // Maps the component's enum to the physics one by name, so the two need not share numeric
    // values. Anything other than Locked or Limited comes out as Free.
    auto motion = [](ConfigurableJointMotion m) {
        return m == ConfigurableJointMotion::Locked    ? JointMotion::Locked
               : m == ConfigurableJointMotion::Limited ? JointMotion::Limited
                                                       : JointMotion::Free;
    };
    auto spring = [](const SoftJointLimitSpring& s) { return JointLimitSpring{s.spring, s.damper}; };
    // Designated initialisers must follow the order in which JointDef declares its members, so a
    // new setting has to be slotted in at the matching place. The x axis takes separate low and
    // high angular limits, while y and z have one limit each and share one spring.
    return JointDef{.body = body,
                    .anchor = anchor,
                    .x_motion = motion(x_motion),
                    .y_motion = motion(y_motion),
                    .z_motion = motion(z_motion),
                    .angular_x_motion = motion(angular_x_motion),
                    .angular_y_motion = motion(angular_y_motion),
                    .angular_z_motion = motion(angular_z_motion),
                    .linear_limit = linear_limit.limit,
                    .low_angular_x_limit = low_angular_x_limit.limit,
                    .high_angular_x_limit = high_angular_x_limit.limit,
                    .angular_y_limit = angular_y_limit.limit,
                    .angular_z_limit = angular_z_limit.limit,
                    .linear_limit_spring = spring(linear_limit_spring),
                    .angular_x_limit_spring = spring(angular_x_limit_spring),
                    .angular_yz_limit_spring = spring(angular_yz_limit_spring)};
}

float ConfigurableJoint::angle(int axis) const {
    if (joint_.is_null()) return 0.0f;
    PhysicsWorld& server = PhysicsSystem::of(world()).server();
    // A non-null id is not enough, since the server may no longer have the joint; it is asked
    // before the angle is read. A result of 0 can therefore mean either no joint or a joint at
    // zero angle. The axis is passed on unchecked.
    return server.joint_exists(joint_) ? server.joint_angle(joint_, axis) : 0.0f;
}

void ConfigurableJoint::on_enable() { PhysicsSystem::of(world()).joint_enabled(*this); }
// Disabling and destroying share one call, so a joint that is disabled and later destroyed reaches
// joint_removed twice; it has to accept a joint that is already gone.
void ConfigurableJoint::on_disable() { PhysicsSystem::of(world()).joint_removed(*this); }
void ConfigurableJoint::on_destroy() { PhysicsSystem::of(world()).joint_removed(*this); }

}  // namespace afus
