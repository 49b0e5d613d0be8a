// Bodies: their Bullet rigid bodies and compounds, poses, velocities and settings.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/check.h"
#include "platform/physics/physics_world_local.h"

namespace afus {

namespace {

constexpr float kWakeMargin = 0.05f;    // metres around a moved static body whose sleepers wake

// Wakes every simulated body whose bounds meet a box.
struct WakeCallback : btBroadphaseAabbCallback {
    // Objects that are not rigid bodies upcast to null and are skipped. Kinematic bodies need no
    // waking, since apply_body_settings turns their sleeping off.
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        btRigidBody* body = btRigidBody::upcast(object);
        if (body && !body->isStaticOrKinematicObject()) body->activate(true);
        return true;
    }
};

}  // namespace

// Bullet's pose sits at the centre of mass, while callers think in terms of the body's origin, so
// the offset is taken off again in body axes. With com (0, 1, 0), no rotation and Bullet's origin
// at (0, 5, 0), the body is at (0, 4, 0). Without a rigid body the stored pose is the answer.
btTransform PhysicsWorldImpl::body_transform(const BodyRec& b) const {
    if (!b.moving() || !b.rigid) return make_transform(b.position, b.rotation);
    return b.rigid->getWorldTransform() * btTransform(btQuaternion::getIdentity(), to_bt(-b.com));
}

void PhysicsWorldImpl::wake_bodies_touching(const btVector3& min, const btVector3& max) {
    WakeCallback wake;
    btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    broadphase.aabbTest(min - margin, max + margin, wake);
}

// Needs the step length because the conversion depends on it, and notes it in damping_dt; the drag
// setters put -1 there to mark the damping as out of date.
void PhysicsWorldImpl::apply_damping(BodyRec& b, float dt) {
    if (!b.rigid || dt <= 0) return;
    // Mainstream drag scales the velocity by (1 - drag * dt) each step; Bullet
    // scales it by (1 - damping)^dt, so pick the damping that gives the same.
    auto damping_for = [dt](float drag) {
        // With drag 5 and a 0.02 s step, keep is 0.9 and the damping 1 - 0.9^50, about 0.995,
        // which Bullet turns back into 0.9 per step. Drag 60 would give -0.2 and reverse the
        // motion, so the clamp makes it a full stop instead.
        float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
        return keep <= 0.0f ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
    };
    b.rigid->setDamping(damping_for(b.drag), damping_for(b.angular_drag));
    b.damping_dt = dt;
}

// Pushes every setting in the record onto the Bullet body, and is run again whenever one such as
// mass, gravity or constraints changes. The rigid body must exist, and children, com and compound
// must be current, because inertia and the continuous collision sizes are worked out from them.
void PhysicsWorldImpl::apply_body_settings(BodyRec& b) {
    btRigidBody& r = *b.rigid;
    // Both kind bits are cleared first, so a body that changes kind does not keep the old one.
    int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.kind == BodyKind::Kinematic) {
        r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass means infinite mass to Bullet: contacts and forces do not push a kinematic
        // body.
        r.setMassProps(0, btVector3(0, 0, 0));
        r.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        r.setCollisionFlags(flags);
        // Inertia from the children: each child's own, turned into body axes
        // and moved to the centre of mass; the off-diagonal terms are dropped.
        btVector3 inertia(0, 0, 0);
        // The body's mass is shared among the children by volume, as if they were all of one
        // density: with mass 3 and volumes 1 and 2 they get 1 and 2.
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
                    // This is the diagonal of R * I * R^T: each body axis collects the child's own
                    // moments weighted by the squared rotation terms.
                    for (int k = 0; k < 3; ++k) sum += rot[row][k] * rot[row][k] * own[k];
                    inertia[row] += sum;
                }
                // Parallel axis theorem: a child of mass 2 sitting 1 metre along x from the centre
                // of mass adds nothing about x and 2 about both y and z.
                inertia[0] += m * (d.y * d.y + d.z * d.z);
                inertia[1] += m * (d.x * d.x + d.z * d.z);
                inertia[2] += m * (d.x * d.x + d.y * d.y);
            }
        }
        r.setMassProps(b.mass, inertia);
        // A body that was kinematic may sleep again once dynamic. It has to be forced, because
        // Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION.
        if (r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
    }
    // setMassProps changes only the local inertia; this brings the world-space tensor used for
    // torques and contacts in line with it.
    r.updateInertiaTensor();

    int body_flags = r.getFlags();
    // Comes after the mass is set, since setGravity stores a force, acceleration times mass. The
    // disable flag stops Bullet from giving the body world gravity again when it is added to the
    // world.
    if (b.use_gravity && b.kind == BodyKind::Dynamic) {
        r.setFlags(body_flags & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(world.getGravity());
    } else {
        r.setFlags(body_flags | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
    }
    // Bullet multiplies its velocity changes by these factors, so 0 freezes an axis and 1 leaves
    // it free.
    auto free_axis = [&](std::uint8_t bit) { return (b.constraints & bit) ? 0.0f : 1.0f; };
    r.setLinearFactor(btVector3(free_axis(kFreezePositionX), free_axis(kFreezePositionY), free_axis(kFreezePositionZ)));
    r.setAngularFactor(btVector3(free_axis(kFreezeRotationX), free_axis(kFreezeRotationY), free_axis(kFreezeRotationZ)));
    r.setSleepingThresholds(settings.sleep_speed, settings.sleep_speed);
    // Before the first step there is no step length to go by, so 0.02 s is assumed.
    apply_damping(b, last_dt > 0 ? last_dt : 0.02f);

    // Bullet sweeps a sphere for a body that moves further than the threshold in one step. A
    // thinnest side of 0.2 gives a threshold of 0.1 and a sphere of radius 0.08, which still fits
    // inside the shape. A threshold of zero turns the sweep off.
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

// Builds a new compound from the enabled solid shapes and puts the body back into the world with
// it, keeping its pose and velocity. Creates the rigid body on the first call. Needed whenever the
// set of shapes or the kind changes, as mass centre, layers and broadphase proxy all follow from
// them.
void PhysicsWorldImpl::rebuild_compound(BodyRec& b) {
    // Read before com changes below: afterwards body_transform would take the new offset off a
    // pose that was placed with the old one, and the body would jump.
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
        // Triggers stay out of the compound: they must not collide, nor count towards the centre
        // of mass. They live as objects of their own, moved by sync_body_triggers.
        if (!s->enabled || s->trigger) continue;
        float v = shape_volume(*s);
        total_volume += v;
        weighted += s->center * v;
        s->child_index = static_cast<int>(b.children.size());
        s->linked = true;
        b.children.push_back(s);
    }
    // The centre of mass is the volume-weighted mean: volume 1 at x = 0 and volume 3 at x = 4 give
    // x = 3. With no solid volume it is the body's origin.
    b.com = total_volume > 0 ? weighted / total_volume : Vec3{};

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    std::uint32_t layer_bits = 0;
    for (ShapeRec* s : b.children) {
        // Bullet turns a body about its compound's origin, so the children are shifted to put the
        // centre of mass there.
        compound->addChildShape(make_transform(s->center - b.com, s->rotation), s->shape.get());
        layer_bits |= 1u << s->layer;
    }
    // An empty compound has inside-out bounds, which Bullet answers by dropping
    // the body from the simulation; a point keeps a shapeless body falling.
    static btEmptyShape placeholder;
    // One static shape can serve all the compounds, because a compound does not own its children.
    if (b.children.empty()) compound->addChildShape(btTransform::getIdentity(), &placeholder);

    if (!b.rigid) {
        // The inertia here is only a start value; apply_body_settings below sets the real mass and
        // inertia. There is no motion state, so poses are read from and written to the body
        // directly.
        btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, compound.get(), btVector3(1, 1, 1));
        b.rigid = std::make_unique<btRigidBody>(info);
    } else {
        b.rigid->setCollisionShape(compound.get());
    }
    // The old compound is freed by this assignment, so the rigid body must already point at the
    // new one.
    b.compound = std::move(compound);

    b.proxy = Proxy{.kind = ProxyKind::Compound,
                    .body = &b,
                    .shape = nullptr,
                    .layer_bits = layer_bits,
                    .trigger = false,
                    .moving = true,
                    .dynamic = b.kind == BodyKind::Dynamic};
    b.rigid->setUserPointer(&b.proxy);
    // Runs before the body is added, because Bullet looks at the kind and gravity flags while
    // adding it.
    apply_body_settings(b);
    btTransform com_pose = pose * btTransform(btQuaternion::getIdentity(), to_bt(b.com));
    b.rigid->setCenterOfMassTransform(com_pose);
    // Setting the pose of a kinematic body leaves Bullet's previous pose where it was, and a mere
    // shift of the centre of mass would then read as motion. Making the two equal prevents that.
    b.rigid->setInterpolationWorldTransform(com_pose);
    b.rigid->setLinearVelocity(linear);
    b.rigid->setAngularVelocity(angular);
    world.addRigidBody(b.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (b.kind == BodyKind::Dynamic) b.rigid->activate(true);
}

// The compound comes first, since building it settles which shapes are its children; after that
// each shape goes through link_shape.
void PhysicsWorldImpl::link_body(BodyRec& b) {
    if (b.moving()) rebuild_compound(b);
    for (ShapeRec* s : b.shapes) link_shape(*s);
}

// Takes the body and its shapes' own objects out of the Bullet world but keeps the records, so
// link_body can put them back. A body that is not in the world is left as it is.
void PhysicsWorldImpl::unlink_body(BodyRec& b) {
    for (ShapeRec* s : b.shapes) {
        if (s->object) unlink_shape(*s);
    }
    if (b.rigid && b.rigid->isInWorld()) world.removeRigidBody(b.rigid.get());
}

// Triggers are not part of the compound, so nothing in Bullet carries them along; every change of
// the body's pose has to be followed by this.
void PhysicsWorldImpl::sync_body_triggers(BodyRec& b) {
    for (ShapeRec* s : b.shapes) {
        if (s->trigger && s->linked) place_own_object(*s);
    }
}

// ================================================================ bodies
BodyId PhysicsWorld::create_body(const BodyDef& def) {
    PhysicsWorldImpl& w = *impl_;
    auto b = std::make_unique<BodyRec>();
    b->kind = def.kind;
    b->position = def.position;
    b->rotation = def.rotation.normalized();
    // Writing the test as mass > 0 turns a NaN into 1 as well. Static and kinematic bodies get the
    // fallback without a message, yet still need a usable mass: set_body_kinematic may make a
    // kinematic body dynamic later.
    b->mass = def.mass > 0 && std::isfinite(def.mass) ? def.mass : 1.0f;
    if (def.kind == BodyKind::Dynamic && !(def.mass > 0))
        log_error(detail::function_label(__PRETTY_FUNCTION__) + ": mass must be positive, got " + std::to_string(def.mass) + "; using 1");
    b->drag = std::max(0.0f, def.drag);
    b->angular_drag = std::max(0.0f, def.angular_drag);
    b->use_gravity = def.use_gravity;
    b->continuous = def.continuous;
    b->constraints = def.constraints;
    b->user_data = def.user_data;
    // Starting with both poses equal keeps the first interpolated frames from sweeping in from the
    // world origin.
    b->previous_position = b->position;
    b->previous_rotation = b->rotation;
    BodyRec* rec = w.bodies.add(std::move(b));
    if (rec->moving()) {
        // Done after the record is stored, because the rigid body keeps a pointer to the proxy
        // inside it. Velocities follow, since the rebuild gives a new body zero velocity.
        w.rebuild_compound(*rec);
        if (rec->kind == BodyKind::Dynamic) {
            rec->rigid->setLinearVelocity(to_bt(def.linear_velocity));
            rec->rigid->setAngularVelocity(to_bt(def.angular_velocity));
        }
    }
    return rec->id();
}

// Tears down from the outside in: joints that use the body, then pairs its shapes are part of,
// then its objects in the Bullet world, and only then the memory behind them.
void PhysicsWorld::destroy_body(BodyId id) {
    PhysicsWorldImpl& w = *impl_;
    BodyRec* b = w.body(id, __PRETTY_FUNCTION__);
    if (!b) return;
    for (std::uint32_t i = 1; i < w.joints.end_index(); ++i) {
        JointRec* j = w.joints.at(i);
        if (j && j->body == b) destroy_joint({j->index, j->generation});
    }
    for (ShapeRec* s : b->shapes) w.end_pairs_of(*s);
    w.unlink_body(*b);
    // The shapes are moved to a separate list so the body has let go of them before their records
    // are removed.
    std::vector<ShapeRec*> owned = b->shapes;
    b->shapes.clear();
    b->rigid.reset();  // before the compound and the child shapes it points at
    b->compound.reset();
    for (ShapeRec* s : owned) w.shapes.remove(s->index);
    w.bodies.remove(b->index);
}

bool PhysicsWorld::body_exists(BodyId id) const { return impl_->body(id, nullptr) != nullptr; }

BodyKind PhysicsWorld::body_kind(BodyId id) const {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    return b ? b->kind : BodyKind::Static;
}

void PhysicsWorld::set_body_kinematic(BodyId id, bool kinematic) {
    PhysicsWorldImpl& w = *impl_;
    BodyRec* b = w.body(id, __PRETTY_FUNCTION__);
    if (!b) return;
    AFUS_FAIL_SOFT(b->kind != BodyKind::Static, "a static body cannot become kinematic");
    BodyKind kind = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    // Asking for the present kind must cost nothing: going on would replace the proxies, and with
    // them the contacts.
    if (b->kind == kind) return;
    b->kind = kind;
    // The filter decides pairs by the body's kind: give it fresh proxies.
    w.unlink_body(*b);
    w.link_body(*b);
    // Has to follow link_body, whose rebuild carries the old velocity over; otherwise a kinematic
    // body would keep the speed it had while dynamic.
    if (kinematic) {
        b->rigid->setLinearVelocity(btVector3(0, 0, 0));
        b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
}

std::uint64_t PhysicsWorld::body_user_data(BodyId id) const {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    return b ? b->user_data : 0;
}

Vec3 PhysicsWorld::body_position(BodyId id) const {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    return b ? from_bt(impl_->body_transform(*b).getOrigin()) : Vec3{};
}

Quat PhysicsWorld::body_rotation(BodyId id) const {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    return b ? from_bt(impl_->body_transform(*b).getRotation()) : Quat::identity();
}

// Alpha 0 gives the previous pose and 1 the current one: from x = 2 to x = 4, alpha 0.25 gives
// 2.5. A static body returns its current pose, as set_body_pose does not keep a previous one for
// it.
Vec3 PhysicsWorld::body_interpolated_position(BodyId id, float alpha) const {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    if (!b) return {};
    Vec3 now = from_bt(impl_->body_transform(*b).getOrigin());
    return b->moving() ? lerp(b->previous_position, now, alpha) : now;
}

Quat PhysicsWorld::body_interpolated_rotation(BodyId id, float alpha) const {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    if (!b) return Quat::identity();
    Quat now = from_bt(impl_->body_transform(*b).getRotation());
    return b->moving() ? slerp(b->previous_rotation, now, alpha) : now;
}

// A teleport: previous and current pose are both replaced, so neither interpolation nor Bullet
// sees any travel. Use the move_body functions for motion that should be smoothed or carry what
// stands on it.
void PhysicsWorld::set_body_pose(BodyId id, Vec3 position, Quat rotation) {
    PhysicsWorldImpl& w = *impl_;
    BodyRec* b = w.body(id, __PRETTY_FUNCTION__);
    if (!b) return;
    rotation = rotation.normalized();
    if (!b->moving()) {
        b->position = position;
        b->rotation = rotation;
        for (ShapeRec* s : b->shapes) {
            // An unlinked shape has no place in the world, so there is nothing to move and nobody
            // rests on it.
            if (!s->linked) continue;
            btVector3 min, max;
            s->object->getCollisionShape()->getAabb(s->object->getWorldTransform(), min, max);
            w.wake_bodies_touching(min, max);  // whatever rested on the old place
            w.place_own_object(*s);
            s->object->getCollisionShape()->getAabb(s->object->getWorldTransform(), min, max);
            // The bounds are taken again after the move, so that sleepers at the new place react
            // to the shape arriving among them.
            w.wake_bodies_touching(min, max);
        }
        return;
    }
    btTransform t = make_transform(position, rotation) * btTransform(btQuaternion::getIdentity(), to_bt(b->com));
    b->rigid->setCenterOfMassTransform(t);
    b->rigid->setInterpolationWorldTransform(t);  // Bullet's "previous" pose too: a teleport carries nothing
    // Refreshes the broadphase bounds at once, so queries made before the next step find the body
    // at its new place.
    if (b->rigid->isInWorld()) w.world.updateSingleAabb(b->rigid.get());
    if (b->kind == BodyKind::Dynamic) b->rigid->activate(true);
    b->previous_position = position;
    b->previous_rotation = rotation;
    w.sync_body_triggers(*b);
}

namespace {
// Shared by the two move functions; the rotation must be normalised already and the body must have
// a rigid body. previous_position and previous_rotation are left alone, unlike in set_body_pose,
// so the interpolated pose glides to the new one.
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
    BodyRec* b = w.body(id, __PRETTY_FUNCTION__);
    if (!b) return;
    if (!b->moving()) {
        set_body_pose(id, position, b->rotation);
        return;
    }
    // The current rotation comes from Bullet, not from b->rotation, which set_body_pose leaves
    // untouched for a moving body.
    move_body(w, *b, position, from_bt(w.body_transform(*b).getRotation()));
}

void PhysicsWorld::move_body_rotation(BodyId id, Quat rotation) {
    PhysicsWorldImpl& w = *impl_;
    BodyRec* b = w.body(id, __PRETTY_FUNCTION__);
    if (!b) return;
    if (!b->moving()) {
        set_body_pose(id, b->position, rotation);
        return;
    }
    move_body(w, *b, from_bt(w.body_transform(*b).getOrigin()), rotation.normalized());
}

Vec3 PhysicsWorld::body_velocity(BodyId id) const {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    return b && b->rigid ? from_bt(b->rigid->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::set_body_velocity(BodyId id, Vec3 velocity) {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    // Only dynamic bodies take a velocity; for others the call does nothing. Waking is needed
    // because Bullet does not move a sleeping body.
    if (!b || b->kind != BodyKind::Dynamic) return;
    b->rigid->setLinearVelocity(to_bt(velocity));
    b->rigid->activate(true);
}

Vec3 PhysicsWorld::body_angular_velocity(BodyId id) const {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    return b && b->rigid ? from_bt(b->rigid->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::set_body_angular_velocity(BodyId id, Vec3 velocity) {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    if (!b || b->kind != BodyKind::Dynamic) return;
    b->rigid->setAngularVelocity(to_bt(velocity));
    b->rigid->activate(true);
}

float PhysicsWorld::body_mass(BodyId id) const {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::set_body_mass(BodyId id, float mass) {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    if (!b) return;
    AFUS_FAIL_SOFT(mass > 0 && std::isfinite(mass),
                   "mass must be positive, got " + std::to_string(mass) + "; kept " + std::to_string(b->mass));
    b->mass = mass;
    // Mass also feeds the inertia and the stored gravity force, so all the settings are applied
    // again. A static body just remembers the number.
    if (b->rigid) impl_->apply_body_settings(*b);
}

// Only stores the drag. The damping depends on the step length, so it is marked out of date here
// and worked out by apply_damping. Negative drag counts as 0.
void PhysicsWorld::set_body_drag(BodyId id, float drag) {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    if (!b) return;
    b->drag = std::max(0.0f, drag);
    b->damping_dt = -1;
}

void PhysicsWorld::set_body_angular_drag(BodyId id, float angular_drag) {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    if (!b) return;
    b->angular_drag = std::max(0.0f, angular_drag);
    b->damping_dt = -1;
}

bool PhysicsWorld::body_uses_gravity(BodyId id) const {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    return b && b->use_gravity;
}

void PhysicsWorld::set_body_use_gravity(BodyId id, bool use_gravity) {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    if (!b || b->use_gravity == use_gravity) return;
    b->use_gravity = use_gravity;
    if (b->rigid) {
        impl_->apply_body_settings(*b);
        // A body asleep in mid-air would otherwise hang there after gravity is switched on.
        if (b->kind == BodyKind::Dynamic) b->rigid->activate(true);
    }
}

void PhysicsWorld::set_body_continuous(BodyId id, bool continuous) {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    if (!b || b->continuous == continuous) return;
    b->continuous = continuous;
    if (b->rigid) impl_->apply_body_settings(*b);
}

std::uint8_t PhysicsWorld::body_constraints(BodyId id) const {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    return b ? b->constraints : 0;
}

void PhysicsWorld::set_body_constraints(BodyId id, std::uint8_t constraints) {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    if (!b || b->constraints == constraints) return;
    b->constraints = constraints;
    if (b->rigid) impl_->apply_body_settings(*b);
}

void PhysicsWorld::wake_body(BodyId id) {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    if (b && b->kind == BodyKind::Dynamic) b->rigid->activate(true);
}

// The velocities are cleared first, or the body would carry on with its old motion when something
// wakes it.
void PhysicsWorld::sleep_body(BodyId id) {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    if (!b || b->kind != BodyKind::Dynamic) return;
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    b->rigid->setActivationState(ISLAND_SLEEPING);
}

bool PhysicsWorld::body_is_sleeping(BodyId id) const {
    BodyRec* b = impl_->body(id, __PRETTY_FUNCTION__);
    // Bullet's intermediate state, where a body is ready to sleep but its island is not, counts as
    // awake. Static and kinematic bodies report false.
    return b && b->kind == BodyKind::Dynamic && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace afus
