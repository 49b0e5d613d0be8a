// Joints: a body held to the world by Bullet's six-degree-of-freedom spring
// constraint, with the mainstream "soft limit" (a spring that acts only past
// the limit) driven by us.
#include <cmath>
#include <string>

#include "platform/core/check.h"
#include "platform/physics/physics_world_local.h"

namespace afus {

namespace {

// Bullet reads lower > upper as "free".
constexpr float kFreeLow = 1.0f, kFreeHigh = -1.0f;

// Bullet measures the fixed world frame against the body, so its angles are
// minus the body's turn about each joint axis; ours are the body's turn.
float body_turn(const btGeneric6DofSpring2Constraint& c, int axis) { return -c.getAngle(axis); }

// Sets up one of the six axes: 0 to 2 slide, 3 to 5 turn, with angles in radians. A limit ends up
// either as Bullet's hard stop or as a record in soft, not both. The record is cleared first, so a
// locked, free or hard-limited axis gets nothing from apply_joint_springs.
void set_axis(btGeneric6DofSpring2Constraint& c, int axis, JointMotion motion, float low, float high,
              const JointLimitSpring& spring, JointRec::SoftLimit& soft) {
    soft = {};
    switch (motion) {
        case JointMotion::Locked: c.setLimit(axis, 0, 0); break;
        case JointMotion::Free: c.setLimit(axis, kFreeLow, kFreeHigh); break;
        case JointMotion::Limited:
            if (spring.spring > 0) {
                // The axis is left free in Bullet because a hard stop at the same place would hold
                // the body before the spring could stretch. The range goes into soft, where
                // apply_joint_springs reads it.
                c.setLimit(axis, kFreeLow, kFreeHigh);
                soft = {true, low, high, spring};
            } else if (axis >= 3) {
                // Negating a range also swaps its ends: a body turn of -10 to 30 degrees becomes
                // -30 to 10 for Bullet.
                c.setLimit(axis, -high, -low);  // Bullet's angles run the other way
            } else {
                c.setLimit(axis, low, high);
            }
            break;
    }
}

}  // namespace

JointId PhysicsWorld::create_joint(const JointDef& def) {
    PhysicsWorldImpl& w = *impl_;
    BodyRec* b = w.body(def.body, __PRETTY_FUNCTION__);
    if (!b) return {};
    AFUS_FAIL_SOFT(b->kind == BodyKind::Dynamic, "only a dynamic body can hang on a joint", JointId{});
    auto j = std::make_unique<JointRec>();
    // The record keeps a plain pointer that destroy_joint and apply_joint_springs follow later, so
    // the body record has to outlive the joint.
    j->body = b;
    // Frame in the body's (centre-of-mass) space; Bullet pins the world end to
    // where that frame is now.
    btTransform frame(btQuaternion::getIdentity(), to_bt(def.anchor - b->com));
    j->constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*b->rigid, frame);
    btGeneric6DofSpring2Constraint& c = *j->constraint;

    // The absolute value keeps low at or below high. A limit of -2 would otherwise give the range
    // 2 to -2, which Bullet reads as free.
    const float L = std::fabs(def.linear_limit);
    set_axis(c, 0, def.x_motion, -L, L, def.linear_limit_spring, j->linear[0]);
    set_axis(c, 1, def.y_motion, -L, L, def.linear_limit_spring, j->linear[1]);
    set_axis(c, 2, def.z_motion, -L, L, def.linear_limit_spring, j->linear[2]);
    float x_low = def.low_angular_x_limit * kDegToRad, x_high = def.high_angular_x_limit * kDegToRad;
    // Reversed limits are put in order for the same reason: 45 and -10 become -10 to 45 instead of
    // an unlimited axis.
    if (x_low > x_high) std::swap(x_low, x_high);
    float y = std::fabs(def.angular_y_limit) * kDegToRad;
    float z = std::fabs(def.angular_z_limit) * kDegToRad;
    set_axis(c, 3, def.angular_x_motion, x_low, x_high, def.angular_x_limit_spring, j->angular[0]);
    set_axis(c, 4, def.angular_y_motion, -y, y, def.angular_yz_limit_spring, j->angular[1]);
    set_axis(c, 5, def.angular_z_motion, -z, z, def.angular_yz_limit_spring, j->angular[2]);

    w.world.addConstraint(&c, true);
    b->rigid->activate(true);
    JointRec* rec = w.joints.add(std::move(j));
    return {rec->index, rec->generation};
}

void PhysicsWorld::destroy_joint(JointId id) {
    PhysicsWorldImpl& w = *impl_;
    JointRec* j = w.joints.get(id.index, id.generation);
    AFUS_FAIL_SOFT(j, "no joint " + std::to_string(id.index) + ":" + std::to_string(id.generation));
    // Bullet's world holds a bare pointer to the constraint, so it must be taken out before the
    // record that owns it is removed.
    w.world.removeConstraint(j->constraint.get());
    // A body that fell asleep while hanging would stay in mid-air once its support is gone, so it
    // is woken.
    if (j->body->rigid) j->body->rigid->activate(true);
    w.joints.remove(j->index);
}

bool PhysicsWorld::joint_exists(JointId id) const { return impl_->joints.get(id.index, id.generation) != nullptr; }

float PhysicsWorld::joint_angle(JointId id, int axis) const {
    JointRec* j = impl_->joints.get(id.index, id.generation);
    AFUS_FAIL_SOFT(j && axis >= 0 && axis <= 2,
                   "no joint " + std::to_string(id.index) + " or axis " + std::to_string(axis) + " outside 0..2", 0.0f);
    // Recomputes the angles from the body's present pose; otherwise getAngle would return those of
    // the last time Bullet worked them out.
    j->constraint->calculateTransforms();
    return body_turn(*j->constraint, axis) * kRadToDeg;
}

// Adds the soft limits' forces. Bullet clears applied forces after stepping, so this has to run
// again ahead of the next step for the springs to go on pulling.
void PhysicsWorldImpl::apply_joint_springs() {
    for (std::uint32_t i = 1; i < joints.end_index(); ++i) {
        JointRec* j = joints.at(i);
        if (!j) continue;
        bool any = false;
        for (int a = 0; a < 3; ++a) any = any || j->angular[a].active || j->linear[a].active;
        if (!any) continue;
        btGeneric6DofSpring2Constraint& c = *j->constraint;
        btRigidBody& body = *j->body->rigid;
        c.calculateTransforms();
        for (int a = 0; a < 3; ++a) {
            const JointRec::SoftLimit& soft = j->angular[a];
            if (!soft.active) continue;
            float angle = body_turn(c, a);
            // The excess is signed and is zero inside the range: with limits of -0.3 and 0.3, an
            // angle of 0.5 gives 0.2 and -0.5 gives -0.2.
            float excess = angle > soft.high ? angle - soft.high : angle < soft.low ? angle - soft.low : 0.0f;
            if (excess == 0.0f) continue;
            btVector3 axis = c.getAxis(a);
            float spin = body.getAngularVelocity().dot(axis);
            // The minus sign turns the body back towards the range. With spring 100, damper 5,
            // excess 0.2 and spin 1 the torque is -(20 + 5) = -25. Damping acts only past the
            // limit, as the check above skips the rest.
            body.applyTorque(axis * -(soft.spring.spring * excess + soft.spring.damper * spin));
            body.activate(true);
        }
        for (int a = 0; a < 3; ++a) {
            const JointRec::SoftLimit& soft = j->linear[a];
            if (!soft.active) continue;
            float offset = c.getRelativePivotPosition(a);
            float excess = offset > soft.high ? offset - soft.high : offset < soft.low ? offset - soft.low : 0.0f;
            if (excess == 0.0f) continue;
            // The offset is measured along the axes of the fixed world frame, so the force has to
            // use that frame's column and not the body's own axis.
            btVector3 axis = c.getCalculatedTransformA().getBasis().getColumn(a);
            float speed = body.getLinearVelocity().dot(axis);
            body.applyCentralForce(axis * -(soft.spring.spring * excess + soft.spring.damper * speed));
            body.activate(true);
        }
    }
}

}  // namespace afus
