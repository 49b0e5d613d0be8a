// PhysicsSystem: binding components to the server, syncing transforms, the
// physics phase, event delivery and the game's queries.
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace afus {

namespace {

// A component's handle travels through the server as its shapes' user data.
std::uint64_t pack(Handle h) { return static_cast<std::uint64_t>(h.index) << 32 | h.generation; }
// Reverses pack: index 5 with generation 2 travels as 0x0000000500000002, index in the upper half.
Handle unpack(std::uint64_t u) { return {static_cast<std::uint32_t>(u >> 32), static_cast<std::uint32_t>(u)}; }

// Turns user data back into a component, or null when the handle no longer resolves, so every
// caller has to test it. The cast to T is unchecked: the caller must know which kind of component
// packed the value.
template <class T>
T* component_of(std::uint64_t user_data) {
    void* p = HandleTable::resolve(unpack(user_data));
    return p ? static_cast<T*>(static_cast<Component*>(p)) : nullptr;
}

Collider* collider_of(std::uint64_t user_data) { return component_of<Collider>(user_data); }

// Close enough that a recomputed pose is the same one (float noise from
// matrix products must not rebuild a body every frame).
bool same_pose(Vec3 a, Vec3 b, Quat qa, Quat qb) {
    // The limits are a distance under 1e-6 and a quaternion dot product within 1e-7 of 1 or -1.
    // The inner fabs is there because q and -q are the same rotation.
    return (a - b).length_squared() < 1e-12f && std::fabs(std::fabs(dot(qa, qb)) - 1.0f) < 1e-7f;
}

// The nearest RigidBody on the object or above it that can carry colliders.
RigidBody* body_for(const Object& o) {
    // The walk starts at the object itself. A disabled body is passed over, so its colliders may
    // join an active one higher up.
    for (const Object* x = &o; x; x = x->parent()) {
        RigidBody* rb = x->get_component<RigidBody>();
        if (rb && rb->is_active_and_enabled()) return rb;
    }
    return nullptr;
}

bool alive(const Object& o) { return o.active_in_hierarchy() && !o.is_destroyed(); }

QueryFilter filter_of(LayerMask mask, QueryTriggers triggers) {
    return QueryFilter{.layer_mask = static_cast<std::uint32_t>(mask.bits), .triggers = triggers};
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {}
PhysicsSystem::~PhysicsSystem() = default;

// ================================================================ binding
void PhysicsSystem::collider_enabled(Collider& c) {
    // before_clear raises this flag; whatever is enabled next, or the next step, lowers it again.
    clearing_ = false;
    // Characters are set up by character_enabled, so the general path leaves them out.
    if (c.kind() == ColliderKind::Character) return;
    bind_collider(c);
}

void PhysicsSystem::collider_disabled(Collider& c) {
    if (c.kind() == ColliderKind::Character) return;
    unbind_collider(c);
}

// Unbinding comes first, so that end events queued by the shape's destruction are already pending
// when deliver_removal_events looks for them.
void PhysicsSystem::collider_destroyed(Collider& c) {
    if (c.kind() == ColliderKind::Character) return;
    unbind_collider(c);
    deliver_removal_events(c);
}

// Gives a collider its server shape, either on the nearest active RigidBody or on a static body
// made just for it. A non-null shape_ means it is already bound, so repeated calls do nothing.
void PhysicsSystem::bind_collider(Collider& c) {
    if (!c.shape_.is_null() || !c.is_active_and_enabled()) return;
    Object& o = c.object();
    RigidBody* rb = body_for(o);
    if (rb && rb->body_.is_null()) {
        // The body's own on_enable has not run yet (scene load order): make it
        // now; it binds this collider itself.
        body_enabled(*rb);
        // body_enabled normally binds this collider through rebind_subtree. If it didn't, the
        // search for a body is made again, since the first answer may be out of date.
        if (!c.shape_.is_null()) return;
        rb = body_for(o);
    }
    const Transform& t = c.transform();
    Vec3 scale = t.lossy_scale();
    ShapeGeometry geometry;
    // With no usable geometry the collider stays unbound: shape_ remains null and no static body
    // is made.
    if (!c.geometry(scale, geometry, vertex_scratch_)) return;
    // The server refuses this pairing too, but here the log can name the object.
    if (geometry.type == ShapeType::Mesh && rb) {
        log_error(o.path() + " (MeshCollider): a mesh collider cannot belong to a RigidBody; it makes nothing");
        return;
    }
    ShapeDef def{.geometry = geometry,
                 .is_trigger = c.trigger_,
                 .enabled = true,
                 .layer = o.layer(),
                 .material = c.material_,
                 .user_data = pack(c.handle())};
    // The centre is scaled by component: (1, 0, 0) under a scale of (2, 1, 1) becomes (2, 0, 0).
    Vec3 local_center = afus::scale(c.local_center(), scale);
    if (rb) {
        // Pose relative to the body's object (position and rotation, no scale).
        const Transform& bt = rb->transform();
        Quat inverse = bt.rotation().inverse();
        // With an unrotated body at (10, 0, 0), a collider object at (12, 0, 0) and a local centre
        // of (0, 1, 0), the shape's centre is (2, 1, 0).
        def.center = inverse * (t.position() + t.rotation() * local_center - bt.position());
        def.rotation = (inverse * t.rotation()).normalized();
        c.shape_ = server_.create_shape(rb->body_, def);
        c.body_owner_ = Ref<RigidBody>(rb);
    } else {
        // The static body takes the object's whole pose, so the shape carries only its centre and
        // keeps the default rotation.
        def.center = local_center;
        c.static_body_ = server_.create_body({.kind = BodyKind::Static,
                                              .position = t.position(),
                                              .rotation = t.rotation(),
                                              .user_data = pack(c.handle())});
        c.shape_ = server_.create_shape(c.static_body_, def);
        c.body_owner_.reset();
    }
    // What the server was given is remembered, so that place_collider can tell a real change from
    // none.
    c.applied_scale_ = scale;
    c.applied_center_ = def.center;
    c.applied_rotation_ = def.rotation;
}

// Undoes bind_collider for both kinds of binding. The ids are tested against the server first, as
// they may have outlived what they name, and are then cleared, because bind_collider refuses a
// collider whose shape_ is set.
void PhysicsSystem::unbind_collider(Collider& c) {
    if (!c.shape_.is_null() && server_.shape_exists(c.shape_)) server_.destroy_shape(c.shape_);
    if (!c.static_body_.is_null() && server_.body_exists(c.static_body_)) server_.destroy_body(c.static_body_);
    c.shape_ = {};
    c.static_body_ = {};
    c.body_owner_.reset();
}

// Carries changed settings or a changed scale to the server, in place where the geometry allows
// it.
void PhysicsSystem::collider_changed(Collider& c) {
    if (c.shape_.is_null() || c.kind() == ColliderKind::Character) return;  // a capsule has no trigger or box to change
    // The server no longer has the shape, so there is nothing to edit: forget the id and bind from
    // the start.
    if (!server_.shape_exists(c.shape_)) {
        c.shape_ = {};
        bind_collider(c);
        return;
    }
    ShapeGeometry geometry;
    Vec3 scale = c.transform().lossy_scale();
    if (!c.geometry(scale, geometry, vertex_scratch_) || geometry.type == ShapeType::Mesh) {
        // Meshes are rebuilt; an emptied mesh goes.
        unbind_collider(c);
        bind_collider(c);
        return;
    }
    // Changed in place, so that pairs that still touch carry on.
    if (server_.shape_is_trigger(c.shape_) != c.trigger_) server_.set_shape_trigger(c.shape_, c.trigger_);
    server_.set_shape_geometry(c.shape_, geometry);
    // Must be stored before place_collider runs. That method calls back here when the scale
    // differs from the applied one, and the two would otherwise call each other without end.
    c.applied_scale_ = scale;
    // The centre scales with the object too, so the pose may need an update as well.
    place_collider(c);
}

// Brings a bound shape into line with its object. Owner and scale are checked first, because a
// change in either is handled by rebinding or by collider_changed and makes the later checks here
// pointless.
void PhysicsSystem::place_collider(Collider& c) {
    if (c.shape_.is_null()) return;
    Object& o = c.object();
    RigidBody* rb = body_for(o);
    if (rb != c.body_owner_.get() || !server_.shape_exists(c.shape_)) {
        // Reparented under another body (or out from under one).
        unbind_collider(c);
        bind_collider(c);
        return;
    }
    const Transform& t = c.transform();
    Vec3 scale = t.lossy_scale();
    // A new scale changes the size, not just the pose; collider_changed returns here once the
    // scale is recorded.
    if (!scale.exactly_equals(c.applied_scale_)) {
        collider_changed(c);
        return;
    }
    if (server_.shape_layer(c.shape_) != o.layer()) server_.set_shape_layer(c.shape_, o.layer());
    Vec3 local_center = afus::scale(c.local_center(), scale);
    Vec3 center;
    Quat rotation;
    // The pose is relative to the body, so when both move together it stays the same and the shape
    // isn't touched.
    if (rb) {
        const Transform& bt = rb->transform();
        Quat inverse = bt.rotation().inverse();
        center = inverse * (t.position() + t.rotation() * local_center - bt.position());
        rotation = (inverse * t.rotation()).normalized();
    } else {
        // Without a RigidBody the collider's own static body follows the object, while the shape
        // keeps its place on it.
        server_.set_body_pose(c.static_body_, t.position(), t.rotation());
        center = local_center;
        rotation = Quat::identity();
    }
    // The applied pose changes only when one is sent. Small drifts are thus measured from the last
    // sent pose and add up until they pass the limit.
    if (!same_pose(center, c.applied_center_, rotation, c.applied_rotation_)) {
        server_.set_shape_local_pose(c.shape_, center, rotation);
        c.applied_center_ = center;
        c.applied_rotation_ = rotation;
    }
}

// Binds the colliders below `root` again, so that those that were static or belonged to a body
// higher up find their nearest body anew.
void PhysicsSystem::rebind_subtree(Object& root) {
    std::vector<Collider*> colliders;  // not the scratch: binding may come back here
    root.get_components_in_children(colliders, false);
    for (Collider* c : colliders) {
        // Binding an earlier collider may have had side effects, so each one is checked when its
        // turn comes.
        if (c->kind() == ColliderKind::Character || c->is_destroyed() || !c->is_active_and_enabled()) continue;
        unbind_collider(*c);
        bind_collider(*c);
    }
}

void PhysicsSystem::body_enabled(RigidBody& b) {
    clearing_ = false;
    // bind_collider may have made this body already, before its own on_enable arrives; the second
    // call ends here.
    if (!b.body_.is_null() || !b.is_active_and_enabled()) return;
    const Transform& t = b.transform();
    // The initial velocities include those saved by body_removed, so a body that is disabled and
    // enabled again keeps its motion.
    b.body_ = server_.create_body({.kind = b.kinematic_ ? BodyKind::Kinematic : BodyKind::Dynamic,
                                   .position = t.position(),
                                   .rotation = t.rotation(),
                                   .mass = b.mass_,
                                   .drag = b.drag_,
                                   .angular_drag = b.angular_drag_,
                                   .use_gravity = b.use_gravity_,
                                   .continuous = b.continuous_wanted(),
                                   .constraints = RigidBody::server_constraints(b.constraints_),
                                   .linear_velocity = b.initial_velocity_,
                                   .angular_velocity = b.initial_angular_velocity_,
                                   .user_data = pack(b.handle())});
    // The written pose is the one the server already has; sync_transforms sends only poses that
    // differ from it.
    b.written_position_ = t.position();
    b.written_rotation_ = t.rotation();
    bodies_.push_back(&b);
    // Comes after body_ is set: bind_collider calls body_enabled for a body with a null id, and
    // would come back here.
    rebind_subtree(b.object());
}

// Takes a body off the server and finds a new home for the colliders it carried.
void PhysicsSystem::body_removed(RigidBody& b) {
    if (b.body_.is_null()) return;
    std::erase(bodies_, &b);
    std::vector<Collider*> carried;
    b.object().get_components_in_children(carried, true);
    // Colliders of other bodies further down are left out. The test has to come before the
    // unbinding, which clears body_owner_.
    std::erase_if(carried, [&b](Collider* c) { return c->body_owner_.get() != &b; });
    for (Collider* c : carried) unbind_collider(*c);
    if (server_.body_exists(b.body_)) {
        // Saved while the server body still exists, ready for the next body_enabled.
        b.initial_velocity_ = server_.body_velocity(b.body_);
        b.initial_angular_velocity_ = server_.body_angular_velocity(b.body_);
        server_.destroy_body(b.body_);
    }
    b.body_ = {};
    // When the whole world is being cleared, binding again would only make shapes that are about
    // to go.
    if (clearing_) return;
    // Colliders that stay (the body went alone) become static or join a body above.
    for (Collider* c : carried)
        if (!c->is_destroyed() && !c->object().is_destroyed() && c->is_active_and_enabled()) bind_collider(*c);
}

// ---------------------------------------------------------------- characters
namespace {
// A character's capsule in world units, with the object's scale applied.
struct CapsuleSize {
    float height, radius;
    Vec3 center;  // world offset from the object's position
};

// Height follows the y scale and radius the larger of x and z, all by absolute value. Height 2 and
// radius 0.5 under a scale of (2, 3, 1) give 6 and 1.
CapsuleSize capsule_size(const CharacterCapsule& c) {
    const Transform& t = c.transform();
    Vec3 s = t.lossy_scale();
    return {c.height() * std::fabs(s.y), c.radius() * std::max(std::fabs(s.x), std::fabs(s.z)),
            t.rotation() * scale(c.center(), s)};
}
}  // namespace

// Creates the character the first time and only switches it on after that, since
// character_disabled keeps it on the server.
void PhysicsSystem::character_enabled(CharacterCapsule& c) {
    clearing_ = false;
    if (!c.is_active_and_enabled()) return;
    const Transform& t = c.transform();
    if (c.character_.is_null()) {
        CapsuleSize size = capsule_size(c);
        c.character_ = server_.create_character({.position = t.position(),
                                                 .center = size.center,
                                                 .height = size.height,
                                                 .radius = size.radius,
                                                 .step_offset = c.step_offset_,
                                                 .slope_limit = c.slope_limit_,
                                                 .skin_width = c.skin_width_,
                                                 .layer = c.object().layer(),
                                                 .user_data = pack(c.handle())});
        // The shape belongs to the character; its id is kept here for the material and layer
        // calls, not to be destroyed through unbind_collider.
        c.shape_ = server_.character_shape(c.character_);
        server_.set_shape_material(c.shape_, c.material_);
    } else {
        // The object may have moved while the character was off, so it is placed before it takes
        // part again.
        place_character(c);
        server_.set_character_enabled(c.character_, true);
    }
    c.known_position_ = t.position();
}

void PhysicsSystem::character_disabled(CharacterCapsule& c) {
    if (!c.character_.is_null()) server_.set_character_enabled(c.character_, false);
}

void PhysicsSystem::character_destroyed(CharacterCapsule& c) {
    if (c.character_.is_null()) return;
    // Switched off first, so that events from ending its contacts can be delivered while both the
    // component and the server's character still exist.
    server_.set_character_enabled(c.character_, false);
    deliver_removal_events(c);
    server_.destroy_character(c.character_);
    c.character_ = {};
    c.shape_ = {};
}

void PhysicsSystem::character_shape_changed(CharacterCapsule& c) {
    if (c.character_.is_null()) return;
    CapsuleSize size = capsule_size(c);
    server_.set_character_shape(c.character_, size.height, size.radius, size.center);
}

// Brings size, position and layer into line with the object.
void PhysicsSystem::place_character(CharacterCapsule& c) {
    if (c.character_.is_null()) return;
    character_shape_changed(c);  // rotation or scale may have changed the capsule
    Vec3 p = c.transform().position();
    // known_position_ is the last position both sides agreed on, so an unmoved object doesn't
    // reset the character.
    if (!(p == c.known_position_)) {  // moved by something else: follow it, no collision
        server_.set_character_position(c.character_, p);
        c.known_position_ = p;
    }
    if (server_.shape_layer(c.shape_) != c.object().layer()) server_.set_character_layer(c.character_, c.object().layer());
}

// ---------------------------------------------------------------- joints and 2D boxes
void PhysicsSystem::joint_enabled(ConfigurableJoint& j) {
    clearing_ = false;
    // A joint is listed once, however often it is enabled. The server's joint is made later, by
    // update_joints, so the body needn't exist yet.
    if (std::find(joints_.begin(), joints_.end(), &j) == joints_.end()) joints_.push_back(&j);
}

void PhysicsSystem::joint_removed(ConfigurableJoint& j) {
    std::erase(joints_, &j);
    if (!j.joint_.is_null() && server_.joint_exists(j.joint_)) server_.destroy_joint(j.joint_);
    j.joint_ = {};
}

// Compares what each joint wants with what was built, and rebuilds on a difference. Running it
// before every step means that changed settings and late bodies are picked up without a
// notification.
void PhysicsSystem::update_joints() {
    for (ConfigurableJoint* j : joints_) {
        RigidBody* rb = j->object().get_component<RigidBody>();
        BodyId body = rb ? rb->body_ : BodyId{};
        bool exists = !j->joint_.is_null() && server_.joint_exists(j->joint_);
        // Without a body the joint can't stand; it stays listed and is built once the body is
        // there.
        if (body.is_null()) {
            if (exists) server_.destroy_joint(j->joint_);
            j->joint_ = {};
            continue;
        }
        JointDef want = j->wanted_def(body);
        if (exists && want == j->built_) continue;
        if (exists) server_.destroy_joint(j->joint_);
        // Reached only when a joint is built, so the warning doesn't repeat on every step.
        if (j->connected_body)
            log_warning(j->object().path() + " (ConfigurableJoint): connected_body is not supported; joined to the world");
        j->joint_ = server_.create_joint(want);
        j->built_ = want;
    }
}

void PhysicsSystem::flat_box_enabled(BoxCollider2D& b) {
    clearing_ = false;
    if (!b.box_.is_null() || !b.is_active_and_enabled()) return;
    b.box_ = server_.create_flat_box({.layer = b.object().layer(), .is_trigger = b.trigger_, .user_data = pack(b.handle())});
    // The definition above carries neither size nor position; refresh follows at once to bring the
    // new box up to date.
    b.refresh();
}

void PhysicsSystem::flat_box_removed(BoxCollider2D& b) {
    if (b.box_.is_null()) return;
    server_.destroy_flat_box(b.box_);
    b.box_ = {};
}

// ================================================================ transforms and the step
void PhysicsSystem::sync_transforms() {
    // Sends the game's own moves to the server. It runs before the step and before each query, so
    // a query sees an object where it was just put.
    const std::vector<ObjectRef>& moved = world_.moved_objects();
    if (moved.empty()) return;
    // The size is read on each pass, and entries may have lost their object since they were
    // listed.
    for (std::size_t i = 0; i < moved.size(); ++i) {
        Object* o = moved[i].get();
        if (!o || !alive(*o)) continue;
        const auto& components = o->components();
        for (std::size_t k = 0; k < components.size(); ++k) {
            Component* c = components[k].get();
            if (c->is_destroyed()) continue;
            const TypeInfo& type = c->type();
            if (type.is_a(RigidBody::static_type())) {
                auto& rb = static_cast<RigidBody&>(*c);
                if (rb.body_.is_null()) continue;
                const Transform& t = rb.transform();
                Vec3 p = t.position();
                Quat q = t.rotation();
                // A pose that came from the server, or was already sent, isn't sent again.
                if (p.exactly_equals(rb.written_position_) && q == rb.written_rotation_) continue;
                // A kinematic body is asked to move to the pose, while other bodies have it set
                // directly.
                if (rb.kinematic_) {
                    server_.move_body_position(rb.body_, p);
                    server_.move_body_rotation(rb.body_, q);
                } else {
                    server_.set_body_pose(rb.body_, p, q);
                }
                rb.written_position_ = p;
                rb.written_rotation_ = q;
            } else if (type.is_a(CharacterCapsule::static_type())) {
                // A CharacterCapsule is a Collider as well, so its test has to come before the
                // Collider one.
                place_character(static_cast<CharacterCapsule&>(*c));
            } else if (type.is_a(Collider::static_type())) {
                place_collider(static_cast<Collider&>(*c));
            } else if (type.is_a(BoxCollider2D::static_type())) {
                static_cast<BoxCollider2D&>(*c).refresh();
            }
        }
    }
    // With the list empty, further queries in the same frame return from this method at once.
    world_.clear_moved_objects();
}

// Copies simulated poses to the objects. Kinematic bodies are left out, because their transforms
// are the source and the server follows.
void PhysicsSystem::write_back_bodies() {
    for (RigidBody* rb : bodies_) {
        if (rb->kinematic_ || rb->body_.is_null()) continue;
        Vec3 p = server_.body_position(rb->body_);
        Quat q = server_.body_rotation(rb->body_);
        // A resting body's transform isn't written, so it isn't marked as moved either.
        if (p.exactly_equals(rb->written_position_) && q == rb->written_rotation_) continue;
        rb->transform().set_position_and_rotation(p, q);
        // Recorded as known, so that sync_transforms doesn't send the server's own result back to
        // it.
        rb->written_position_ = p;
        rb->written_rotation_ = q;
    }
}

// The order is fixed: the game's moves and settings go in, the server steps, poses come back, and
// only then do events go out, so handlers see the objects where the step left them.
void PhysicsSystem::physics_step(World& world, float dt) {
    clearing_ = false;
    sync_transforms();
    for (RigidBody* rb : bodies_)  // the two settings scene code may write as plain enum fields
        if (server_.body_exists(rb->body_)) server_.set_body_continuous(rb->body_, rb->continuous_wanted());
    update_joints();
    server_.step(dt);
    write_back_bodies();
    // Our own write-back is not a move to push back; moves made by event
    // handlers from here on are.
    world.clear_moved_objects();
    deliver_events();
}

// While the flag is up, body_removed doesn't bind colliders again and deliver_removal_events drops
// events without calling handlers.
void PhysicsSystem::before_clear(World&) { clearing_ = true; }

// ================================================================ events
namespace {
// Calls the matching handler on each component of the object. The walk is by index with the size
// read on each pass, because a handler may add components, and destroyed ones are skipped because
// an earlier handler may have removed them.
void call_trigger(Object& target, TriggerPhase phase, Collider& other) {
    const auto& components = target.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->is_destroyed()) continue;
        switch (phase) {
            case TriggerPhase::Enter: c->on_trigger_enter(other); break;
            case TriggerPhase::Stay: c->on_trigger_stay(other); break;
            case TriggerPhase::Leave: c->on_trigger_exit(other); break;
        }
    }
}

// The contact counterpart of call_trigger, with the same care about components that come and go
// during the walk.
void call_contact(Object& target, ContactPhase phase, const Collision& collision) {
    const auto& components = target.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->is_destroyed()) continue;
        switch (phase) {
            case ContactPhase::Begin: c->on_collision_enter(collision); break;
            case ContactPhase::Stay: c->on_collision_stay(collision); break;
            case ContactPhase::End: c->on_collision_exit(collision); break;
        }
    }
}
}  // namespace

// Tells the collider's own object and then the object of its body. The comparison of the two keeps
// a collider that sits on the body's object from being called twice.
void PhysicsSystem::deliver_trigger(TriggerPhase phase, Collider& self, Collider& other) {
    Object& own = self.object();
    if (alive(own)) call_trigger(own, phase, other);
    // Looked up after the first round of handlers, which may have changed the body.
    RigidBody* rb = self.attached_rigidbody();
    if (rb && &rb->object() != &own && alive(rb->object())) call_trigger(rb->object(), phase, other);
}

// Follows the same route as deliver_trigger: own object first, then a separate body object.
void PhysicsSystem::deliver_contact(ContactPhase phase, Collider& self, const Collision& collision) {
    Object& own = self.object();
    if (alive(own)) call_contact(own, phase, collision);
    RigidBody* rb = self.attached_rigidbody();
    if (rb && &rb->object() != &own && alive(rb->object())) call_contact(rb->object(), phase, collision);
}

// Hands the step's events to both sides, triggers first and contacts after them.
void PhysicsSystem::deliver_events() {
    // The lists stay put while handlers run: disabling or destroying shapes
    // only queues events for the next step.
    for (const TriggerEvent& e : server_.trigger_events()) {
        Collider* a = collider_of(e.a_user_data);
        Collider* b = collider_of(e.b_user_data);
        // Handles are resolved for each event, so a collider destroyed by an earlier handler drops
        // out here.
        if (!a || !b) continue;
        deliver_trigger(e.phase, *a, *b);
        deliver_trigger(e.phase, *b, *a);
    }
    for (const ContactEvent& e : server_.contact_events()) {
        Collider* a = collider_of(e.a_user_data);
        Collider* b = collider_of(e.b_user_data);
        if (!a || !b) continue;
        std::span<const ContactPoint> points = server_.contact_points(e);
        Collision for_a{.collider = b,
                        .object = &b->object(),
                        .rigidbody = b->attached_rigidbody(),
                        .own_collider = a,
                        .contacts = points,
                        .relative_velocity = e.relative_velocity};
        deliver_contact(e.phase, *a, for_a);
        // The server's points are oriented for a, so b gets a copy with reversed normals: (0, 1,
        // 0) becomes (0, -1, 0), and the relative velocity changes sign too. The buffer is filled
        // again for the next event, so a handler must not keep the contacts span.
        flipped_scratch_.assign(points.begin(), points.end());
        for (ContactPoint& p : flipped_scratch_) p.normal = -p.normal;
        Collision for_b{.collider = a,
                        .object = &a->object(),
                        .rigidbody = a->attached_rigidbody(),
                        .own_collider = b,
                        .contacts = flipped_scratch_,
                        .relative_velocity = -e.relative_velocity};
        deliver_contact(e.phase, *b, for_b);
    }
}

// Delivers the pending events of a collider that is going away, to the other side only, and then
// removes them from the queue.
void PhysicsSystem::deliver_removal_events(Collider& gone) {
    const std::uint64_t user = pack(gone.handle());
    if (!clearing_) {
        // `gone` still exists for the length of its on_destroy: tell the other
        // sides now, since by the next step there is no collider to name.
        // Handlers may queue more events, so walk by index over copies.
        for (std::size_t i = 0; i < server_.pending_trigger_events().size(); ++i) {
            TriggerEvent e = server_.pending_trigger_events()[i];
            // Events between other colliders stay queued for the next step.
            if (e.a_user_data != user && e.b_user_data != user) continue;
            Collider* other = collider_of(e.a_user_data == user ? e.b_user_data : e.a_user_data);
            if (other && other != &gone) deliver_trigger(TriggerPhase::Leave, *other, gone);
        }
        for (std::size_t i = 0; i < server_.pending_contact_events().size(); ++i) {
            ContactEvent e = server_.pending_contact_events()[i];
            if (e.a_user_data != user && e.b_user_data != user) continue;
            // The stored velocity is oriented for a. If `gone` is a, the receiver is b and gets it
            // negated, as in deliver_events. No contact points are passed along.
            bool gone_is_a = e.a_user_data == user;
            Collider* other = collider_of(gone_is_a ? e.b_user_data : e.a_user_data);
            if (!other || other == &gone) continue;
            Collision collision{.collider = &gone,
                                .object = &gone.object(),
                                .rigidbody = gone.attached_rigidbody(),
                                .own_collider = other,
                                .relative_velocity = gone_is_a ? -e.relative_velocity : e.relative_velocity};
            deliver_contact(ContactPhase::End, *other, collision);
        }
    }
    // Done while clearing too; otherwise the next step would bring up events for a handle that no
    // longer resolves.
    server_.drop_pending_events_with_user_data(user);
}

// ================================================================ queries
bool PhysicsSystem::make_hit(const RaycastHit& in, PhysicsHit& out) const {
    // The server knows only user data, so the component is looked up here. If it is gone the
    // result is false and `out` stays as it was.
    Collider* c = collider_of(in.user_data);
    if (!c) return false;
    out = PhysicsHit{.collider = c,
                     .object = &c->object(),
                     .rigidbody = c->attached_rigidbody(),
                     .point = in.point,
                     .normal = in.normal,
                     .distance = in.distance};
    return true;
}

std::optional<PhysicsHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                                                 QueryTriggers triggers) {
    sync_transforms();
    auto hit = server_.raycast_nearest(origin, direction, max_distance, filter_of(mask, triggers));
    PhysicsHit out;
    // A hit without a living collider is reported as no hit.
    if (!hit || !make_hit(*hit, out)) return std::nullopt;
    return out;
}

// Replaces the contents of `hits` and returns their number, which may be lower than the server's
// count because hits without a living collider are left out.
std::size_t PhysicsSystem::raycast_all(Vec3 origin, Vec3 direction, float max_distance, std::vector<PhysicsHit>& hits,
                                       LayerMask mask, QueryTriggers triggers) {
    sync_transforms();
    hits.clear();
    server_.raycast_all(origin, direction, max_distance, hit_scratch_, filter_of(mask, triggers));
    for (const RaycastHit& h : hit_scratch_) {
        PhysicsHit out;
        if (make_hit(h, out)) hits.push_back(out);
    }
    return hits.size();
}

std::optional<PhysicsHit> PhysicsSystem::sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance,
                                                     LayerMask mask, QueryTriggers triggers) {
    sync_transforms();
    auto hit = server_.sphere_cast(origin, radius, direction, max_distance, filter_of(mask, triggers));
    PhysicsHit out;
    // Same rule as in raycast: both a server hit and a living collider are needed.
    if (!hit || !make_hit(*hit, out)) return std::nullopt;
    return out;
}

std::optional<PhysicsHit> PhysicsSystem::capsule_cast(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                                      float max_distance, LayerMask mask, QueryTriggers triggers) {
    sync_transforms();
    auto hit = server_.capsule_cast(point1, point2, radius, direction, max_distance, filter_of(mask, triggers));
    PhysicsHit out;
    if (!hit || !make_hit(*hit, out)) return std::nullopt;
    return out;
}

// The server returns shape ids into a reused buffer; each is then traced to its collider through
// the shape's user data. The old contents of `colliders` are discarded.
std::size_t PhysicsSystem::overlap_box(Vec3 center, Vec3 half_extents, Quat rotation, std::vector<Collider*>& colliders,
                                       LayerMask mask, QueryTriggers triggers) {
    sync_transforms();
    colliders.clear();
    server_.overlap_box(center, half_extents, rotation, shape_scratch_, filter_of(mask, triggers));
    for (ShapeId s : shape_scratch_)
        if (Collider* c = collider_of(server_.shape_user_data(s))) colliders.push_back(c);
    return colliders.size();
}

std::size_t PhysicsSystem::overlap_sphere(Vec3 center, float radius, std::vector<Collider*>& colliders, LayerMask mask,
                                          QueryTriggers triggers) {
    sync_transforms();
    colliders.clear();
    server_.overlap_sphere(center, radius, shape_scratch_, filter_of(mask, triggers));
    // Shapes whose user data no longer resolves are left out, so the count covers only living
    // colliders.
    for (ShapeId s : shape_scratch_)
        if (Collider* c = collider_of(server_.shape_user_data(s))) colliders.push_back(c);
    return colliders.size();
}

// Passes on the server's answer without looking up colliders, which makes it lighter than
// overlap_sphere when only yes or no is needed.
bool PhysicsSystem::check_sphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
    sync_transforms();
    return server_.check_sphere(center, radius, filter_of(mask, triggers));
}

std::optional<PhysicsHit2D> PhysicsSystem::raycast_2d(Vec2 origin, Vec2 direction, float max_distance,
                                                      LayerMask mask) {
    sync_transforms();
    // The 2D call has no trigger argument, so the world's setting decides.
    auto hit = server_.raycast_2d(origin, direction, max_distance, filter_of(mask, QueryTriggers::UseWorldSetting));
    if (!hit) return std::nullopt;
    // Flat boxes carry the handle of a BoxCollider2D, which is why this doesn't go through
    // collider_of.
    BoxCollider2D* box = component_of<BoxCollider2D>(hit->user_data);
    if (!box) return std::nullopt;
    return PhysicsHit2D{.collider = box,
                        .object = &box->object(),
                        .point = hit->point,
                        .normal = hit->normal,
                        .distance = hit->distance};
}

}  // namespace afus

namespace afus {

// Each type is registered by name, so a new physics component needs its own line here.
void register_physics_components() {
    register_component<BoxCollider>();
    register_component<SphereCollider>();
    register_component<CapsuleCollider>();
    register_component<MeshCollider>();
    register_component<CharacterCapsule>();
    register_component<RigidBody>();
    register_component<ConfigurableJoint>();
    register_component<BoxCollider2D>();
    register_component<PhysicsLogger>();
}

}  // namespace afus
