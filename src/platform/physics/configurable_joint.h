// ConfigurableJoint: holds its object's RigidBody to the world at an anchor,
// each linear and angular axis locked, limited or free.
//
// Settings are plain fields; the joint is (re)built at the next physics step
// after any of them changes, pinned to where the anchor is then, so code may
// set it up on start and move the body into place afterwards. Only the world
// end is supported: a connectedBody is logged and ignored.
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
    float contactDistance = 0;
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

    // ---- settings (mainstream names and defaults: everything free)
    Ref<RigidBody> connectedBody;   // must stay empty: the world end
    Vec3 anchor{};                  // body-local
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit;
    SoftJointLimit lowAngularXLimit;
    SoftJointLimit highAngularXLimit;
    SoftJointLimit angularYLimit;
    SoftJointLimit angularZLimit;
    SoftJointLimitSpring linearLimitSpring;
    SoftJointLimitSpring angularXLimitSpring;
    SoftJointLimitSpring angularYZLimitSpring;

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
