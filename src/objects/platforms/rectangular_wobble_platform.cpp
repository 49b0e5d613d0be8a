/*
 * Builds the see-saw out of physics components in start(), then leaves it alone: no method here
 * runs per frame, so changing springForce, damping or angleLimit afterwards does not reach the
 * joint. A body or joint already on the object is reused, and its settings are overwritten.
 */
#include "objects/platforms/rectangular_wobble_platform.h"

#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RectangularWobblePlatform)

void RectangularWobblePlatform::describe(Describe<RectangularWobblePlatform>& d) {
    AFUS_FIELD(d, pivotCenter);
    AFUS_FIELD(d, springForce);
    AFUS_FIELD(d, damping);
    AFUS_FIELD(d, angleLimit);
}

void RectangularWobblePlatform::start() {
    Object& o = object();
    RigidBody* body = o.get_component<RigidBody>();
    if (!body) body = &o.add_component<RigidBody>();
    body->set_mass(10.0f);
    body->set_angular_drag(2.0f);
    body->set_use_gravity(true);

    ConfigurableJoint* joint = o.get_component<ConfigurableJoint>();
    if (!joint) joint = &o.add_component<ConfigurableJoint>();
    // Matters for a reused joint: a body it was connected to before would otherwise remain the
    // other end of the hinge. The zero anchor puts the hinge at the object's own origin.
    joint->connected_body.reset();
    joint->anchor = {0, 0, 0};
    joint->x_motion = ConfigurableJointMotion::Locked;
    joint->y_motion = ConfigurableJointMotion::Locked;
    joint->z_motion = ConfigurableJointMotion::Locked;
    joint->angular_x_motion = ConfigurableJointMotion::Locked;
    joint->angular_y_motion = ConfigurableJointMotion::Locked;
    joint->angular_z_motion = ConfigurableJointMotion::Limited;
    joint->angular_yz_limit_spring = {springForce, damping};
    joint->angular_z_limit = {angleLimit, 0, 0};

    // The joint pins itself at the next physics step, so moving now puts the hinge here.
    if (Object* pivot = pivotCenter.get()) transform().set_position(pivot->transform().position());
}

}  // namespace afus
