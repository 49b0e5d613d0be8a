// Contact materials: the friction and bounce of each contact point, from the
// two shapes' materials, as Bullet adds or refreshes the point.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/physics_world_local.h"

namespace afus {

namespace {

// Mainstream friction and bounce combining: the later mode of the two wins.
float combine(float a, float b, CombineMode mode_a, CombineMode mode_b) {
    switch (std::max(mode_a, mode_b)) {
        case CombineMode::Average: return 0.5f * (a + b);
        case CombineMode::Minimum: return std::min(a, b);
        case CombineMode::Multiply: return a * b;
        case CombineMode::Maximum: return std::max(a, b);
    }
    return 0.5f * (a + b);
}

const ShapeRec* shape_of_wrapper(const btCollisionObjectWrapper* wrap, int index) {
    return PhysicsWorldImpl::resolve(wrap->getCollisionObject(), index);
}

}  // namespace

// Bullet calls this for every contact point it adds or refreshes on objects
// flagged CF_CUSTOM_MATERIAL_CALLBACK (all of ours): per-shape materials,
// with static friction while the surfaces barely slide against each other.
bool on_contact_added(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const ShapeRec* s0 = shape_of_wrapper(w0, index0);
    const ShapeRec* s1 = shape_of_wrapper(w1, index1);
    if (!s0 || !s1) return false;
    const PhysicsMaterial& m0 = s0->material;
    const PhysicsMaterial& m1 = s1->material;

    btVector3 v0(0, 0, 0), v1(0, 0, 0);
    if (const btRigidBody* r0 = btRigidBody::upcast(w0->getCollisionObject()))
        v0 = r0->getVelocityInLocalPoint(cp.getPositionWorldOnA() - r0->getCenterOfMassPosition());
    if (const btRigidBody* r1 = btRigidBody::upcast(w1->getCollisionObject()))
        v1 = r1->getVelocityInLocalPoint(cp.getPositionWorldOnB() - r1->getCenterOfMassPosition());
    btVector3 rel = v0 - v1;
    btVector3 tangential = rel - cp.m_normalWorldOnB * rel.dot(cp.m_normalWorldOnB);
    constexpr float kStaticSpeed = 0.05f;  // m/s
    bool sliding = tangential.length2() > kStaticSpeed * kStaticSpeed;

    float f0 = sliding ? m0.dynamic_friction : m0.static_friction;
    float f1 = sliding ? m1.dynamic_friction : m1.static_friction;
    cp.m_combinedFriction = combine(f0, f1, m0.friction_combine, m1.friction_combine);
    cp.m_combinedRestitution = combine(m0.bounciness, m1.bounciness, m0.bounce_combine, m1.bounce_combine);
    return true;
}

}  // namespace afus
