#include "platform/physics/configurable_joint.h"

#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ConfigurableJoint)

void SoftJointLimit::describe(Describe<SoftJointLimit>& d) {
    d.field("limit", &SoftJointLimit::limit)
        .field("bounciness", &SoftJointLimit::bounciness)
        .field("contactDistance", &SoftJointLimit::contactDistance);
}

void SoftJointLimitSpring::describe(Describe<SoftJointLimitSpring>& d) {
    d.field("spring", &SoftJointLimitSpring::spring).field("damper", &SoftJointLimitSpring::damper);
}

void ConfigurableJoint::describe(Describe<ConfigurableJoint>& d) {
    auto motion = [&d](const char* name, ConfigurableJointMotion ConfigurableJoint::*member) {
        d.enumeration(name, member, {"Locked", "Limited", "Free"});
    };
    d.field("connectedBody", &ConfigurableJoint::connectedBody).field("anchor", &ConfigurableJoint::anchor);
    motion("xMotion", &ConfigurableJoint::xMotion);
    motion("yMotion", &ConfigurableJoint::yMotion);
    motion("zMotion", &ConfigurableJoint::zMotion);
    motion("angularXMotion", &ConfigurableJoint::angularXMotion);
    motion("angularYMotion", &ConfigurableJoint::angularYMotion);
    motion("angularZMotion", &ConfigurableJoint::angularZMotion);
    d.field("linearLimit", &ConfigurableJoint::linearLimit)
        .field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
        .field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
        .field("angularYLimit", &ConfigurableJoint::angularYLimit)
        .field("angularZLimit", &ConfigurableJoint::angularZLimit)
        .field("linearLimitSpring", &ConfigurableJoint::linearLimitSpring)
        .field("angularXLimitSpring", &ConfigurableJoint::angularXLimitSpring)
        .field("angularYZLimitSpring", &ConfigurableJoint::angularYZLimitSpring);
}

JointDef ConfigurableJoint::wanted_def(BodyId body) const {
    auto motion = [](ConfigurableJointMotion m) {
        return m == ConfigurableJointMotion::Locked    ? JointMotion::Locked
               : m == ConfigurableJointMotion::Limited ? JointMotion::Limited
                                                       : JointMotion::Free;
    };
    auto spring = [](const SoftJointLimitSpring& s) { return JointLimitSpring{s.spring, s.damper}; };
    return JointDef{.body = body,
                    .anchor = anchor,
                    .x_motion = motion(xMotion),
                    .y_motion = motion(yMotion),
                    .z_motion = motion(zMotion),
                    .angular_x_motion = motion(angularXMotion),
                    .angular_y_motion = motion(angularYMotion),
                    .angular_z_motion = motion(angularZMotion),
                    .linear_limit = linearLimit.limit,
                    .low_angular_x_limit = lowAngularXLimit.limit,
                    .high_angular_x_limit = highAngularXLimit.limit,
                    .angular_y_limit = angularYLimit.limit,
                    .angular_z_limit = angularZLimit.limit,
                    .linear_limit_spring = spring(linearLimitSpring),
                    .angular_x_limit_spring = spring(angularXLimitSpring),
                    .angular_yz_limit_spring = spring(angularYZLimitSpring)};
}

float ConfigurableJoint::angle(int axis) const {
    if (joint_.is_null()) return 0.0f;
    PhysicsWorld& server = PhysicsSystem::of(world()).server();
    return server.joint_exists(joint_) ? server.joint_angle(joint_, axis) : 0.0f;
}

void ConfigurableJoint::on_enable() { PhysicsSystem::of(world()).joint_enabled(*this); }
void ConfigurableJoint::on_disable() { PhysicsSystem::of(world()).joint_removed(*this); }
void ConfigurableJoint::on_destroy() { PhysicsSystem::of(world()).joint_removed(*this); }

}  // namespace afus
