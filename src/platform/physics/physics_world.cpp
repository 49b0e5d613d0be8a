// PhysicsWorld: settings, the step, bodies, shapes and forces.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/physics_world_local.h"

namespace afus {

namespace {

constexpr float kMinSize = 1e-4f;       // metres; smaller shapes are clamped to this
constexpr float kBoxMargin = 0.04f;     // Bullet's default; thinner boxes get a smaller one
constexpr float kWakeMargin = 0.05f;    // metres around a moved static body whose sleepers wake

std::string id_text(std::uint32_t index, std::uint32_t generation) {
    return std::to_string(index) + ":" + std::to_string(generation);
}

float shape_volume(const ShapeRec& s) {
    switch (s.type) {
        case ShapeType::Box: return 8.0f * s.half_extents.x * s.half_extents.y * s.half_extents.z;
        case ShapeType::Sphere: return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        case ShapeType::Capsule: {
            float cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
            return kPi * s.radius * s.radius * cylinder + 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        }
        case ShapeType::Mesh: return 0.0f;
    }
    return 0.0f;
}

int clamp_layer(int layer, const char* what) {
    if (layer < 0 || layer >= kPhysicsLayerCount) {
        log_error(std::string(what) + ": layer " + std::to_string(layer) + " is outside 0..31; using 0");
        return 0;
    }
    return layer;
}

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

std::unique_ptr<btCollisionShape> make_bt_shape(ShapeRec& s, const ShapeGeometry& g, const char* what) {
    switch (g.type) {
        case ShapeType::Box: {
            Vec3 h{std::max(std::fabs(g.half_extents.x), kMinSize), std::max(std::fabs(g.half_extents.y), kMinSize),
                   std::max(std::fabs(g.half_extents.z), kMinSize)};
            s.half_extents = h;
            auto box = std::make_unique<btBoxShape>(to_bt(h));
            // Bullet rounds boxes by their margin; keep thin plates from turning inside out.
            float thinnest = std::min({h.x, h.y, h.z});
            box->setMargin(std::min(kBoxMargin, 0.5f * thinnest));
            return box;
        }
        case ShapeType::Sphere:
            s.radius = std::max(std::fabs(g.radius), kMinSize);
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeType::Capsule: {
            s.radius = std::max(std::fabs(g.radius), kMinSize);
            s.height = std::max(std::fabs(g.height), 2.0f * s.radius);
            s.axis = g.axis;
            if (g.axis < 0 || g.axis > 2) {
                log_error(std::string(what) + ": capsule axis " + std::to_string(g.axis) + " is not 0, 1 or 2; using 1");
                s.axis = 1;
            }
            float cylinder = s.height - 2.0f * s.radius;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
            return std::make_unique<btCapsuleShape>(s.radius, cylinder);
        }
        case ShapeType::Mesh: {
            if (g.indices.size() < 3 || g.indices.size() % 3 != 0 || g.vertices.empty()) {
                log_error(std::string(what) + ": a mesh needs vertices and whole triangles (" +
                          std::to_string(g.indices.size()) + " indices given)");
                return nullptr;
            }
            auto mesh = std::make_unique<btTriangleMesh>(true, false);
            std::size_t kept = 0;
            for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
                std::uint32_t a = g.indices[i], b = g.indices[i + 1], c = g.indices[i + 2];
                if (a >= g.vertices.size() || b >= g.vertices.size() || c >= g.vertices.size()) continue;
                mesh->addTriangle(to_bt(g.vertices[a]), to_bt(g.vertices[b]), to_bt(g.vertices[c]), false);
                ++kept;
            }
            if (kept == 0) {
                log_error(std::string(what) + ": every mesh triangle indexes past the " +
                          std::to_string(g.vertices.size()) + " vertices");
                return nullptr;
            }
            if (kept * 3 != g.indices.size())
                log_warning(std::string(what) + ": skipped mesh triangles with indices past the vertex list");
            auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
            s.mesh = std::move(mesh);
            return shape;
        }
    }
    return nullptr;
}

bool geometry_is_valid(const ShapeGeometry& g) {
    auto finite = [](float v) { return std::isfinite(v); };
    return finite(g.half_extents.x) && finite(g.half_extents.y) && finite(g.half_extents.z) && finite(g.radius) &&
           finite(g.height);
}

// Wakes every simulated body whose bounds meet a box.
struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        btRigidBody* body = btRigidBody::upcast(object);
        if (body && !body->isStaticOrKinematicObject()) body->activate(true);
        return true;
    }
};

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
    if (!b && what) log_error(std::string(what) + ": no body " + id_text(id.index, id.generation));
    return b;
}

ShapeRec* PhysicsWorldImpl::shape(ShapeId id, const char* what) const {
    ShapeRec* s = shapes.get(id.index, id.generation);
    if (!s && what) log_error(std::string(what) + ": no shape " + id_text(id.index, id.generation));
    return s;
}

CharacterRec* PhysicsWorldImpl::character(CharacterId id, const char* what) const {
    CharacterRec* c = characters.get(id.index, id.generation);
    if (!c && what) log_error(std::string(what) + ": no character " + id_text(id.index, id.generation));
    return c;
}

bool PhysicsWorldImpl::layer_bits_collide(std::uint32_t a, std::uint32_t b) const {
    while (a) {
        int layer = __builtin_ctz(a);
        if (layer_rows[layer] & b) return true;
        a &= a - 1;
    }
    return false;
}

bool PhysicsWorldImpl::pair_allowed(const Proxy& a, const Proxy& b) const {
    if (!a.moving && !b.moving) return false;  // nothing static reports against static
    if (a.body && a.body == b.body) return false;
    if (!layer_bits_collide(a.layer_bits, b.layer_bits)) return false;
    if (a.trigger || b.trigger) return true;
    // Solid pairs matter only when something is simulated: kinematic bodies and
    // characters neither collide with statics nor with each other.
    return a.dynamic || b.dynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Proxy* a = PhysicsWorldImpl::proxy_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Proxy* b = PhysicsWorldImpl::proxy_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && world_.pair_allowed(*a, *b);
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

btTransform PhysicsWorldImpl::body_transform(const BodyRec& b) const {
    if (!b.moving() || !b.rigid) return make_transform(b.position, b.rotation);
    return b.rigid->getWorldTransform() * btTransform(btQuaternion::getIdentity(), to_bt(-b.com));
}

void PhysicsWorldImpl::wake_bodies_touching(const btVector3& min, const btVector3& max) {
    WakeCallback wake;
    btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    broadphase.aabbTest(min - margin, max + margin, wake);
}

void PhysicsWorldImpl::place_own_object(ShapeRec& s) {
    if (!s.object) return;
    s.object->setWorldTransform(body_transform(*s.body) * s.local_transform());
    if (s.object->getBroadphaseHandle()) world.updateSingleAabb(s.object.get());
}

void PhysicsWorldImpl::link_shape(ShapeRec& s) {
    if (!s.enabled || !s.body || s.linked) return;
    BodyRec& b = *s.body;
    if (b.moving() && !s.trigger) return;  // compound members are linked by rebuild_compound

    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= b.moving() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Statics sleep so the world never refreshes their bounds; body triggers
    // follow their body every step and stay awake.
    o.forceActivationState(b.moving() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);

    s.proxy = Proxy{.kind = b.moving() ? ProxyKind::BodyTrigger : ProxyKind::StaticShape,
                    .body = &b,
                    .shape = &s,
                    .layer_bits = 1u << s.layer,
                    .trigger = s.trigger,
                    .moving = b.moving(),
                    .dynamic = false};
    o.setUserPointer(&s.proxy);
    o.setWorldTransform(body_transform(b) * s.local_transform());
    world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    s.linked = true;
    if (!b.moving()) {
        btVector3 min, max;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
        wake_bodies_touching(min, max);
    }
}

void PhysicsWorldImpl::unlink_shape(ShapeRec& s) {
    if (!s.linked) return;
    if (s.object && s.object->getBroadphaseHandle()) {
        if (!s.body->moving()) {
            btVector3 min, max;
            s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), min, max);
            wake_bodies_touching(min, max);
        }
        world.removeCollisionObject(s.object.get());
    }
    s.linked = false;
    s.child_index = -1;
}

void PhysicsWorldImpl::apply_damping(BodyRec& b, float dt) {
    if (!b.rigid || dt <= 0) return;
    // Mainstream drag scales the velocity by (1 - drag * dt) each step; Bullet
    // scales it by (1 - damping)^dt, so pick the damping that gives the same.
    auto damping_for = [dt](float drag) {
        float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
        return keep <= 0.0f ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
    };
    b.rigid->setDamping(damping_for(b.drag), damping_for(b.angular_drag));
    b.damping_dt = dt;
}

void PhysicsWorldImpl::apply_body_settings(BodyRec& b) {
    btRigidBody& r = *b.rigid;
    int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.kind == BodyKind::Kinematic) {
        r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        r.setMassProps(0, btVector3(0, 0, 0));
        r.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        r.setCollisionFlags(flags);
        // Inertia from the children: each child's own, turned into body axes
        // and moved to the centre of mass; the off-diagonal terms are dropped.
        btVector3 inertia(0, 0, 0);
        float total_volume = 0;
        for (const ShapeRec* child : b.children) total_volume += shape_volume(*child);
        if (b.children.empty() || total_volume <= 0) {
            float i = 0.1f * b.mass;  // a solid ball of radius 0.5
            inertia = btVector3(i, i, i);
        } else {
            for (const ShapeRec* child : b.children) {
                float m = b.mass * shape_volume(*child) / total_volume;
                btVector3 own;
                child->shape->calculateLocalInertia(m, own);
                btMatrix3x3 rot(to_bt(child->rotation.normalized()));
                Vec3 d = child->center - b.com;
                for (int row = 0; row < 3; ++row) {
                    float sum = 0;
                    for (int k = 0; k < 3; ++k) sum += rot[row][k] * rot[row][k] * own[k];
                    inertia[row] += sum;
                }
                inertia[0] += m * (d.y * d.y + d.z * d.z);
                inertia[1] += m * (d.x * d.x + d.z * d.z);
                inertia[2] += m * (d.x * d.x + d.y * d.y);
            }
        }
        r.setMassProps(b.mass, inertia);
        if (r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
    }
    r.updateInertiaTensor();

    int body_flags = r.getFlags();
    if (b.use_gravity && b.kind == BodyKind::Dynamic) {
        r.setFlags(body_flags & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(world.getGravity());
    } else {
        r.setFlags(body_flags | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
    }
    auto free_axis = [&](std::uint8_t bit) { return (b.constraints & bit) ? 0.0f : 1.0f; };
    r.setLinearFactor(btVector3(free_axis(kFreezePositionX), free_axis(kFreezePositionY), free_axis(kFreezePositionZ)));
    r.setAngularFactor(btVector3(free_axis(kFreezeRotationX), free_axis(kFreezeRotationY), free_axis(kFreezeRotationZ)));
    r.setSleepingThresholds(settings.sleep_speed, settings.sleep_speed);
    apply_damping(b, last_dt > 0 ? last_dt : 0.02f);

    if (b.continuous && !b.children.empty()) {
        btVector3 min, max;
        b.compound->getAabb(btTransform::getIdentity(), min, max);
        btVector3 size = max - min;
        float smallest = std::min({size.x(), size.y(), size.z()});
        r.setCcdMotionThreshold(0.5f * smallest);
        r.setCcdSweptSphereRadius(0.4f * smallest);
    } else {
        r.setCcdMotionThreshold(0);
        r.setCcdSweptSphereRadius(0);
    }
}

void PhysicsWorldImpl::rebuild_compound(BodyRec& b) {
    btTransform pose = body_transform(b);
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    if (b.rigid) {
        linear = b.rigid->getLinearVelocity();
        angular = b.rigid->getAngularVelocity();
        if (b.rigid->isInWorld()) world.removeRigidBody(b.rigid.get());
    }

    b.children.clear();
    float total_volume = 0;
    Vec3 weighted{};
    for (ShapeRec* s : b.shapes) {
        // Linked from here on means: in the compound, or its own object in the world.
        s->child_index = -1;
        s->linked = s->object && s->object->getBroadphaseHandle();
        if (!s->enabled || s->trigger) continue;
        float v = shape_volume(*s);
        total_volume += v;
        weighted += s->center * v;
        s->child_index = static_cast<int>(b.children.size());
        s->linked = true;
        b.children.push_back(s);
    }
    b.com = total_volume > 0 ? weighted / total_volume : Vec3{};

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    std::uint32_t layer_bits = 0;
    for (ShapeRec* s : b.children) {
        compound->addChildShape(make_transform(s->center - b.com, s->rotation), s->shape.get());
        layer_bits |= 1u << s->layer;
    }
    // An empty compound has inside-out bounds, which Bullet answers by dropping
    // the body from the simulation; a point keeps a shapeless body falling.
    static btEmptyShape placeholder;
    if (b.children.empty()) compound->addChildShape(btTransform::getIdentity(), &placeholder);

    if (!b.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, compound.get(), btVector3(1, 1, 1));
        b.rigid = std::make_unique<btRigidBody>(info);
    } else {
        b.rigid->setCollisionShape(compound.get());
    }
    b.compound = std::move(compound);

    b.proxy = Proxy{.kind = ProxyKind::Compound,
                    .body = &b,
                    .shape = nullptr,
                    .layer_bits = layer_bits,
                    .trigger = false,
                    .moving = true,
                    .dynamic = b.kind == BodyKind::Dynamic};
    b.rigid->setUserPointer(&b.proxy);
    apply_body_settings(b);
    btTransform com_pose = pose * btTransform(btQuaternion::getIdentity(), to_bt(b.com));
    b.rigid->setCenterOfMassTransform(com_pose);
    b.rigid->setInterpolationWorldTransform(com_pose);
    b.rigid->setLinearVelocity(linear);
    b.rigid->setAngularVelocity(angular);
    world.addRigidBody(b.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (b.kind == BodyKind::Dynamic) b.rigid->activate(true);
}

void PhysicsWorldImpl::link_body(BodyRec& b) {
    if (b.moving()) rebuild_compound(b);
    for (ShapeRec* s : b.shapes) link_shape(*s);
}

void PhysicsWorldImpl::unlink_body(BodyRec& b) {
    for (ShapeRec* s : b.shapes) {
        if (s->object) unlink_shape(*s);
    }
    if (b.rigid && b.rigid->isInWorld()) world.removeRigidBody(b.rigid.get());
}

void PhysicsWorldImpl::sync_body_triggers(BodyRec& b) {
    for (ShapeRec* s : b.shapes) {
        if (s->trigger && s->linked) place_own_object(*s);
    }
}

void PhysicsWorldImpl::relink_all() {
    // A filter input changed for many objects at once: new broadphase proxies
    // make Bullet ask the filter again for every pair.
    for (std::uint32_t i = 1; i < bodies.end_index(); ++i) {
        BodyRec* b = bodies.at(i);
        if (!b) continue;
        unlink_body(*b);
        link_body(*b);
    }
    for (std::uint32_t i = 1; i < characters.end_index(); ++i) {
        CharacterRec* c = characters.at(i);
        if (!c || !c->enabled) continue;
        world.removeCollisionObject(c->shape->object.get());
        world.addCollisionObject(c->shape->object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
    }
}

void PhysicsWorldImpl::destroy_shape_record(ShapeRec& s) {
    end_pairs_of(s);
    BodyRec* b = s.body;
    bool was_child = s.child_index >= 0;
    if (s.object) unlink_shape(s);
    if (b) {
        b->shapes.erase(std::remove(b->shapes.begin(), b->shapes.end(), &s), b->shapes.end());
        if (was_child) rebuild_compound(*b);  // before the shape it pointed at goes
    }
    shapes.remove(s.index);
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

void PhysicsWorld::set_layers_collide(int layer_a, int layer_b, bool collide) {
    if (layer_a < 0 || layer_a >= kPhysicsLayerCount || layer_b < 0 || layer_b >= kPhysicsLayerCount) {
        log_error("PhysicsWorld::set_layers_collide: layers " + std::to_string(layer_a) + " and " +
                  std::to_string(layer_b) + " must be 0..31");
        return;
    }
    if (layers_collide(layer_a, layer_b) == collide) return;
    auto set = [&](int row, int bit) {
        if (collide)
            impl_->layer_rows[row] |= 1u << bit;
        else
            impl_->layer_rows[row] &= ~(1u << bit);
    };
    set(layer_a, layer_b);
    set(layer_b, layer_a);
    impl_->relink_all();
}

bool PhysicsWorld::layers_collide(int layer_a, int layer_b) const {
    if (layer_a < 0 || layer_a >= kPhysicsLayerCount || layer_b < 0 || layer_b >= kPhysicsLayerCount) return false;
    return (impl_->layer_rows[layer_a] >> layer_b) & 1u;
}

void PhysicsWorld::set_queries_hit_triggers(bool hit) { impl_->settings.queries_hit_triggers = hit; }
bool PhysicsWorld::queries_hit_triggers() const { return impl_->settings.queries_hit_triggers; }
std::uint64_t PhysicsWorld::step_count() const { return impl_->steps; }

void PhysicsWorld::step(float dt) {
    PhysicsWorldImpl& w = *impl_;
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        log_error("PhysicsWorld::step: the step time must be a positive number of seconds, got " + std::to_string(dt));
        return;
    }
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

// ================================================================ bodies
BodyId PhysicsWorld::create_body(const BodyDef& def) {
    PhysicsWorldImpl& w = *impl_;
    auto b = std::make_unique<BodyRec>();
    b->kind = def.kind;
    b->position = def.position;
    b->rotation = def.rotation.normalized();
    b->mass = def.mass > 0 && std::isfinite(def.mass) ? def.mass : 1.0f;
    if (def.kind == BodyKind::Dynamic && !(def.mass > 0))
        log_error("PhysicsWorld::create_body: mass must be positive, got " + std::to_string(def.mass) + "; using 1");
    b->drag = std::max(0.0f, def.drag);
    b->angular_drag = std::max(0.0f, def.angular_drag);
    b->use_gravity = def.use_gravity;
    b->continuous = def.continuous;
    b->constraints = def.constraints;
    b->user_data = def.user_data;
    b->previous_position = b->position;
    b->previous_rotation = b->rotation;
    BodyRec* rec = w.bodies.add(std::move(b));
    if (rec->moving()) {
        w.rebuild_compound(*rec);
        if (rec->kind == BodyKind::Dynamic) {
            rec->rigid->setLinearVelocity(to_bt(def.linear_velocity));
            rec->rigid->setAngularVelocity(to_bt(def.angular_velocity));
        }
    }
    return rec->id();
}

void PhysicsWorld::destroy_body(BodyId id) {
    PhysicsWorldImpl& w = *impl_;
    BodyRec* b = w.body(id, "PhysicsWorld::destroy_body");
    if (!b) return;
    for (std::uint32_t i = 1; i < w.joints.end_index(); ++i) {
        JointRec* j = w.joints.at(i);
        if (j && j->body == b) destroy_joint({j->index, j->generation});
    }
    for (ShapeRec* s : b->shapes) w.end_pairs_of(*s);
    w.unlink_body(*b);
    std::vector<ShapeRec*> owned = b->shapes;
    b->shapes.clear();
    b->rigid.reset();  // before the compound and the child shapes it points at
    b->compound.reset();
    for (ShapeRec* s : owned) w.shapes.remove(s->index);
    w.bodies.remove(b->index);
}

bool PhysicsWorld::body_exists(BodyId id) const { return impl_->body(id, nullptr) != nullptr; }

BodyKind PhysicsWorld::body_kind(BodyId id) const {
    BodyRec* b = impl_->body(id, "PhysicsWorld::body_kind");
    return b ? b->kind : BodyKind::Static;
}

void PhysicsWorld::set_body_kinematic(BodyId id, bool kinematic) {
    PhysicsWorldImpl& w = *impl_;
    BodyRec* b = w.body(id, "PhysicsWorld::set_body_kinematic");
    if (!b) return;
    if (b->kind == BodyKind::Static) {
        log_error("PhysicsWorld::set_body_kinematic: a static body cannot become kinematic");
        return;
    }
    BodyKind kind = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    if (b->kind == kind) return;
    b->kind = kind;
    // The filter decides pairs by the body's kind: give it fresh proxies.
    w.unlink_body(*b);
    w.link_body(*b);
    if (kinematic) {
        b->rigid->setLinearVelocity(btVector3(0, 0, 0));
        b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
}

std::uint64_t PhysicsWorld::body_user_data(BodyId id) const {
    BodyRec* b = impl_->body(id, "PhysicsWorld::body_user_data");
    return b ? b->user_data : 0;
}

Vec3 PhysicsWorld::body_position(BodyId id) const {
    BodyRec* b = impl_->body(id, "PhysicsWorld::body_position");
    return b ? from_bt(impl_->body_transform(*b).getOrigin()) : Vec3{};
}

Quat PhysicsWorld::body_rotation(BodyId id) const {
    BodyRec* b = impl_->body(id, "PhysicsWorld::body_rotation");
    return b ? from_bt(impl_->body_transform(*b).getRotation()) : Quat::identity();
}

Vec3 PhysicsWorld::body_interpolated_position(BodyId id, float alpha) const {
    BodyRec* b = impl_->body(id, "PhysicsWorld::body_interpolated_position");
    if (!b) return {};
    Vec3 now = from_bt(impl_->body_transform(*b).getOrigin());
    return b->moving() ? lerp(b->previous_position, now, alpha) : now;
}

Quat PhysicsWorld::body_interpolated_rotation(BodyId id, float alpha) const {
    BodyRec* b = impl_->body(id, "PhysicsWorld::body_interpolated_rotation");
    if (!b) return Quat::identity();
    Quat now = from_bt(impl_->body_transform(*b).getRotation());
    return b->moving() ? slerp(b->previous_rotation, now, alpha) : now;
}

void PhysicsWorld::set_body_pose(BodyId id, Vec3 position, Quat rotation) {
    PhysicsWorldImpl& w = *impl_;
    BodyRec* b = w.body(id, "PhysicsWorld::set_body_pose");
    if (!b) return;
    rotation = rotation.normalized();
    if (!b->moving()) {
        b->position = position;
        b->rotation = rotation;
        for (ShapeRec* s : b->shapes) {
            if (!s->linked) continue;
            btVector3 min, max;
            s->object->getCollisionShape()->getAabb(s->object->getWorldTransform(), min, max);
            w.wake_bodies_touching(min, max);  // whatever rested on the old place
            w.place_own_object(*s);
            s->object->getCollisionShape()->getAabb(s->object->getWorldTransform(), min, max);
            w.wake_bodies_touching(min, max);
        }
        return;
    }
    btTransform t = make_transform(position, rotation) * btTransform(btQuaternion::getIdentity(), to_bt(b->com));
    b->rigid->setCenterOfMassTransform(t);
    b->rigid->setInterpolationWorldTransform(t);  // Bullet's "previous" pose too: a teleport carries nothing
    if (b->rigid->isInWorld()) w.world.updateSingleAabb(b->rigid.get());
    if (b->kind == BodyKind::Dynamic) b->rigid->activate(true);
    b->previous_position = position;
    b->previous_rotation = rotation;
    w.sync_body_triggers(*b);
}

namespace {
void move_body(PhysicsWorldImpl& w, BodyRec& b, Vec3 position, Quat rotation) {
    if (b.kind != BodyKind::Kinematic) {
        // Dynamic bodies are teleported, keeping their velocity.
        btTransform t = make_transform(position, rotation) * btTransform(btQuaternion::getIdentity(), to_bt(b.com));
        b.rigid->setCenterOfMassTransform(t);
        b.rigid->activate(true);
    } else {
        // Only the current pose moves: Bullet derives the kinematic velocity
        // from the interpolation (previous) pose at the next step, so whatever
        // stands on it is carried by friction instead of being shoved.
        btTransform t = make_transform(position, rotation) * btTransform(btQuaternion::getIdentity(), to_bt(b.com));
        b.rigid->setWorldTransform(t);
    }
    if (b.rigid->isInWorld()) w.world.updateSingleAabb(b.rigid.get());
    w.sync_body_triggers(b);
}
}  // namespace

void PhysicsWorld::move_body_position(BodyId id, Vec3 position) {
    PhysicsWorldImpl& w = *impl_;
    BodyRec* b = w.body(id, "PhysicsWorld::move_body_position");
    if (!b) return;
    if (!b->moving()) {
        set_body_pose(id, position, b->rotation);
        return;
    }
    move_body(w, *b, position, from_bt(w.body_transform(*b).getRotation()));
}

void PhysicsWorld::move_body_rotation(BodyId id, Quat rotation) {
    PhysicsWorldImpl& w = *impl_;
    BodyRec* b = w.body(id, "PhysicsWorld::move_body_rotation");
    if (!b) return;
    if (!b->moving()) {
        set_body_pose(id, b->position, rotation);
        return;
    }
    move_body(w, *b, from_bt(w.body_transform(*b).getOrigin()), rotation.normalized());
}

Vec3 PhysicsWorld::body_velocity(BodyId id) const {
    BodyRec* b = impl_->body(id, "PhysicsWorld::body_velocity");
    return b && b->rigid ? from_bt(b->rigid->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::set_body_velocity(BodyId id, Vec3 velocity) {
    BodyRec* b = impl_->body(id, "PhysicsWorld::set_body_velocity");
    if (!b || b->kind != BodyKind::Dynamic) return;
    b->rigid->setLinearVelocity(to_bt(velocity));
    b->rigid->activate(true);
}

Vec3 PhysicsWorld::body_angular_velocity(BodyId id) const {
    BodyRec* b = impl_->body(id, "PhysicsWorld::body_angular_velocity");
    return b && b->rigid ? from_bt(b->rigid->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::set_body_angular_velocity(BodyId id, Vec3 velocity) {
    BodyRec* b = impl_->body(id, "PhysicsWorld::set_body_angular_velocity");
    if (!b || b->kind != BodyKind::Dynamic) return;
    b->rigid->setAngularVelocity(to_bt(velocity));
    b->rigid->activate(true);
}

namespace {
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void PhysicsWorld::add_force(BodyId id, Vec3 force, ForceMode mode) {
    BodyRec* b = impl_->body(id, "PhysicsWorld::add_force");
    if (!b || b->kind != BodyKind::Dynamic) return;
    if (!finite(force)) {
        log_error("PhysicsWorld::add_force: the force is not a finite vector; ignored");
        return;
    }
    btRigidBody& r = *b->rigid;
    btVector3 f = to_bt(force);
    switch (mode) {
        case ForceMode::Force: r.applyCentralForce(f); break;
        case ForceMode::Acceleration: r.applyCentralForce(f * b->mass); break;
        case ForceMode::Impulse: r.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: r.setLinearVelocity(r.getLinearVelocity() + f * r.getLinearFactor()); break;
    }
    r.activate(true);
}

void PhysicsWorld::add_force_at_position(BodyId id, Vec3 force, Vec3 world_point, ForceMode mode) {
    BodyRec* b = impl_->body(id, "PhysicsWorld::add_force_at_position");
    if (!b || b->kind != BodyKind::Dynamic) return;
    if (!finite(force) || !finite(world_point)) {
        log_error("PhysicsWorld::add_force_at_position: the force or point is not finite; ignored");
        return;
    }
    btRigidBody& r = *b->rigid;
    btVector3 rel = to_bt(world_point) - r.getCenterOfMassPosition();
    btVector3 f = to_bt(force);
    switch (mode) {
        case ForceMode::Force: r.applyForce(f, rel); break;
        case ForceMode::Acceleration: r.applyForce(f * b->mass, rel); break;
        case ForceMode::Impulse: r.applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: r.applyImpulse(f * b->mass, rel); break;
    }
    r.activate(true);
}

void PhysicsWorld::add_torque(BodyId id, Vec3 torque, ForceMode mode) {
    BodyRec* b = impl_->body(id, "PhysicsWorld::add_torque");
    if (!b || b->kind != BodyKind::Dynamic) return;
    if (!finite(torque)) {
        log_error("PhysicsWorld::add_torque: the torque is not a finite vector; ignored");
        return;
    }
    btRigidBody& r = *b->rigid;
    btVector3 t = to_bt(torque);
    auto world_inertia = [&r]() {
        btMatrix3x3 inv = r.getInvInertiaTensorWorld();
        return std::fabs(inv.determinant()) > 1e-12f ? inv.inverse() : btMatrix3x3::getIdentity();
    };
    switch (mode) {
        case ForceMode::Force: r.applyTorque(t); break;
        case ForceMode::Acceleration: r.applyTorque(world_inertia() * t); break;
        case ForceMode::Impulse: r.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: r.setAngularVelocity(r.getAngularVelocity() + t * r.getAngularFactor()); break;
    }
    r.activate(true);
}

float PhysicsWorld::body_mass(BodyId id) const {
    BodyRec* b = impl_->body(id, "PhysicsWorld::body_mass");
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::set_body_mass(BodyId id, float mass) {
    BodyRec* b = impl_->body(id, "PhysicsWorld::set_body_mass");
    if (!b) return;
    if (!(mass > 0) || !std::isfinite(mass)) {
        log_error("PhysicsWorld::set_body_mass: mass must be positive, got " + std::to_string(mass) + "; kept " +
                  std::to_string(b->mass));
        return;
    }
    b->mass = mass;
    if (b->rigid) impl_->apply_body_settings(*b);
}

void PhysicsWorld::set_body_drag(BodyId id, float drag) {
    BodyRec* b = impl_->body(id, "PhysicsWorld::set_body_drag");
    if (!b) return;
    b->drag = std::max(0.0f, drag);
    b->damping_dt = -1;
}

void PhysicsWorld::set_body_angular_drag(BodyId id, float angular_drag) {
    BodyRec* b = impl_->body(id, "PhysicsWorld::set_body_angular_drag");
    if (!b) return;
    b->angular_drag = std::max(0.0f, angular_drag);
    b->damping_dt = -1;
}

bool PhysicsWorld::body_uses_gravity(BodyId id) const {
    BodyRec* b = impl_->body(id, "PhysicsWorld::body_uses_gravity");
    return b && b->use_gravity;
}

void PhysicsWorld::set_body_use_gravity(BodyId id, bool use_gravity) {
    BodyRec* b = impl_->body(id, "PhysicsWorld::set_body_use_gravity");
    if (!b || b->use_gravity == use_gravity) return;
    b->use_gravity = use_gravity;
    if (b->rigid) {
        impl_->apply_body_settings(*b);
        if (b->kind == BodyKind::Dynamic) b->rigid->activate(true);
    }
}

void PhysicsWorld::set_body_continuous(BodyId id, bool continuous) {
    BodyRec* b = impl_->body(id, "PhysicsWorld::set_body_continuous");
    if (!b || b->continuous == continuous) return;
    b->continuous = continuous;
    if (b->rigid) impl_->apply_body_settings(*b);
}

std::uint8_t PhysicsWorld::body_constraints(BodyId id) const {
    BodyRec* b = impl_->body(id, "PhysicsWorld::body_constraints");
    return b ? b->constraints : 0;
}

void PhysicsWorld::set_body_constraints(BodyId id, std::uint8_t constraints) {
    BodyRec* b = impl_->body(id, "PhysicsWorld::set_body_constraints");
    if (!b || b->constraints == constraints) return;
    b->constraints = constraints;
    if (b->rigid) impl_->apply_body_settings(*b);
}

void PhysicsWorld::wake_body(BodyId id) {
    BodyRec* b = impl_->body(id, "PhysicsWorld::wake_body");
    if (b && b->kind == BodyKind::Dynamic) b->rigid->activate(true);
}

void PhysicsWorld::sleep_body(BodyId id) {
    BodyRec* b = impl_->body(id, "PhysicsWorld::sleep_body");
    if (!b || b->kind != BodyKind::Dynamic) return;
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    b->rigid->setActivationState(ISLAND_SLEEPING);
}

bool PhysicsWorld::body_is_sleeping(BodyId id) const {
    BodyRec* b = impl_->body(id, "PhysicsWorld::body_is_sleeping");
    return b && b->kind == BodyKind::Dynamic && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

// ================================================================ shapes
ShapeId PhysicsWorld::create_shape(BodyId body_id, const ShapeDef& def) {
    PhysicsWorldImpl& w = *impl_;
    BodyRec* b = w.body(body_id, "PhysicsWorld::create_shape");
    if (!b) return {};
    if (def.geometry.type == ShapeType::Mesh && b->moving()) {
        log_error("PhysicsWorld::create_shape: a mesh can only belong to a static body");
        return {};
    }
    if (!geometry_is_valid(def.geometry) || !finite(def.center)) {
        log_error("PhysicsWorld::create_shape: the shape's size or centre is not finite");
        return {};
    }
    auto s = std::make_unique<ShapeRec>();
    s->type = def.geometry.type;
    s->shape = make_bt_shape(*s, def.geometry, "PhysicsWorld::create_shape");
    if (!s->shape) return {};
    s->body = b;
    s->center = def.center;
    s->rotation = def.rotation.normalized();
    s->trigger = def.is_trigger;
    s->enabled = def.enabled;
    s->layer = clamp_layer(def.layer, "PhysicsWorld::create_shape");
    s->material = def.material;
    s->user_data = def.user_data;
    ShapeRec* rec = w.shapes.add(std::move(s));
    b->shapes.push_back(rec);
    if (b->moving() && !rec->trigger)
        w.rebuild_compound(*b);
    else
        w.link_shape(*rec);
    return rec->id();
}

void PhysicsWorld::destroy_shape(ShapeId id) {
    ShapeRec* s = impl_->shape(id, "PhysicsWorld::destroy_shape");
    if (!s) return;
    if (s->character) {
        log_error("PhysicsWorld::destroy_shape: a character's capsule goes with destroy_character");
        return;
    }
    impl_->destroy_shape_record(*s);
}

bool PhysicsWorld::shape_exists(ShapeId id) const { return impl_->shape(id, nullptr) != nullptr; }

BodyId PhysicsWorld::shape_body(ShapeId id) const {
    ShapeRec* s = impl_->shape(id, "PhysicsWorld::shape_body");
    return s && s->body ? s->body->id() : BodyId{};
}

CharacterId PhysicsWorld::shape_character(ShapeId id) const {
    ShapeRec* s = impl_->shape(id, "PhysicsWorld::shape_character");
    return s && s->character ? s->character->id() : CharacterId{};
}

std::uint64_t PhysicsWorld::shape_user_data(ShapeId id) const {
    ShapeRec* s = impl_->shape(id, "PhysicsWorld::shape_user_data");
    return s ? s->user_data : 0;
}

bool PhysicsWorld::shape_is_trigger(ShapeId id) const {
    ShapeRec* s = impl_->shape(id, "PhysicsWorld::shape_is_trigger");
    return s && s->trigger;
}

int PhysicsWorld::shape_layer(ShapeId id) const {
    ShapeRec* s = impl_->shape(id, "PhysicsWorld::shape_layer");
    return s ? s->layer : 0;
}

namespace {
// Takes a body's shape out of Bullet, lets `change` edit it, and puts it back
// wherever it now belongs (its own object or its body's compound).
template <class Change>
void relink(PhysicsWorldImpl& w, ShapeRec& s, Change change) {
    BodyRec& b = *s.body;
    bool was_child = s.child_index >= 0;
    if (s.object) w.unlink_shape(s);
    change();
    bool is_child = b.moving() && !s.trigger && s.enabled;
    if (was_child || is_child) w.rebuild_compound(b);
    if (!is_child) w.link_shape(s);
}
}  // namespace

void PhysicsWorld::set_shape_enabled(ShapeId id, bool enabled) {
    PhysicsWorldImpl& w = *impl_;
    ShapeRec* s = w.shape(id, "PhysicsWorld::set_shape_enabled");
    if (!s || s->enabled == enabled) return;
    if (s->character) {
        set_character_enabled(s->character->id(), enabled);
        return;
    }
    if (!enabled) w.end_pairs_of(*s);
    relink(w, *s, [&] { s->enabled = enabled; });
}

bool PhysicsWorld::shape_enabled(ShapeId id) const {
    ShapeRec* s = impl_->shape(id, "PhysicsWorld::shape_enabled");
    return s && s->enabled;
}

void PhysicsWorld::set_shape_trigger(ShapeId id, bool is_trigger) {
    PhysicsWorldImpl& w = *impl_;
    ShapeRec* s = w.shape(id, "PhysicsWorld::set_shape_trigger");
    if (!s || s->trigger == is_trigger || s->character) return;
    relink(w, *s, [&] { s->trigger = is_trigger; });
}

void PhysicsWorld::set_shape_layer(ShapeId id, int layer) {
    PhysicsWorldImpl& w = *impl_;
    ShapeRec* s = w.shape(id, "PhysicsWorld::set_shape_layer");
    if (!s) return;
    layer = clamp_layer(layer, "PhysicsWorld::set_shape_layer");
    if (s->layer == layer) return;
    if (s->character) {
        set_character_layer(s->character->id(), layer);
        return;
    }
    relink(w, *s, [&] { s->layer = layer; });
}

void PhysicsWorld::set_shape_material(ShapeId id, const PhysicsMaterial& material) {
    ShapeRec* s = impl_->shape(id, "PhysicsWorld::set_shape_material");
    if (s) s->material = material;  // read afresh at every contact point
}

PhysicsMaterial PhysicsWorld::shape_material(ShapeId id) const {
    ShapeRec* s = impl_->shape(id, "PhysicsWorld::shape_material");
    return s ? s->material : PhysicsMaterial{};
}

void PhysicsWorld::set_shape_local_pose(ShapeId id, Vec3 center, Quat rotation) {
    PhysicsWorldImpl& w = *impl_;
    ShapeRec* s = w.shape(id, "PhysicsWorld::set_shape_local_pose");
    if (!s || s->character) return;
    if (!finite(center)) {
        log_error("PhysicsWorld::set_shape_local_pose: the centre is not finite; ignored");
        return;
    }
    rotation = rotation.normalized();
    if (s->center.exactly_equals(center) && s->rotation == rotation) return;
    if (s->object && s->linked && !s->body->moving()) {
        s->center = center;
        s->rotation = rotation;
        btVector3 min, max;
        s->object->getCollisionShape()->getAabb(s->object->getWorldTransform(), min, max);
        w.wake_bodies_touching(min, max);
        w.place_own_object(*s);
        return;
    }
    relink(w, *s, [&] {
        s->center = center;
        s->rotation = rotation;
    });
}

void PhysicsWorld::set_shape_geometry(ShapeId id, const ShapeGeometry& geometry) {
    PhysicsWorldImpl& w = *impl_;
    ShapeRec* s = w.shape(id, "PhysicsWorld::set_shape_geometry");
    if (!s) return;
    if (s->character) {
        log_error("PhysicsWorld::set_shape_geometry: resize a character with set_character_shape");
        return;
    }
    if (geometry.type != s->type || geometry.type == ShapeType::Mesh) {
        log_error("PhysicsWorld::set_shape_geometry: only boxes, spheres and capsules resize, keeping their type");
        return;
    }
    if (!geometry_is_valid(geometry)) {
        log_error("PhysicsWorld::set_shape_geometry: the size is not finite; ignored");
        return;
    }
    // The old Bullet shape may still sit in the body's compound until the
    // relink rebuilds it, so it dies only at the end of this call.
    std::unique_ptr<btCollisionShape> old;
    relink(w, *s, [&] {
        auto fresh = make_bt_shape(*s, geometry, "PhysicsWorld::set_shape_geometry");
        if (!fresh) return;
        old = std::move(s->shape);
        s->shape = std::move(fresh);
        if (s->object) s->object->setCollisionShape(s->shape.get());
    });
}

bool PhysicsWorld::shape_bounds(ShapeId id, Vec3& min, Vec3& max) const {
    PhysicsWorldImpl& w = *impl_;
    ShapeRec* s = w.shape(id, "PhysicsWorld::shape_bounds");
    if (!s || !s->enabled) return false;
    btTransform t;
    if (s->character)
        t = s->object->getWorldTransform();
    else
        t = w.body_transform(*s->body) * s->local_transform();
    btVector3 lo, hi;
    s->shape->getAabb(t, lo, hi);
    min = from_bt(lo);
    max = from_bt(hi);
    return true;
}

}  // namespace afus
