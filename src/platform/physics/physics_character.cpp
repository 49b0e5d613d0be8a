// The character capsule: a kinematic collide-and-slide mover on Bullet's
// convex sweeps.
//
// A move runs in three passes, as mainstream character movers do:
//   up    rise by the upward part of the motion plus the step offset;
//   side  slide along what blocks the horizontal part (walls stop it, walkable
//         slopes are climbed along their plane);
//   down  come back down by the step plus the downward part of the motion, and
//         probe a little further: what lies right below makes it grounded
//         when it is walkable. A capsule that comes down on something that
//         cannot hold it (a slope too steep, or the edge of a drop deeper
//         than the step offset with its middle already past it) slides the
//         rest of the way down along it, so it rolls off ledges instead of
//         hanging on their corners.
// The capsule swept is the real one grown by the skin width, so the mover
// keeps that distance from everything, and every sweep stops kGap short.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/check.h"
#include "platform/physics/physics_world_local.h"

namespace afus {

namespace {

constexpr float kGap = 0.001f;          // metres kept beyond Bullet's own 1 mm sweep tolerance
constexpr float kGroundProbe = 0.02f;   // metres below the move that still count as standing
constexpr float kMinGroundNormalY = 1e-3f;
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kStepTolerance = 0.01f;  // metres a ledge may exceed the step offset by
constexpr float kFlatNormalY = 0.9999f;  // a contact this level is a floor under the middle of the foot

float cylinder_of(float height, float radius) { return std::max(0.0f, height - 2.0f * radius); }

struct SweepResult {
    bool hit = false;
    float fraction = 1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

bool blocks_character(const PhysicsWorldImpl& w, const CharacterRec& c, const ShapeRec* s) {
    return s && s != c.shape && !s->trigger && w.layer_bits_collide(1u << c.shape->layer, 1u << s->layer);
}

bool object_may_block(const PhysicsWorldImpl& w, const CharacterRec& c, const btCollisionObject* object) {
    const Proxy* p = PhysicsWorldImpl::proxy_of(object);
    if (!p || p->trigger || object == c.shape->object.get()) return false;
    return w.layer_bits_collide(1u << c.shape->layer, p->layer_bits);
}

struct MoverSweep : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorldImpl& world;
    const CharacterRec& character;
    btVector3 direction;
    SweepResult result;

    MoverSweep(const PhysicsWorldImpl& w, const CharacterRec& c, btVector3 dir)
        : world(w), character(c), direction(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return object_may_block(world, character, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (!blocks_character(world, character, PhysicsWorldImpl::resolve(r.m_hitCollisionObject, child)))
            return m_closestHitFraction;
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface we graze or leave is not in the way.
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        result = SweepResult{true, r.m_hitFraction, n.normalized(), r.m_hitPointLocal};  // world space
        return r.m_hitFraction;
    }
};

struct MoverRay : btCollisionWorld::RayResultCallback {
    const PhysicsWorldImpl& world;
    const CharacterRec& character;
    btVector3 normal{0, 0, 0};

    MoverRay(const PhysicsWorldImpl& w, const CharacterRec& c) : world(w), character(c) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return object_may_block(world, character, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (!blocks_character(world, character, PhysicsWorldImpl::resolve(r.m_collisionObject, child)))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = (normal_in_world ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal)
                     .normalized();
        return r.m_hitFraction;
    }
};

struct RecoverContacts : btCollisionWorld::ContactResultCallback {
    const PhysicsWorldImpl& world;
    const CharacterRec& character;
    const btCollisionObject* self;
    float deepest = 0;
    btVector3 push{0, 0, 0};

    RecoverContacts(const PhysicsWorldImpl& w, const CharacterRec& c, const btCollisionObject* me)
        : world(w), character(c), self(me) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return object_may_block(world, character, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        bool self_first = w0->getCollisionObject() == self;
        const btCollisionObjectWrapper* other = self_first ? w1 : w0;
        const ShapeRec* s = PhysicsWorldImpl::resolve(other->getCollisionObject(), self_first ? index1 : index0);
        if (!blocks_character(world, character, s)) return 0;
        float depth = -cp.getDistance();
        if (depth <= deepest) return 0;
        deepest = depth;
        // Bullet's normal points from the second object to the first.
        push = (self_first ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * (depth + kGap);
        return 0;
    }
};

}  // namespace

// ================================================================ the mover
namespace {

struct Mover {
    PhysicsWorldImpl& w;
    CharacterRec& c;
    float cos_slope;

    SweepResult sweep(const btVector3& from, const btVector3& to) const {
        btVector3 motion = to - from;
        if (motion.length2() < 1e-12f) return {};
        MoverSweep cb(w, c, motion.normalized());
        w.world.convexSweepTest(&c.sweep_shape, btTransform(btQuaternion::getIdentity(), from),
                                btTransform(btQuaternion::getIdentity(), to), cb);
        if (cb.result.hit && cb.result.fraction <= 0.0f) c.needs_recovery = true;  // started touching
        return cb.result;
    }

    bool walkable(const btVector3& n) const { return n.y() >= cos_slope; }

    // Whether a contact below with normal n holds the capsule at pos: a level
    // floor does; otherwise look straight down from the middle of the foot.
    // Walkable ground there is the slope itself, or the floor below a step's
    // edge (within the step offset), where the mover holds on as on a stair
    // so steps are climbed and walked down as before. Nothing walkable there
    // means a steep slope or the edge of a drop: the capsule slides off.
    bool holds(const btVector3& pos, const btVector3& n) const {
        if (n.y() >= kFlatNormalY) return true;
        const float r = c.sweep_shape.getRadius();
        float reach = r + c.step_offset + kStepTolerance;
        if (walkable(n)) reach = std::max(reach, r / std::max(n.y(), 0.05f) + kStepTolerance);
        const btVector3 from = pos - btVector3(0, c.sweep_shape.getHalfHeight(), 0);
        const btVector3 to = from - btVector3(0, reach, 0);
        MoverRay cb(w, c);
        w.world.rayTest(from, to, cb);
        return cb.hasHit() && walkable(cb.normal);
    }

    struct Pass {
        btVector3 end;
        std::uint8_t flags = 0;
        bool grounded = false;
        btVector3 ground_normal{0, 0, 0};
        bool climbed_steep = false;  // a step landed it where it may not stand
    };

    btVector3 slide(btVector3 pos, const btVector3& motion, std::uint8_t& flags, bool& hit_steep) const {
        btVector3 remaining = motion;
        const btVector3 intended = motion.normalized();
        for (int i = 0; i < kSlideIterations; ++i) {
            float len = remaining.length();
            if (len < 1e-6f) break;
            btVector3 dir = remaining / len;
            SweepResult hit = sweep(pos, pos + remaining);
            if (!hit.hit) {
                pos += remaining;
                break;
            }
            float travelled = std::max(0.0f, hit.fraction * len - kGap);
            pos += dir * travelled;
            btVector3 n = hit.normal;
            if (!walkable(n)) {
                // Too steep to walk up: slide along it as along a wall.
                flags |= kCollidedSides;
                hit_steep = true;
                n.setY(0);
                if (n.length2() < 1e-8f) break;
                n.normalize();
            }
            btVector3 left = dir * (len - travelled);
            remaining = left - n * left.dot(n);
            if (remaining.dot(intended) <= 0) break;  // never slide back against the move
        }
        return pos;
    }

    // Something below was met with `distance` of the downward motion left.
    // Unless it holds the capsule, the rest of the motion follows the contact
    // down (and along whatever it meets next) until something holds it or
    // nothing more is in the way. Any walkable contact on the way grounds it.
    void land(btVector3& pos, float distance, SweepResult hit, Pass& pass) const {
        btVector3 motion(0, -distance, 0);
        for (int i = 0;; ++i) {
            if (hit.normal.y() > kMinGroundNormalY) {
                pass.flags |= kCollidedBelow;
                bool held = holds(pos, hit.normal);
                if (held || walkable(hit.normal)) {
                    pass.grounded = true;
                    pass.ground_normal = hit.normal;
                }
                if (held) return;
            } else {
                pass.flags |= kCollidedSides;
            }
            if (i == kSlideIterations) return;
            motion -= hit.normal * motion.dot(hit.normal);
            if (motion.y() > -1e-6f) return;  // a slide that no longer goes down ends
            float len = motion.length();
            btVector3 dir = motion / len;
            hit = sweep(pos, pos + motion);
            if (!hit.hit) {
                pos += motion;
                return;
            }
            float travelled = std::max(0.0f, hit.fraction * len - kGap);
            pos += dir * travelled;
            motion = dir * (len - travelled);
        }
    }

    Pass run(btVector3 pos, const btVector3& side, float up_move, float down_move, float step) const {
        const btVector3 up(0, 1, 0);
        Pass pass;
        const float foot = pos.y() - c.sweep_shape.getHalfHeight() - c.sweep_shape.getRadius();
        // Up.
        float up_total = up_move + step;
        float up_done = 0;
        if (up_total > 0) {
            SweepResult hit = sweep(pos, pos + up * up_total);
            up_done = hit.hit ? std::max(0.0f, hit.fraction * up_total - kGap) : up_total;
            if (hit.hit && up_move > 0 && up_done < up_move) pass.flags |= kCollidedAbove;
            pos += up * up_done;
        }
        float step_done = std::max(0.0f, up_done - up_move);
        // Side.
        bool hit_steep = false;
        if (side.length2() > 1e-12f) pos = slide(pos, side, pass.flags, hit_steep);
        // Down, with the probe below.
        float down_total = down_move + step_done;
        float probe = down_total + kGroundProbe;
        SweepResult hit = sweep(pos, pos - up * probe);
        if (hit.hit) {
            float distance = hit.fraction * probe;
            float travelled = std::min(down_total, std::max(0.0f, distance - kGap));
            pos -= up * travelled;
            land(pos, down_total - travelled, hit, pass);
            // A step that ends on something steep is undone when it got there
            // by pushing against a steep slope, or when it touches higher than
            // the step allows (the edge of a ledge too tall to step onto).
            if (step_done > 0 && !walkable(hit.normal) &&
                (hit_steep || hit.point.y() > foot + step_done + kStepTolerance))
                pass.climbed_steep = true;
        } else {
            pos -= up * down_total;
        }
        pass.end = pos;
        return pass;
    }
};

}  // namespace

void PhysicsWorldImpl::place_character(CharacterRec& c) {
    btCollisionObject& o = *c.shape->object;
    o.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(c.capsule_center())));
    if (o.getBroadphaseHandle()) world.updateSingleAabb(&o);
}

void PhysicsWorldImpl::rebuild_character_shapes(CharacterRec& c) {
    float cylinder = cylinder_of(c.height, c.radius);
    static_cast<ResizableCapsule*>(c.shape->shape.get())->resize(c.radius, cylinder);
    c.shape->radius = c.radius;
    c.shape->height = std::max(c.height, 2.0f * c.radius);
    c.sweep_shape.resize(c.radius + c.skin_width, cylinder);
    btCollisionObject& o = *c.shape->object;
    if (o.getBroadphaseHandle()) {
        // Bullet keeps contact points cached against the old size; drop them.
        world.getPairCache()->cleanProxyFromPairs(o.getBroadphaseHandle(), &dispatcher);
        world.updateSingleAabb(&o);
    }
    c.needs_recovery = true;
}

std::uint8_t PhysicsWorldImpl::move_character(CharacterRec& c, Vec3 delta) {
    refresh_aabbs();
    Mover mover{*this, c, std::cos(std::clamp(c.slope_limit, 0.0f, 90.0f) * kDegToRad)};
    btVector3 pos = to_bt(c.capsule_center());

    if (c.needs_recovery) {
        // Push out of whatever the capsule was put into (a teleport, a bigger
        // capsule, a static shape moved onto it), deepest contact first.
        for (int i = 0; i < kRecoverIterations; ++i) {
            c.sweep_object.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
            RecoverContacts contacts(*this, c, &c.sweep_object);
            world.contactTest(&c.sweep_object, contacts);
            if (contacts.deepest <= 0) break;
            pos += contacts.push;
        }
        c.needs_recovery = false;
    }

    btVector3 side(delta.x, 0, delta.z);
    float up_move = std::max(delta.y, 0.0f);
    float down_move = std::max(-delta.y, 0.0f);
    bool has_side = side.length2() > 1e-12f;
    // Stepping is for walking: only from the ground, only when going sideways.
    float step = has_side && c.grounded ? std::max(0.0f, c.step_offset) : 0.0f;

    Mover::Pass pass = mover.run(pos, side, up_move, down_move, step);
    if (pass.climbed_steep) pass = mover.run(pos, side, up_move, down_move, 0.0f);

    c.position = from_bt(pass.end) - c.center;
    c.grounded = pass.grounded;
    c.flags = pass.flags;
    c.ground_normal = from_bt(pass.ground_normal);
    place_character(c);
    return pass.flags;
}

// ================================================================ PhysicsWorld: characters
CharacterId PhysicsWorld::create_character(const CharacterDef& def) {
    PhysicsWorldImpl& w = *impl_;
    AFUS_FAIL_SOFT(finite(def.position) && finite(def.center) && std::isfinite(def.height) && std::isfinite(def.radius),
                   "position, centre and size must be finite", CharacterId{});
    auto c = std::make_unique<CharacterRec>();
    c->position = def.position;
    c->center = def.center;
    c->radius = std::max(def.radius, 1e-3f);
    c->height = std::max(def.height, 0.0f);
    c->step_offset = std::max(def.step_offset, 0.0f);
    c->slope_limit = def.slope_limit;
    c->skin_width = std::max(def.skin_width, 0.0f);
    c->enabled = def.enabled;
    c->user_data = def.user_data;
    CharacterRec* rec = w.characters.add(std::move(c));

    auto s = std::make_unique<ShapeRec>();
    s->type = ShapeType::Capsule;
    s->axis = 1;
    s->character = rec;
    s->enabled = rec->enabled;
    s->layer = def.layer >= 0 && def.layer < kPhysicsLayerCount ? def.layer : 0;
    if (s->layer != def.layer) log_error(detail::function_label(__PRETTY_FUNCTION__) + ": layer " + std::to_string(def.layer) +
                                         " is outside 0..31; using 0");
    s->user_data = def.user_data;
    float cylinder = cylinder_of(rec->height, rec->radius);
    s->radius = rec->radius;
    s->height = std::max(rec->height, 2.0f * rec->radius);
    s->shape = std::make_unique<ResizableCapsule>(rec->radius, cylinder);
    s->object = std::make_unique<btCollisionObject>();
    ShapeRec* shape = w.shapes.add(std::move(s));
    rec->shape = shape;
    rec->sweep_shape.resize(rec->radius + rec->skin_width, cylinder);
    rec->sweep_object.setCollisionShape(&rec->sweep_shape);

    shape->proxy = Proxy{.kind = ProxyKind::Character,
                         .body = nullptr,
                         .shape = shape,
                         .layer_bits = 1u << shape->layer,
                         .trigger = false,
                         .moving = true,
                         .dynamic = false};
    btCollisionObject& o = *shape->object;
    o.setCollisionShape(shape->shape.get());
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    o.forceActivationState(DISABLE_DEACTIVATION);
    o.setUserPointer(&shape->proxy);
    w.place_character(*rec);
    if (rec->enabled) {
        w.world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        shape->linked = true;
    }
    return rec->id();
}

void PhysicsWorld::destroy_character(CharacterId id) {
    PhysicsWorldImpl& w = *impl_;
    CharacterRec* c = w.character(id, __PRETTY_FUNCTION__);
    if (!c) return;
    w.end_pairs_of(*c->shape);
    if (c->shape->object->getBroadphaseHandle()) w.world.removeCollisionObject(c->shape->object.get());
    w.shapes.remove(c->shape->index);
    w.characters.remove(c->index);
}

bool PhysicsWorld::character_exists(CharacterId id) const { return impl_->character(id, nullptr) != nullptr; }

std::uint8_t PhysicsWorld::move_character(CharacterId id, Vec3 delta) {
    CharacterRec* c = impl_->character(id, __PRETTY_FUNCTION__);
    if (!c || !c->enabled) return kCollidedNone;
    AFUS_FAIL_SOFT(finite(delta), "the motion is not a finite vector; ignored", kCollidedNone);
    return impl_->move_character(*c, delta);
}

Vec3 PhysicsWorld::character_position(CharacterId id) const {
    CharacterRec* c = impl_->character(id, __PRETTY_FUNCTION__);
    return c ? c->position : Vec3{};
}

void PhysicsWorld::set_character_position(CharacterId id, Vec3 position) {
    CharacterRec* c = impl_->character(id, __PRETTY_FUNCTION__);
    if (!c) return;
    AFUS_FAIL_SOFT(finite(position), "the position is not finite; ignored");
    if (c->position.exactly_equals(position)) return;
    c->position = position;
    c->needs_recovery = true;
    impl_->place_character(*c);
}

bool PhysicsWorld::character_grounded(CharacterId id) const {
    CharacterRec* c = impl_->character(id, __PRETTY_FUNCTION__);
    return c && c->enabled && c->grounded;
}

std::uint8_t PhysicsWorld::character_collision_flags(CharacterId id) const {
    CharacterRec* c = impl_->character(id, __PRETTY_FUNCTION__);
    return c ? c->flags : std::uint8_t{kCollidedNone};
}

Vec3 PhysicsWorld::character_ground_normal(CharacterId id) const {
    CharacterRec* c = impl_->character(id, __PRETTY_FUNCTION__);
    return c ? c->ground_normal : Vec3{};
}

void PhysicsWorld::set_character_shape(CharacterId id, float height, float radius, Vec3 center) {
    CharacterRec* c = impl_->character(id, __PRETTY_FUNCTION__);
    if (!c) return;
    AFUS_FAIL_SOFT(std::isfinite(height) && std::isfinite(radius) && finite(center),
                   "size and centre must be finite; ignored");
    radius = std::max(radius, 1e-3f);
    height = std::max(height, 0.0f);
    bool same_size = c->height == height && c->radius == radius;
    if (same_size && c->center.exactly_equals(center)) return;  // the every-frame case: nothing to do
    // A new centre moves the capsule, not the owner.
    c->center = center;
    if (!same_size) {
        c->height = height;
        c->radius = radius;
        impl_->rebuild_character_shapes(*c);
    } else {
        c->needs_recovery = true;
    }
    impl_->place_character(*c);
}

void PhysicsWorld::set_character_step_offset(CharacterId id, float step_offset) {
    CharacterRec* c = impl_->character(id, __PRETTY_FUNCTION__);
    if (c) c->step_offset = std::max(0.0f, step_offset);
}

float PhysicsWorld::character_step_offset(CharacterId id) const {
    CharacterRec* c = impl_->character(id, __PRETTY_FUNCTION__);
    return c ? c->step_offset : 0.0f;
}

void PhysicsWorld::set_character_slope_limit(CharacterId id, float degrees) {
    CharacterRec* c = impl_->character(id, __PRETTY_FUNCTION__);
    if (c) c->slope_limit = degrees;
}

void PhysicsWorld::set_character_skin_width(CharacterId id, float skin_width) {
    CharacterRec* c = impl_->character(id, __PRETTY_FUNCTION__);
    if (!c || c->skin_width == std::max(0.0f, skin_width)) return;
    c->skin_width = std::max(0.0f, skin_width);
    c->sweep_shape.resize(c->radius + c->skin_width, cylinder_of(c->height, c->radius));
    c->needs_recovery = true;
}

void PhysicsWorld::set_character_layer(CharacterId id, int layer) {
    PhysicsWorldImpl& w = *impl_;
    CharacterRec* c = w.character(id, __PRETTY_FUNCTION__);
    if (!c) return;
    AFUS_FAIL_SOFT(layer >= 0 && layer < kPhysicsLayerCount,
                   "layer " + std::to_string(layer) + " is outside 0..31; ignored");
    if (c->shape->layer == layer) return;
    c->shape->layer = layer;
    c->shape->proxy.layer_bits = 1u << layer;
    btCollisionObject* o = c->shape->object.get();
    if (o->getBroadphaseHandle()) {  // fresh proxy: the filter decides pairs by layer
        w.world.removeCollisionObject(o);
        w.world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

void PhysicsWorld::set_character_enabled(CharacterId id, bool enabled) {
    PhysicsWorldImpl& w = *impl_;
    CharacterRec* c = w.character(id, __PRETTY_FUNCTION__);
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    c->shape->enabled = enabled;
    btCollisionObject* o = c->shape->object.get();
    if (enabled) {
        w.place_character(*c);
        w.world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        c->shape->linked = true;
        c->needs_recovery = true;
    } else {
        w.end_pairs_of(*c->shape);
        if (o->getBroadphaseHandle()) w.world.removeCollisionObject(o);
        c->shape->linked = false;
        c->grounded = false;
        c->flags = kCollidedNone;
    }
}

bool PhysicsWorld::character_enabled(CharacterId id) const {
    CharacterRec* c = impl_->character(id, __PRETTY_FUNCTION__);
    return c && c->enabled;
}

ShapeId PhysicsWorld::character_shape(CharacterId id) const {
    CharacterRec* c = impl_->character(id, __PRETTY_FUNCTION__);
    return c ? c->shape->id() : ShapeId{};
}

std::uint64_t PhysicsWorld::character_user_data(CharacterId id) const {
    CharacterRec* c = impl_->character(id, __PRETTY_FUNCTION__);
    return c ? c->user_data : 0;
}

}  // namespace afus
