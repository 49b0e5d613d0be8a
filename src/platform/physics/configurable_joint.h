// ConfigurableJoint: holds its object's RigidBody to the world at an anchor,
// each linear and angular axis locked, limited or free.
//
// Settings are plain fields; the joint is (re)built at the next physics step
// after any of them changes, pinned to where the anchor is then, so code may
// set it up on start and move the body into place afterwards. Only the world
// end is supported: a connected body is logged and ignored.
//
// Scene files name the settings in the mainstream spelling: the C++ member
// `angular_x_motion` is "angularXMotion", `linear_limit_spring`
// "linearLimitSpring", and so on (see describe()).
#pragma once

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace afus {

class RigidBody;

enum class ConfigurableJointMotion { Locked, Limited, Free };

// A limit: degrees for angles, metres for distances. Bounciness and contact
// distance are accepted and not used.
struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;
    float contact_distance = 0;
    static void describe(Describe<SoftJointLimit>& d);
    bool operator==(const SoftJointLimit&) const = default;
};

// The spring that acts past a limit (0: the limit is hard).
struct SoftJointLimitSpring {
    float spring = 0;
    float damper = 0;
    static void describe(Describe<SoftJointLimitSpring>& d);
    bool operator==(const SoftJointLimitSpring&) const = default;
};

class ConfigurableJoint : public Component {
    AFUS_COMPONENT(ConfigurableJoint, Component)
    static void describe(Describe<ConfigurableJoint>& d);

    // ---- settings (mainstream defaults: everything free)
    Ref<RigidBody> connected_body;   // must stay empty: the world end
    Vec3 anchor{};                  // body-local
    ConfigurableJointMotion x_motion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion y_motion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion z_motion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angular_x_motion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angular_y_motion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angular_z_motion = ConfigurableJointMotion::Free;
    SoftJointLimit linear_limit;
    SoftJointLimit low_angular_x_limit;
    SoftJointLimit high_angular_x_limit;
    SoftJointLimit angular_y_limit;
    SoftJointLimit angular_z_limit;
    SoftJointLimitSpring linear_limit_spring;
    SoftJointLimitSpring angular_x_limit_spring;
    SoftJointLimitSpring angular_yz_limit_spring;

    // ---- state
    JointId joint_id() const { return joint_; }
    // The body's turn about the joint's axis 0, 1 or 2, degrees; 0 before the joint exists.
    float angle(int axis) const;

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class PhysicsSystem;
    JointDef wanted_def(BodyId body) const;

    JointId joint_;
    JointDef built_;  // what joint_ was built from, to notice changes
};

}  // namespace afus
