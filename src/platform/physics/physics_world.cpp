// PhysicsWorld: the Bullet world and its settings, record look-ups, and the step.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/check.h"
#include "platform/physics/physics_world_local.h"

namespace afus {

namespace {

std::string id_text(std::uint32_t index, std::uint32_t generation) {
    return std::to_string(index) + ":" + std::to_string(generation);
}

}  // namespace

// ================================================================ impl
PhysicsWorldImpl::PhysicsWorldImpl(const WorldSettings& s)
    : settings(s),
      dispatcher(&collision_config),
      world(&dispatcher, &broadphase, &solver, &collision_config),
      filter(*this) {
    for (std::uint32_t& row : layer_rows) row = kAllLayers;
    world.setGravity(to_bt(s.gravity));
    // Static shapes never move by themselves: only active objects need their
    // bounds refreshed each step, and we refresh moved statics ourselves.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = std::max(1, s.solver_iterations);
    info.m_restitutionVelocityThreshold = s.bounce_threshold;
    gContactAddedCallback = &on_contact_added;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Bullet's world walks its objects when it dies; take them out first, while
    // our records (which own them) are still alive.
    for (int i = world.getNumConstraints() - 1; i >= 0; --i) world.removeConstraint(world.getConstraint(i));
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) {
        btCollisionObject* object = objects[i];
        if (btRigidBody* body = btRigidBody::upcast(object))
            world.removeRigidBody(body);
        else
            world.removeCollisionObject(object);
    }
}

BodyRec* PhysicsWorldImpl::body(BodyId id, const char* what) const {
    BodyRec* b = bodies.get(id.index, id.generation);
    if (!b && what) log_error(detail::function_label(what) + ": no body " + id_text(id.index, id.generation));
    return b;
}

ShapeRec* PhysicsWorldImpl::shape(ShapeId id, const char* what) const {
    ShapeRec* s = shapes.get(id.index, id.generation);
    if (!s && what) log_error(detail::function_label(what) + ": no shape " + id_text(id.index, id.generation));
    return s;
}

CharacterRec* PhysicsWorldImpl::character(CharacterId id, const char* what) const {
    CharacterRec* c = characters.get(id.index, id.generation);
    if (!c && what) log_error(detail::function_label(what) + ": no character " + id_text(id.index, id.generation));
    return c;
}

ShapeRec* PhysicsWorldImpl::resolve(const btCollisionObject* object, int child_index) {
    const Proxy* p = proxy_of(object);
    if (!p) return nullptr;
    if (p->kind != ProxyKind::Compound) return p->shape;
    if (child_index < 0 || child_index >= static_cast<int>(p->body->children.size())) return nullptr;
    return p->body->children[child_index];
}

void PhysicsWorldImpl::refresh_aabbs() const {
    if (!aabbs_stale) return;
    // Bullet refreshes bounds at the start of a step, before it integrates;
    // queries between steps must see where bodies ended up.
    const_cast<btDiscreteDynamicsWorld&>(world).updateAabbs();
    aabbs_stale = false;
}

// ================================================================ PhysicsWorld: settings and the step
PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : impl_(std::make_unique<PhysicsWorldImpl>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::set_gravity(Vec3 gravity) {
    impl_->settings.gravity = gravity;
    impl_->world.setGravity(to_bt(gravity));  // Bullet hands it to every body without BT_DISABLE_WORLD_GRAVITY
    for (std::uint32_t i = 1; i < impl_->bodies.end_index(); ++i) {
        BodyRec* b = impl_->bodies.at(i);
        if (b && b->rigid && b->kind == BodyKind::Dynamic) b->rigid->activate(true);
    }
}

Vec3 PhysicsWorld::gravity() const { return impl_->settings.gravity; }

void PhysicsWorld::set_queries_hit_triggers(bool hit) { impl_->settings.queries_hit_triggers = hit; }
bool PhysicsWorld::queries_hit_triggers() const { return impl_->settings.queries_hit_triggers; }
std::uint64_t PhysicsWorld::step_count() const { return impl_->steps; }

void PhysicsWorld::step(float dt) {
    PhysicsWorldImpl& w = *impl_;
    AFUS_FAIL_SOFT(dt > 0.0f && std::isfinite(dt),
                   "the step time must be a positive number of seconds, got " + std::to_string(dt));
    w.publish_events();  // events of the previous step give way to the removals since

    for (std::uint32_t i = 1; i < w.bodies.end_index(); ++i) {
        BodyRec* b = w.bodies.at(i);
        if (!b || !b->rigid) continue;
        btTransform t = w.body_transform(*b);
        b->previous_position = from_bt(t.getOrigin());
        b->previous_rotation = from_bt(t.getRotation());
        b->prestep_velocity = b->rigid->getLinearVelocity();
        if (b->damping_dt != dt) w.apply_damping(*b, dt);
    }
    w.apply_joint_springs();

    // maxSubSteps 0: exactly one internal step of dt, no accumulator inside Bullet.
    w.world.stepSimulation(dt, 0, dt);

    for (std::uint32_t i = 1; i < w.bodies.end_index(); ++i) {
        BodyRec* b = w.bodies.at(i);
        if (b && b->rigid) w.sync_body_triggers(*b);
    }
    w.aabbs_stale = true;
    w.last_dt = dt;
    ++w.steps;
    w.scan_manifolds();
}

}  // namespace afus
