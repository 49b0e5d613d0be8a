// Queries: rays, sphere and capsule casts, box and sphere overlaps.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world_local.h"

namespace afus {

namespace {

// Longest cast we hand to Bullet; "infinite" rays become this long.
constexpr float kMaxCastDistance = 1e5f;

// Filters in two stages. object_passes looks at a whole collision object, whose proxy can carry
// several layer bits, and cheaply drops those with no layer in the mask. shape_passes then judges
// the single shape that was hit, since an object let through for one shape may also hold others
// that the mask excludes.
struct ShapeFilter {
    const PhysicsWorldImpl& world;
    std::uint32_t mask;
    bool triggers;

    bool object_passes(const btCollisionObject* object) const {
        const Proxy* p = PhysicsWorldImpl::proxy_of(object);
        if (!p || (p->layer_bits & mask) == 0) return false;
        return triggers || !p->trigger;
    }
    bool shape_passes(const ShapeRec* s) const {
        // The mask has one bit per layer: a shape on layer 5 needs bit 32 set. A null shape, when
        // a hit cannot be resolved, is refused here as well.
        return s && ((1u << s->layer) & mask) != 0 && (triggers || !s->trigger);
    }
};

// For a hit inside a compound Bullet stores the child's index in the triangle field. Without shape
// info there is no child, and -1 is passed on.
int child_of(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

RaycastHit make_hit(const ShapeRec& s, btVector3 point, btVector3 normal, float distance) {
    RaycastHit hit;
    hit.shape = s.id();
    hit.body = s.body ? s.body->id() : BodyId{};
    hit.character = s.character ? s.character->id() : CharacterId{};
    hit.point = from_bt(point);
    // A zero normal is kept as it is, since normalising it would divide by zero.
    hit.normal = from_bt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.user_data = s.user_data;
    return hit;
}

// A convex shape that holds the start of a cast reports a hit at fraction 0;
// mainstream engines leave such shapes out, and so do we.
bool starts_inside(float fraction) { return fraction <= 0.0f; }

// Keeps the nearest accepted hit. raycast_nearest fills it from two sides: its closed-form tests
// write the fields directly, and Bullet's ray test goes through addSingleResult. Both use
// m_closestHitFraction, so a hit found by one shortens the search for the other.
struct NearestRay : btCollisionWorld::RayResultCallback {
    ShapeFilter filter;
    const ShapeRec* shape = nullptr;
    btVector3 normal{0, 0, 0};

    explicit NearestRay(ShapeFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object_passes(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const ShapeRec* s = PhysicsWorldImpl::resolve(r.m_collisionObject, child_of(r.m_localShapeInfo));
        // Handing back the unchanged fraction makes a refused hit count for nothing: the ray keeps
        // its length and shapes behind it can still be found.
        if (!filter.shape_passes(s) || starts_inside(r.m_hitFraction)) return m_closestHitFraction;
        // No comparison is needed, because Bullet reports a hit here only when it is nearer than
        // the closest fraction so far.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        shape = s;
        // Bullet may give the normal in the object's own frame; the object's rotation then turns
        // it into world space.
        normal = normal_in_world ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Collects hits straight into the caller's vector, held by reference, so that vector must outlive
// the callback.
struct AllRays : btCollisionWorld::RayResultCallback {
    ShapeFilter filter;
    btVector3 from, to;
    float length;
    std::vector<RaycastHit>& hits;

    AllRays(ShapeFilter f, btVector3 a, btVector3 b, float len, std::vector<RaycastHit>& out)
        : filter(f), from(a), to(b), length(len), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object_passes(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const ShapeRec* s = PhysicsWorldImpl::resolve(r.m_collisionObject, child_of(r.m_localShapeInfo));
        if (!filter.shape_passes(s) || starts_inside(r.m_hitFraction)) return m_closestHitFraction;
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        float distance = r.m_hitFraction * length;
        ShapeId id = s->id();
        // One hit per shape: a mesh reports every triangle the ray crosses.
        auto same = std::find_if(hits.begin(), hits.end(), [id](const RaycastHit& h) { return h.shape == id; });
        if (same == hits.end())
            hits.push_back(make_hit(*s, from.lerp(to, r.m_hitFraction), n, distance));
        else if (distance < same->distance)
            *same = make_hit(*s, from.lerp(to, r.m_hitFraction), n, distance);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep going: we want them all
    }
};

// The swept-shape counterpart of NearestRay. It also stores the contact point, because that lies
// on the surface of the moving shape and cannot be worked out from the path of its centre.
struct NearestSweep : btCollisionWorld::ConvexResultCallback {
    ShapeFilter filter;
    const ShapeRec* shape = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};

    explicit NearestSweep(ShapeFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object_passes(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        const ShapeRec* s = PhysicsWorldImpl::resolve(r.m_hitCollisionObject, child_of(r.m_localShapeInfo));
        if (!filter.shape_passes(s) || starts_inside(r.m_hitFraction)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        shape = s;
        normal = normal_in_world ? r.m_hitNormalLocal
                                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;  // Bullet reports the sweep's hit point in world space
        return r.m_hitFraction;
    }
};

// Gathers the shapes that touch a probe object. With a vector it lists them; with a null one it
// only sets any, which is all check_sphere needs.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    ShapeFilter filter;
    const btCollisionObject* self;
    std::vector<ShapeId>* out;  // null: only whether anything overlaps
    bool any = false;

    OverlapCollector(ShapeFilter f, const btCollisionObject* me, std::vector<ShapeId>* shapes)
        : filter(f), self(me), out(shapes) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (out == nullptr && any) return false;  // answered already
        return filter.object_passes(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports pairs that are close but still apart. A distance of 0.01 is a gap
        // and is dropped, while 0 or -0.02 counts as overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may hand over the two objects in either order, so the probe is recognised by its
        // address and the other side, with its own child index, is the one looked up.
        bool self_first = w0->getCollisionObject() == self;
        const btCollisionObjectWrapper* other = self_first ? w1 : w0;
        int index = self_first ? index1 : index0;
        const ShapeRec* s = PhysicsWorldImpl::resolve(other->getCollisionObject(), index);
        if (!filter.shape_passes(s)) return 0;
        any = true;
        // One pair can yield several contact points, so an id already in the list is not added
        // again.
        if (out && std::find(out->begin(), out->end(), s->id()) == out->end()) out->push_back(s->id());
        return 0;
    }
};

// Checks and prepares the arguments of a cast, changing them in place: dir receives the unit
// direction and max_distance is capped. The direction's length does not scale the distance: (0, 0,
// 5) with distance 10 gives dir (0, 0, 1) and still reaches 10.
bool cast_arguments_ok(Vec3 origin, Vec3 direction, float& max_distance, btVector3& dir) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    if (!(max_distance > 0.0f)) return false;  // NaN too
    float len = direction.length();
    // A vector this short has no usable direction. Writing the test as a negation makes NaN fail
    // it too.
    if (!(len > 1e-8f) || !std::isfinite(len)) return false;
    dir = to_bt(direction / len);
    // An infinite distance must become finite, because callers multiply it by dir to get the end
    // point, and infinity times a zero component is NaN.
    max_distance = std::min(max_distance, kMaxCastDistance);
    return true;
}

// Moves a convex shape along dir, a unit vector, without turning it. The reported distance is how
// far the shape travelled before touching: fraction 0.25 of a 20 unit sweep gives 5.
std::optional<RaycastHit> sweep(const PhysicsWorldImpl& w, const btConvexShape& shape, const btTransform& from,
                                btVector3 dir, float distance, const QueryFilter& filter) {
    btTransform to = from;
    to.setOrigin(from.getOrigin() + dir * distance);
    NearestSweep cb(ShapeFilter{w, filter.layer_mask, w.hits_triggers(filter)});
    w.world.convexSweepTest(&shape, from, to, cb);
    if (!cb.shape) return std::nullopt;
    return make_hit(*cb.shape, cb.point, cb.normal, cb.m_closestHitFraction * distance);
}

// Entry distance of a ray into a box, or false when it misses within max_t.
bool ray_enters_box(const btVector3& from, const btVector3& inv_dir, const btVector3& min, const btVector3& max,
                    float max_t, float& t_enter) {
    // Clips the ray against the box one axis at a time, keeping the stretch that lies within all
    // slabs so far. Slabs crossed at 2 to 4, 1 to 3 and 0 to 9 leave 2 to 3, so the ray enters at
    // 2. Starting from 0 means an origin inside the box enters at 0, so its contents are still
    // searched.
    float t0 = 0.0f, t1 = max_t;
    for (int i = 0; i < 3; ++i) {
        float a = (min[i] - from[i]) * inv_dir[i];
        float b = (max[i] - from[i]) * inv_dir[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    t_enter = t0;
    return true;
}

// Closed-form ray entry into a box, sphere or capsule in the shape's own
// frame. Bullet's general convex ray test iterates, costs ten times more, and
// its default variant reports hits beside slender capsules. Boxes are sharp
// here, as in Bullet's ray tests (its contact tests round them by the margin).
// A ray starting inside or on the shape does not enter it.
bool ray_enters_primitive(const ShapeRec& s, const btVector3& o, const btVector3& d, float max_t, float& t,
                          btVector3& n) {
    // Both o and d must be in the shape's frame and d must have unit length, as the sphere
    // formulas leave out the squared length of d. t and n mean something only when the result is
    // true.
    switch (s.type) {
        case ShapeType::Box: {
            const btVector3 h = to_bt(s.half_extents);
            // The interval starts far behind the origin, unlike in ray_enters_box, so an origin
            // inside the box ends with a negative entry and is refused below.
            float t0 = -BT_LARGE_FLOAT, t1 = BT_LARGE_FLOAT;
            int axis = -1;
            float face = 0;
            for (int i = 0; i < 3; ++i) {
                // A ray parallel to a pair of faces would divide by nearly zero. It misses if it
                // runs outside them, and otherwise this axis sets no bound.
                if (std::fabs(d[i]) < 1e-12f) {
                    if (std::fabs(o[i]) > h[i]) return false;
                    continue;
                }
                float a = (-h[i] - o[i]) / d[i], b = (h[i] - o[i]) / d[i];
                // Moving in the positive direction the ray meets the face at -h, whose normal is
                // -1; the swap marks the opposite case. From x = -5 along +x with half extent 1, a
                // is 4 and b is 6, so the entry is 4 with normal -1.
                float side = -1.0f;
                if (a > b) {
                    std::swap(a, b);
                    side = 1.0f;
                }
                if (a > t0) {
                    t0 = a;
                    axis = i;
                    face = side;
                }
                t1 = std::min(t1, b);
                if (t0 > t1) return false;
            }
            // An entry at or before zero means the ray starts in or on the box, or that the box
            // lies behind it.
            if (axis < 0 || t0 <= 0.0f || t0 > max_t) return false;
            t = t0;
            n = btVector3(0, 0, 0);
            n[axis] = face;
            return true;
        }
        case ShapeType::Sphere: {
            // With unit d, the points at distance t on the sphere solve t*t + 2bt + c = 0. From
            // (0, 0, -5) along +z at radius 1, b is -5, c is 24 and disc is 1, so the nearer root
            // is 5 - 1 = 4.
            float b = o.dot(d), c = o.length2() - s.radius * s.radius;
            if (c <= 0.0f) return false;
            float disc = b * b - c;
            if (disc < 0.0f) return false;
            t = -b - std::sqrt(disc);
            // The origin is outside by now, so a negative root means the sphere is behind the ray.
            if (t < 0.0f || t > max_t) return false;
            n = (o + d * t) / s.radius;
            return true;
        }
        case ShapeType::Capsule: {
            const int k = s.axis;
            // The stored height includes the round ends: height 2 and radius 0.5 give a straight
            // half length of 0.5. A height below twice the radius is clamped to 0, which leaves a
            // sphere.
            const float r = s.radius, hh = std::max(0.0f, 0.5f * s.height - r);
            btVector3 on_axis(0, 0, 0);
            // The point of the core segment nearest to the origin; if it is within the radius, the
            // ray starts inside or on the capsule.
            on_axis[k] = std::clamp(o[k], -hh, hh);
            if ((o - on_axis).length2() <= r * r) return false;
            // The capsule is its side wall and its two end balls: the ray
            // enters at the earliest of those entries.
            float best = BT_LARGE_FLOAT;
            // Dropping the part along the capsule's axis reduces the side wall to a circle in a
            // plane. The flattened direction is no longer of unit length, so its squared length a
            // stays in the quadratic.
            btVector3 op = o, dp = d;
            op[k] = 0;
            dp[k] = 0;
            float a = dp.length2();
            // A ray parallel to the axis cannot enter through the side wall and is left to the end
            // balls.
            if (a > 1e-12f) {
                float b = op.dot(dp), c = op.length2() - r * r;
                float disc = b * b - a * c;
                if (disc >= 0.0f) {
                    float tc = (-b - std::sqrt(disc)) / a;
                    // The quadratic describes an endless cylinder, so a hit counts only on the
                    // straight part between the ball centres.
                    if (tc >= 0.0f && std::fabs(o[k] + d[k] * tc) <= hh) {
                        best = tc;
                        n = (op + dp * tc) / r;
                    }
                }
            }
            // Here d is whole again and of unit length, so the plain sphere formula applies about
            // each end. A ball wins only with an earlier entry than the best so far.
            for (float end : {-hh, hh}) {
                btVector3 centre(0, 0, 0);
                centre[k] = end;
                btVector3 oc = o - centre;
                float b = oc.dot(d), c = oc.length2() - r * r;
                float disc = b * b - c;
                if (disc < 0.0f) continue;
                float ts = -b - std::sqrt(disc);
                if (ts >= 0.0f && ts < best) {
                    best = ts;
                    n = (oc + d * ts) / r;
                }
            }
            // When nothing was entered best still holds its huge starting value, so this one test
            // covers a miss as well as a hit too far away.
            if (best > max_t) return false;
            t = best;
            return true;
        }
        case ShapeType::Mesh: return false;
    }
    return false;
}

// Runs the closed-form test on an object's shapes that pass the filter,
// calling hit(shape, distance, world normal) for each entry within max_t.
// Returns false when Bullet must do it instead (meshes).
template <class OnHit>
bool closed_form_ray(const btCollisionObject* object, const ShapeFilter& filter, const btVector3& from,
                     const btVector3& dir, float max_t, OnHit&& hit) {
    const Proxy* p = PhysicsWorldImpl::proxy_of(object);
    // An object without a proxy has no shapes to test. True means handled, so the caller does not
    // pass it to Bullet either.
    if (!p) return true;
    auto test = [&](const ShapeRec* s, const btTransform& t) {
        if (!filter.shape_passes(s)) return;
        float hit_t;
        btVector3 n;
        // The ray is carried into the shape's frame: the origin through the inverse transform, the
        // direction through the rotation alone, whose inverse is its transpose. That keeps
        // lengths, so the distance found is valid in world space and only the normal has to be
        // turned back.
        if (ray_enters_primitive(*s, t.invXform(from), t.getBasis().transpose() * dir, max_t, hit_t, n))
            hit(s, hit_t, t.getBasis() * n);
    };
    if (p->kind == ProxyKind::Compound) {
        const btCompoundShape& compound = *p->body->compound;
        const btTransform& world = object->getWorldTransform();
        // The same index picks the shape record and Bullet's child transform, so both lists must
        // stay in the same order; otherwise shapes would be tested in each other's places.
        for (std::size_t i = 0; i < p->body->children.size(); ++i)
            test(p->body->children[i], world * compound.getChildTransform(static_cast<int>(i)));
        return true;
    }
    if (p->shape->type == ShapeType::Mesh) return false;
    test(p->shape, object->getWorldTransform());
    return true;
}

// Walks both broadphase trees along a ray, nearest box first, skipping boxes
// that start beyond reach() (the best hit so far for a nearest query; Bullet's
// own walk never shortens the ray, so it tests every object along it).
template <class Reach, class Leaf>
void ray_walk(const PhysicsWorldImpl& w, const btVector3& from, const btVector3& dir, float length, Reach&& reach,
              Leaf&& leaf) {
    // The slab test multiplies by these inverses. A zero component gets a huge finite value
    // instead of infinity, because infinity times a zero gap would be NaN and spoil the
    // comparisons.
    btVector3 inv_dir;
    for (int i = 0; i < 3; ++i)
        inv_dir[i] = dir[i] == 0.0f ? (std::signbit(dir[i]) ? -BT_LARGE_FLOAT : BT_LARGE_FLOAT) : 1.0f / dir[i];
    // The stack belongs to the world and is reused between casts. So reach and leaf must not start
    // another ray on the same world, and two threads must not cast in it at once.
    auto& stack = w.ray_stack;
    stack.clear();
    for (const btDbvt& tree : w.broadphase.m_sets) {
        float t;
        if (tree.m_root && ray_enters_box(from, inv_dir, tree.m_root->volume.Mins(), tree.m_root->volume.Maxs(),
                                          length, t))
            stack.push_back({tree.m_root, t});
    }
    while (!stack.empty()) {
        auto [node, t] = stack.back();
        stack.pop_back();
        float best = reach();
        // The distance was noted when the node was pushed, and a nearer hit may have turned up
        // since: a box entered at 7 is dropped once a hit at 5 is known.
        if (t > best) continue;
        if (node->isleaf()) {
            leaf(static_cast<btBroadphaseProxy*>(node->data));
            continue;
        }
        float t0, t1;
        bool hit0 = ray_enters_box(from, inv_dir, node->childs[0]->volume.Mins(), node->childs[0]->volume.Maxs(), best, t0);
        bool hit1 = ray_enters_box(from, inv_dir, node->childs[1]->volume.Mins(), node->childs[1]->volume.Maxs(), best, t1);
        // Farther first, so the nearer child comes off the stack next.
        if (hit0 && hit1) {
            bool zero_first = t0 <= t1;
            stack.push_back({node->childs[zero_first ? 1 : 0], zero_first ? t1 : t0});
            stack.push_back({node->childs[zero_first ? 0 : 1], zero_first ? t0 : t1});
        } else if (hit0) {
            stack.push_back({node->childs[0], t0});
        } else if (hit1) {
            stack.push_back({node->childs[1], t1});
        }
    }
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast_nearest(Vec3 origin, Vec3 direction, float max_distance,
                                                         const QueryFilter& filter) const {
    const PhysicsWorldImpl& w = *impl_;
    btVector3 dir;
    if (!cast_arguments_ok(origin, direction, max_distance, dir)) return std::nullopt;
    // The walk discards objects by their broadphase boxes, so the refresh has to come first; an
    // object whose box lagged behind it could be missed.
    w.refresh_aabbs();
    btVector3 from = to_bt(origin), to = from + dir * max_distance;
    NearestRay cb(ShapeFilter{w, filter.layer_mask, w.hits_triggers(filter)});
    const btTransform from_t(btQuaternion::getIdentity(), from), to_t(btQuaternion::getIdentity(), to);
    ray_walk(
        w, from, dir, max_distance, [&] { return cb.m_closestHitFraction * max_distance; },
        [&](btBroadphaseProxy* proxy) {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!cb.needsCollision(proxy)) return;
            bool done = closed_form_ray(object, cb.filter, from, dir, cb.m_closestHitFraction * max_distance,
                                        [&](const ShapeRec* s, float t, const btVector3& n) {
                                            // The limit passed to closed_form_ray is fixed for the
                                            // whole object, so the children of a compound must be
                                            // compared again here. With children at 8, 6 and 7 the
                                            // first two are taken in turn and the third is
                                            // refused. At equal distance the earlier one stays.
                                            if (t >= cb.m_closestHitFraction * max_distance) return;
                                            cb.m_closestHitFraction = t / max_distance;
                                            cb.m_collisionObject = object;
                                            cb.shape = s;
                                            cb.normal = n;
                                        });
            // Meshes go through Bullet over the full ray, but the fraction already in cb keeps it
            // from reporting anything farther than the best hit.
            if (!done) btCollisionWorld::rayTestSingle(from_t, to_t, object, object->getCollisionShape(),
                                                       object->getWorldTransform(), cb);
        });
    if (!cb.shape) return std::nullopt;
    float fraction = cb.m_closestHitFraction;
    return make_hit(*cb.shape, from.lerp(to, fraction), cb.normal, fraction * max_distance);
}

std::size_t PhysicsWorld::raycast_all(Vec3 origin, Vec3 direction, float max_distance, std::vector<RaycastHit>& hits,
                                      const QueryFilter& filter) const {
    const PhysicsWorldImpl& w = *impl_;
    // Cleared before the arguments are checked, so a refused cast leaves an empty list and not the
    // hits of an earlier one.
    hits.clear();
    btVector3 dir;
    if (!cast_arguments_ok(origin, direction, max_distance, dir)) return 0;
    w.refresh_aabbs();
    btVector3 from = to_bt(origin), to = from + dir * max_distance;
    const btTransform from_t(btQuaternion::getIdentity(), from), to_t(btQuaternion::getIdentity(), to);
    AllRays cb(ShapeFilter{w, filter.layer_mask, w.hits_triggers(filter)}, from, to, max_distance, hits);
    ray_walk(
        w, from, dir, max_distance, [&] { return max_distance; },
        [&](btBroadphaseProxy* proxy) {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!cb.needsCollision(proxy)) return;
            bool done = closed_form_ray(object, cb.filter, from, dir, max_distance,
                                        [&](const ShapeRec* s, float t, const btVector3& n) {
                                            // No search for duplicates is needed on this path:
                                            // each shape is tested once and has one entry point.
                                            // Mesh hits go through AllRays, which merges them.
                                            hits.push_back(make_hit(*s, from + dir * t, n, t));
                                        });
            if (!done) btCollisionWorld::rayTestSingle(from_t, to_t, object, object->getCollisionShape(),
                                                       object->getWorldTransform(), cb);
        });
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Equal distances are ordered by shape index, so the result does not depend on the order
        // in which the trees were walked.
        return a.distance != b.distance ? a.distance < b.distance : a.shape.index < b.shape.index;
    });
    return hits.size();
}

std::optional<RaycastHit> PhysicsWorld::sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance,
                                                     const QueryFilter& filter) const {
    const PhysicsWorldImpl& w = *impl_;
    btVector3 dir;
    // The negated test refuses a radius of zero, below zero or NaN.
    if (!cast_arguments_ok(origin, direction, max_distance, dir) || !(radius > 0.0f)) return std::nullopt;
    w.refresh_aabbs();
    btSphereShape sphere(radius);
    return sweep(w, sphere, btTransform(btQuaternion::getIdentity(), to_bt(origin)), dir, max_distance, filter);
}

std::optional<RaycastHit> PhysicsWorld::capsule_cast(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                                      float max_distance, const QueryFilter& filter) const {
    const PhysicsWorldImpl& w = *impl_;
    btVector3 dir;
    if (!cast_arguments_ok(point1, direction, max_distance, dir) || !(radius > 0.0f)) return std::nullopt;
    w.refresh_aabbs();
    Vec3 axis = point2 - point1;
    float length = axis.length();
    Vec3 middle = (point1 + point2) * 0.5f;
    // Two points this close give no axis to turn towards, and dividing by their distance would
    // fail, so the capsule is swept as a sphere.
    if (length < 1e-6f) {
        btSphereShape sphere(radius);
        return sweep(w, sphere, btTransform(btQuaternion::getIdentity(), to_bt(middle)), dir, max_distance, filter);
    }
    // Bullet's capsule lies along its local y: turn y onto the segment.
    btCapsuleShape capsule(radius, length);
    // Bullet's capsule height is the distance between the ball centres, so the segment length went
    // in unchanged: points 2 apart with radius 0.5 make a capsule 3 long in all.
    Quat turn = Quat::from_to_rotation(Vec3::up(), axis / length);
    return sweep(w, capsule, make_transform(middle, turn), dir, max_distance, filter);
}

std::size_t PhysicsWorld::overlap_box(Vec3 center, Vec3 half_extents, Quat rotation, std::vector<ShapeId>& shapes,
                                      const QueryFilter& filter) const {
    const PhysicsWorldImpl& w = *impl_;
    shapes.clear();
    // Negative half extents count by their size. A box that is flat along an axis is refused by
    // the next test and finds nothing.
    Vec3 h{std::fabs(half_extents.x), std::fabs(half_extents.y), std::fabs(half_extents.z)};
    if (!(std::min({h.x, h.y, h.z}) > 0.0f)) return 0;
    w.refresh_aabbs();
    btBoxShape box(to_bt(h));
    // The margin is kept to at most half the smallest half extent, so a thin box keeps a core
    // inside it: 0.02 gives a margin of 0.01, while larger boxes use 0.04.
    box.setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
    // The probe is not added to the world. It lives on the stack and is used just for this one
    // test, so nothing has to be removed afterwards.
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(make_transform(center, rotation));
    OverlapCollector cb(ShapeFilter{w, filter.layer_mask, w.hits_triggers(filter)}, &probe, &shapes);
    // Bullet does not declare contactTest const, hence the cast in a const query.
    const_cast<btDiscreteDynamicsWorld&>(w.world).contactTest(&probe, cb);
    // Contacts arrive in whatever order Bullet finds them; sorting by index makes the result
    // repeatable.
    std::sort(shapes.begin(), shapes.end(), [](ShapeId a, ShapeId b) { return a.index < b.index; });
    return shapes.size();
}

std::size_t PhysicsWorld::overlap_sphere(Vec3 center, float radius, std::vector<ShapeId>& shapes,
                                         const QueryFilter& filter) const {
    const PhysicsWorldImpl& w = *impl_;
    shapes.clear();
    if (!(radius > 0.0f)) return 0;
    w.refresh_aabbs();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
    OverlapCollector cb(ShapeFilter{w, filter.layer_mask, w.hits_triggers(filter)}, &probe, &shapes);
    const_cast<btDiscreteDynamicsWorld&>(w.world).contactTest(&probe, cb);
    // Sorted by shape index, as in overlap_box, so both queries list their results in the same
    // order.
    std::sort(shapes.begin(), shapes.end(), [](ShapeId a, ShapeId b) { return a.index < b.index; });
    return shapes.size();
}

bool PhysicsWorld::check_sphere(Vec3 center, float radius, const QueryFilter& filter) const {
    const PhysicsWorldImpl& w = *impl_;
    if (!(radius > 0.0f)) return false;
    w.refresh_aabbs();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));
    // The null list puts the collector in yes-or-no mode: after the first overlap it turns down
    // the remaining objects, so this costs less than overlap_sphere.
    OverlapCollector cb(ShapeFilter{w, filter.layer_mask, w.hits_triggers(filter)}, &probe, nullptr);
    const_cast<btDiscreteDynamicsWorld&>(w.world).contactTest(&probe, cb);
    return cb.any;
}

}  // namespace afus
