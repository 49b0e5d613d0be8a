// Shapes: their Bullet collision shapes, where they sit (own object or their
// body's compound), and their settings.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/check.h"
#include "platform/physics/physics_world_local.h"

namespace afus {

namespace {

// The lower limit matters for zero input: a box half extent of 0 becomes 0.0001, so no shape
// collapses to a plane or a point.
constexpr float kMinSize = 1e-4f;       // metres; smaller shapes are clamped to this
constexpr float kBoxMargin = 0.04f;     // Bullet's default; thinner boxes get a smaller one

// Builds the Bullet shape for `g` and writes the clamped sizes into `s`, where shape_volume reads
// them later. Negative sizes count by their absolute value. A mesh without one usable triangle
// gives null, so callers must test the result. `what` is the calling function's signature, used
// only to label log lines.
std::unique_ptr<btCollisionShape> make_bt_shape(ShapeRec& s, const ShapeGeometry& g, const char* what) {
    switch (g.type) {
        case ShapeType::Box: {
            Vec3 h{std::max(std::fabs(g.half_extents.x), kMinSize), std::max(std::fabs(g.half_extents.y), kMinSize),
                   std::max(std::fabs(g.half_extents.z), kMinSize)};
            s.half_extents = h;
            auto box = std::make_unique<btBoxShape>(to_bt(h));
            // Bullet rounds boxes by their margin; keep thin plates from turning inside out.
            float thinnest = std::min({h.x, h.y, h.z});
            // A plate with a thinnest half extent of 0.01 gets a margin of 0.005; from 0.08
            // upwards the margin stays at 0.04.
            box->setMargin(std::min(kBoxMargin, 0.5f * thinnest));
            return box;
        }
        case ShapeType::Sphere:
            s.radius = std::max(std::fabs(g.radius), kMinSize);
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeType::Capsule: {
            s.radius = std::max(std::fabs(g.radius), kMinSize);
            // `height` runs from tip to tip, so it can't be less than two radii. With radius 0.75
            // and height 1 it becomes 1.5, which leaves no cylinder and makes a sphere.
            s.height = std::max(std::fabs(g.height), 2.0f * s.radius);
            s.axis = g.axis;
            if (g.axis < 0 || g.axis > 2) {
                log_error(detail::function_label(what) + ": capsule axis " + std::to_string(g.axis) + " is not 0, 1 or 2; using 1");
                s.axis = 1;
            }
            // Bullet wants only the length between the two cap centres: height 2 with radius 0.5
            // passes 1.
            float cylinder = s.height - 2.0f * s.radius;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
            return std::make_unique<btCapsuleShape>(s.radius, cylinder);
        }
        case ShapeType::Mesh: {
            // Indices come in threes, one triangle each, so 7 indices are refused outright instead
            // of dropping the odd one.
            if (g.indices.size() < 3 || g.indices.size() % 3 != 0 || g.vertices.empty()) {
                log_error(detail::function_label(what) + ": a mesh needs vertices and whole triangles (" +
                          std::to_string(g.indices.size()) + " indices given)");
                return nullptr;
            }
            // The arguments ask for 32-bit indices and three-component vertices.
            auto mesh = std::make_unique<btTriangleMesh>(true, false);
            std::size_t kept = 0;
            for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
                std::uint32_t a = g.indices[i], b = g.indices[i + 1], c = g.indices[i + 2];
                // A bad triangle is dropped alone; the rest of the mesh is still built, with one
                // warning at the end.
                if (a >= g.vertices.size() || b >= g.vertices.size() || c >= g.vertices.size()) continue;
                mesh->addTriangle(to_bt(g.vertices[a]), to_bt(g.vertices[b]), to_bt(g.vertices[c]), false);
                ++kept;
            }
            if (kept == 0) {
                log_error(detail::function_label(what) + ": every mesh triangle indexes past the " +
                          std::to_string(g.vertices.size()) + " vertices");
                return nullptr;
            }
            if (kept * 3 != g.indices.size())
                log_warning(detail::function_label(what) + ": skipped mesh triangles with indices past the vertex list");
            // Bullet's mesh shape keeps a plain pointer to the triangle data and doesn't own it.
            // The record therefore takes the data over and must hold it as long as the shape is
            // used; moving the unique_ptr leaves the address unchanged.
            auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
            s.mesh = std::move(mesh);
            return shape;
        }
    }
    return nullptr;
}

// Has to run before make_bt_shape, because its std::max clamps let a NaN through: the comparison
// with kMinSize is false and NaN is kept. All sizes are tested whatever the type, so a sphere with
// a NaN half extent is refused as well.
bool geometry_is_valid(const ShapeGeometry& g) {
    auto finite = [](float v) { return std::isfinite(v); };
    return finite(g.half_extents.x) && finite(g.half_extents.y) && finite(g.half_extents.z) && finite(g.radius) &&
           finite(g.height);
}


}  // namespace

// Works from the clamped sizes in the record, not from the caller's geometry. A box with half
// extents of 1 gives 8; a capsule of radius 0.5 and height 2 gives about 0.785 for the cylinder
// plus 0.524 for the caps. A mesh counts as 0, and create_shape accepts one only on a static body.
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

// Moves a shape's own collision object to body pose times local pose. Shapes without an object are
// left alone, as their place is in the compound.
void PhysicsWorldImpl::place_own_object(ShapeRec& s) {
    if (!s.object) return;
    s.object->setWorldTransform(body_transform(*s.body) * s.local_transform());
    // A sleeping static gets no bounds update from the step, so without this the broadphase would
    // keep finding it at its old place.
    if (s.object->getBroadphaseHandle()) world.updateSingleAabb(s.object.get());
}

// Puts a shape into the world as a collision object of its own: any shape of a static body, or a
// trigger on a moving one. Disabled and already linked shapes return early, so a repeated call
// does no harm.
void PhysicsWorldImpl::link_shape(ShapeRec& s) {
    if (!s.enabled || !s.body || s.linked) return;
    BodyRec& b = *s.body;
    if (b.moving() && !s.trigger) return;  // compound members are linked by rebuild_compound

    // The object outlives unlink_shape and is used again, so everything below is set afresh on
    // each link.
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    // This flag makes Bullet call the global contact-added callback for contacts of this object.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= b.moving() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Overlaps are still found, but they push nothing apart.
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Statics sleep so the world never refreshes their bounds; body triggers
    // follow their body every step and stay awake.
    o.forceActivationState(b.moving() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);

    // Bullet's user pointer refers to this member, so the record must stay at one address while
    // linked. The layer becomes a single bit here, layer 3 giving 8, which is why a layer change
    // needs a new link.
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
    // A static that appears may touch sleeping bodies, which would not notice it by themselves.
    if (!b.moving()) {
        btVector3 min, max;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
        wake_bodies_touching(min, max);
    }
}

// Takes the shape's own object out of the world but keeps object and Bullet shape for the next
// link_shape.
void PhysicsWorldImpl::unlink_shape(ShapeRec& s) {
    if (!s.linked) return;
    if (s.object && s.object->getBroadphaseHandle()) {
        // Bodies resting on the static must wake, or they would go on sleeping in mid-air. The
        // bounds are taken while the object still has its old pose.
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

// The order matters: pairs end while the record is whole, the shape leaves its body's list before
// the compound is rebuilt from it, and the record is freed last.
void PhysicsWorldImpl::destroy_shape_record(ShapeRec& s) {
    end_pairs_of(s);
    BodyRec* b = s.body;
    // Read before unlink_shape, which resets child_index to -1.
    bool was_child = s.child_index >= 0;
    if (s.object) unlink_shape(s);
    if (b) {
        b->shapes.erase(std::remove(b->shapes.begin(), b->shapes.end(), &s), b->shapes.end());
        if (was_child) rebuild_compound(*b);  // before the shape it pointed at goes
    }
    shapes.remove(s.index);
}

// ================================================================ shapes
ShapeId PhysicsWorld::create_shape(BodyId body_id, const ShapeDef& def) {
    PhysicsWorldImpl& w = *impl_;
    BodyRec* b = w.body(body_id, __PRETTY_FUNCTION__);
    if (!b) return {};
    // The checks come before anything is added, so a refused shape leaves the body as it was.
    AFUS_FAIL_SOFT(def.geometry.type != ShapeType::Mesh || !b->moving(), "a mesh can only belong to a static body",
                   ShapeId{});
    AFUS_FAIL_SOFT(geometry_is_valid(def.geometry) && finite(def.center), "the shape's size or centre is not finite",
                   ShapeId{});
    auto s = std::make_unique<ShapeRec>();
    s->type = def.geometry.type;
    s->shape = make_bt_shape(*s, def.geometry, __PRETTY_FUNCTION__);
    // The record is still owned by this function, so returning here frees it.
    if (!s->shape) return {};
    s->body = b;
    s->center = def.center;
    s->rotation = def.rotation.normalized();
    s->trigger = def.is_trigger;
    s->enabled = def.enabled;
    s->layer = clamp_layer(def.layer, __PRETTY_FUNCTION__);
    s->material = def.material;
    s->user_data = def.user_data;
    ShapeRec* rec = w.shapes.add(std::move(s));
    // The pool now owns the record; the body's list holds a plain pointer, which
    // destroy_shape_record takes out again.
    b->shapes.push_back(rec);
    // Solid shapes of a moving body act together through its compound; statics and triggers get
    // their own object.
    if (b->moving() && !rec->trigger)
        w.rebuild_compound(*b);
    else
        w.link_shape(*rec);
    return rec->id();
}

void PhysicsWorld::destroy_shape(ShapeId id) {
    ShapeRec* s = impl_->shape(id, __PRETTY_FUNCTION__);
    if (!s) return;
    AFUS_FAIL_SOFT(!s->character, "a character's capsule goes with destroy_character");
    impl_->destroy_shape_record(*s);
}

bool PhysicsWorld::shape_exists(ShapeId id) const { return impl_->shape(id, nullptr) != nullptr; }

// An empty id doesn't prove the shape is gone, since a live shape may have no body.
BodyId PhysicsWorld::shape_body(ShapeId id) const {
    ShapeRec* s = impl_->shape(id, __PRETTY_FUNCTION__);
    return s && s->body ? s->body->id() : BodyId{};
}

CharacterId PhysicsWorld::shape_character(ShapeId id) const {
    ShapeRec* s = impl_->shape(id, __PRETTY_FUNCTION__);
    return s && s->character ? s->character->id() : CharacterId{};
}

std::uint64_t PhysicsWorld::shape_user_data(ShapeId id) const {
    ShapeRec* s = impl_->shape(id, __PRETTY_FUNCTION__);
    return s ? s->user_data : 0;
}

bool PhysicsWorld::shape_is_trigger(ShapeId id) const {
    ShapeRec* s = impl_->shape(id, __PRETTY_FUNCTION__);
    return s && s->trigger;
}

int PhysicsWorld::shape_layer(ShapeId id) const {
    ShapeRec* s = impl_->shape(id, __PRETTY_FUNCTION__);
    return s ? s->layer : 0;
}

namespace {
// Takes a body's shape out of Bullet, lets `change` edit it, and puts it back
// wherever it now belongs (its own object or its body's compound).
template <class Change>
void relink(PhysicsWorldImpl& w, ShapeRec& s, Change change) {
    BodyRec& b = *s.body;
    // Noted first, because unlink_shape clears child_index.
    bool was_child = s.child_index >= 0;
    if (s.object) w.unlink_shape(s);
    // The edit happens between taking out and putting back, so a static wakes the bodies near its
    // old bounds and then those near its new ones.
    change();
    bool is_child = b.moving() && !s.trigger && s.enabled;
    // The compound is rebuilt on leaving as well as on joining. A solid member that turns into a
    // trigger has was_child true and is_child false: the rebuild drops it, then link_shape gives
    // it its own object.
    if (was_child || is_child) w.rebuild_compound(b);
    if (!is_child) w.link_shape(s);
}
}  // namespace

void PhysicsWorld::set_shape_enabled(ShapeId id, bool enabled) {
    PhysicsWorldImpl& w = *impl_;
    ShapeRec* s = w.shape(id, __PRETTY_FUNCTION__);
    if (!s || s->enabled == enabled) return;
    // A character keeps its own enabled state, so the change goes through it.
    if (s->character) {
        set_character_enabled(s->character->id(), enabled);
        return;
    }
    // Only disabling ends pairs here; the other setters leave them alone, so shapes that still
    // touch carry on.
    if (!enabled) w.end_pairs_of(*s);
    relink(w, *s, [&] { s->enabled = enabled; });
}

bool PhysicsWorld::shape_enabled(ShapeId id) const {
    ShapeRec* s = impl_->shape(id, __PRETTY_FUNCTION__);
    return s && s->enabled;
}

void PhysicsWorld::set_shape_trigger(ShapeId id, bool is_trigger) {
    PhysicsWorldImpl& w = *impl_;
    ShapeRec* s = w.shape(id, __PRETTY_FUNCTION__);
    if (!s || s->trigger == is_trigger || s->character) return;
    relink(w, *s, [&] { s->trigger = is_trigger; });
}

void PhysicsWorld::set_shape_layer(ShapeId id, int layer) {
    PhysicsWorldImpl& w = *impl_;
    ShapeRec* s = w.shape(id, __PRETTY_FUNCTION__);
    if (!s) return;
    // Clamped before the comparison, so a value that clamps to the current layer causes no relink.
    layer = clamp_layer(layer, __PRETTY_FUNCTION__);
    if (s->layer == layer) return;
    if (s->character) {
        set_character_layer(s->character->id(), layer);
        return;
    }
    relink(w, *s, [&] { s->layer = layer; });
}

void PhysicsWorld::set_shape_material(ShapeId id, const PhysicsMaterial& material) {
    ShapeRec* s = impl_->shape(id, __PRETTY_FUNCTION__);
    if (s) s->material = material;  // read afresh at every contact point
}

PhysicsMaterial PhysicsWorld::shape_material(ShapeId id) const {
    ShapeRec* s = impl_->shape(id, __PRETTY_FUNCTION__);
    return s ? s->material : PhysicsMaterial{};
}

void PhysicsWorld::set_shape_local_pose(ShapeId id, Vec3 center, Quat rotation) {
    PhysicsWorldImpl& w = *impl_;
    ShapeRec* s = w.shape(id, __PRETTY_FUNCTION__);
    if (!s || s->character) return;
    AFUS_FAIL_SOFT(finite(center), "the centre is not finite; ignored");
    rotation = rotation.normalized();
    if (s->center.exactly_equals(center) && s->rotation == rotation) return;
    // A linked static is moved in place, without leaving the world.
    if (s->object && s->linked && !s->body->moving()) {
        s->center = center;
        s->rotation = rotation;
        btVector3 min, max;
        // The object's world transform is still the old one, so this wakes the bodies around the
        // place the shape is leaving. place_own_object has to come after it.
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
    ShapeRec* s = w.shape(id, __PRETTY_FUNCTION__);
    if (!s) return;
    AFUS_FAIL_SOFT(!s->character, "resize a character with set_character_shape");
    AFUS_FAIL_SOFT(geometry.type == s->type && geometry.type != ShapeType::Mesh,
                   "only boxes, spheres and capsules resize, keeping their type");
    AFUS_FAIL_SOFT(geometry_is_valid(geometry), "the size is not finite; ignored");
    // The old Bullet shape may still sit in the body's compound until the
    // relink rebuilds it, so it dies only at the end of this call.
    std::unique_ptr<btCollisionShape> old;
    relink(w, *s, [&] {
        auto fresh = make_bt_shape(*s, geometry, __PRETTY_FUNCTION__);
        if (!fresh) return;
        old = std::move(s->shape);
        s->shape = std::move(fresh);
        // link_shape passes over a disabled shape, so its kept object would otherwise go on
        // pointing at the Bullet shape freed below.
        if (s->object) s->object->setCollisionShape(s->shape.get());
    });
}

// Computes the bounds from the current pose. For an unknown or disabled shape it returns false and
// leaves `min` and `max` untouched.
bool PhysicsWorld::shape_bounds(ShapeId id, Vec3& min, Vec3& max) const {
    PhysicsWorldImpl& w = *impl_;
    ShapeRec* s = w.shape(id, __PRETTY_FUNCTION__);
    if (!s || !s->enabled) return false;
    btTransform t;
    // A character's shape takes its pose from its own object, not from a body.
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
