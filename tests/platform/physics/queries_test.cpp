// Queries of the physics server: casts, overlaps and the 2D ray.
#include <algorithm>
#include <cmath>
#include <vector>

#include "physics_test_world.h"

namespace afus::test {
namespace {

// Along +x from the origin: a trigger (layer 4) with its near face at x = 2.5,
// a static box (layer 3) at 4.5, and a floating body (layer 5) at 7.5.
struct CastWorld : TestWorld {
    // Ids belonging to this world. They are members so that case tables can refer to the expected
    // shape by member pointer.
    ShapeId trigger, wall, body_shape;
    BodyId body;
    CastWorld() {
        // Boxes are given by half extents, so a centre at 3 with 0.5 puts the near face at 2.5.
        trigger = static_box({3, 0, 0}, {0.5f, 0.5f, 0.5f}, 4, true);
        wall = static_box({5, 0, 0}, {0.5f, 0.5f, 0.5f}, 3);
        // Gravity is off so that the body would keep its place even if a test stepped the world.
        body = world.create_body({.kind = BodyKind::Dynamic, .position = {8, 0, 0}, .use_gravity = false});
        body_shape = world.create_shape(body, {.geometry = ShapeGeometry::box({0.5f, 0.5f, 0.5f}), .layer = 5});
    }
};

enum class Cast { Ray, Sphere, Capsule };
const char* cast_name(Cast c) { return c == Cast::Ray ? "ray" : c == Cast::Sphere ? "sphere" : "capsule"; }

// Sends one of the three kinds of cast from the origin through a common signature, so a single
// table can drive them all.
std::optional<RaycastHit> cast(const PhysicsWorld& w, Cast kind, Vec3 dir, float distance, const QueryFilter& f) {
    // Has to equal the radius used for the expected distances in CastsHitMissMaskAndTriggers.
    constexpr float r = 0.25f;
    switch (kind) {
        case Cast::Ray: return w.raycast_nearest({0, 0, 0}, dir, distance, f);
        case Cast::Sphere: return w.sphere_cast({0, 0, 0}, r, dir, distance, f);
        // The capsule stands upright, so along x it reaches as far ahead as the sphere and shares
        // its expected distance.
        case Cast::Capsule: return w.capsule_cast({0, -0.3f, 0}, {0, 0.3f, 0}, r, dir, distance, f);
    }
    return std::nullopt;
}

// Combines ten cases with three kinds of cast. Besides masks and triggers they cover degenerate
// input: a zero direction or a zero distance gives no hit.
TEST(PhysicsQueries, CastsHitMissMaskAndTriggers) {
    CastWorld w;
    struct Case {
        const char* name;
        Vec3 dir;
        float distance;
        QueryFilter filter;
        ShapeId CastWorld::*expected;  // null member: nothing is hit
        float face_x;
    };
    const std::uint32_t layer3 = 1u << 3, layer4 = 1u << 4, layer5 = 1u << 5;
    // The short length of 2 also lies below 2.25, where the sphere and the capsule would first
    // touch the trigger, so all three miss. The direction of length 4 must still give a distance
    // in metres, 4.5 for the ray, and not a quarter of that.
    const Case cases[] = {
        {"triggers hit by default", {1, 0, 0}, 20, {}, &CastWorld::trigger, 2.5f},
        {"triggers ignored", {1, 0, 0}, 20, {.triggers = QueryTriggers::Ignore}, &CastWorld::wall, 4.5f},
        {"masked to the body's layer", {1, 0, 0}, 20, {.layer_mask = layer5}, &CastWorld::body_shape, 7.5f},
        {"masked to the trigger, triggers ignored", {1, 0, 0}, 20,
         {.layer_mask = layer4, .triggers = QueryTriggers::Ignore}, nullptr, 0},
        {"masked out entirely", {1, 0, 0}, 20, {.layer_mask = ~(layer3 | layer4 | layer5)}, nullptr, 0},
        {"too short", {1, 0, 0}, 2.0f, {}, nullptr, 0},
        {"pointing away", {-1, 0, 0}, 20, {}, nullptr, 0},
        {"zero direction", {0, 0, 0}, 20, {}, nullptr, 0},
        {"zero distance", {1, 0, 0}, 0, {}, nullptr, 0},
        {"unnormalised direction", {4, 0, 0}, 20, {.triggers = QueryTriggers::Ignore}, &CastWorld::wall, 4.5f},
    };
    for (Cast kind : {Cast::Ray, Cast::Sphere, Cast::Capsule}) {
        // A ray has no width, so nothing is taken off its distance.
        const float radius = kind == Cast::Ray ? 0.0f : 0.25f;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(cast_name(kind)) + ": " + c.name);
            auto hit = cast(w.world, kind, c.dir, c.distance, c.filter);
            if (!c.expected) {
                EXPECT_FALSE(hit.has_value());
                // Skips the checks below, which would apply a null member pointer.
                continue;
            }
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->shape, w.*c.expected);
            // The distance is the travel of the shape's centre and so is short by the radius, 4.25
            // for the wall. The hit point lies on the surface and keeps the full 4.5.
            EXPECT_NEAR(hit->distance, c.face_x - radius, 0.01f);
            // The normal faces back towards the start of the cast, hence -1 on x.
            EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
            EXPECT_NEAR(hit->point.x, c.face_x, 0.01f);
            EXPECT_EQ(hit->user_data, w.world.shape_user_data(hit->shape));
        }
    }
}

TEST(PhysicsQueries, WorldTriggerSettingAndOverride) {
    CastWorld w;
    // With an empty filter the world's setting decides and the casts pass through to the wall. A
    // filter that asks for Collide overrides the setting and gets the trigger.
    w.world.set_queries_hit_triggers(false);
    for (Cast kind : {Cast::Ray, Cast::Sphere, Cast::Capsule}) {
        SCOPED_TRACE(cast_name(kind));
        auto by_world = cast(w.world, kind, {1, 0, 0}, 20, {});
        auto forced = cast(w.world, kind, {1, 0, 0}, 20, {.triggers = QueryTriggers::Collide});
        ASSERT_TRUE(by_world && forced);
        EXPECT_EQ(by_world->shape, w.wall);
        EXPECT_EQ(forced->shape, w.trigger);
    }
}

// Two spheres on one body have different layers. A hit must name the child that was struck, and
// the mask must be applied to that child and not to the body as a whole.
TEST(PhysicsQueries, HitsReportTheBodyOfCompoundChildren) {
    TestWorld w;
    BodyId body = w.world.create_body({.kind = BodyKind::Dynamic, .position = {0, 0, 5}, .use_gravity = false});
    ShapeId low = w.world.create_shape(body, {.geometry = ShapeGeometry::sphere(0.5f), .center = {0, -1, 0}, .layer = 1});
    ShapeId high = w.world.create_shape(body, {.geometry = ShapeGeometry::sphere(0.5f), .center = {0, 1, 0}, .layer = 2});
    auto hit_low = w.world.raycast_nearest({0, -1, 0}, {0, 0, 1}, 10);
    auto hit_high = w.world.raycast_nearest({0, 1, 0}, {0, 0, 1}, 10);
    // The mask allows only the lower child's layer, while the ray runs at the height of the upper
    // one, so nothing may be reported.
    auto masked = w.world.raycast_nearest({0, 1, 0}, {0, 0, 1}, 10, {.layer_mask = 1u << 1});
    ASSERT_TRUE(hit_low && hit_high);
    EXPECT_EQ(hit_low->shape, low);
    EXPECT_EQ(hit_high->shape, high);
    EXPECT_EQ(hit_high->body, body);
    EXPECT_NEAR(hit_high->distance, 4.5f, 0.01f);
    EXPECT_FALSE(masked.has_value()) << "the other child's layer must not let the masked one through";
}

// Both casts begin inside the first box and have to pass out of it and report the box ahead.
TEST(PhysicsQueries, ShapesHoldingTheStartAreNotReported) {
    TestWorld w;
    ShapeId around = w.static_box({0, 0, 0}, {1, 1, 1});
    ShapeId ahead = w.static_box({5, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto ray = w.world.raycast_nearest({0, 0, 0}, {1, 0, 0}, 20);
    auto sphere = w.world.sphere_cast({0, 0, 0}, 0.2f, {1, 0, 0}, 20);
    ASSERT_TRUE(ray && sphere);
    EXPECT_EQ(ray->shape, ahead);
    EXPECT_EQ(sphere->shape, ahead);
    EXPECT_NE(ray->shape, around);
}

// Ray tests against boxes, spheres and capsules have closed forms. An
// independent oracle checks them: what a point being inside or on each shape
// means, marched along the ray.
struct Primitive {
    // The geometry with its pose in world space, that is, with the body's and the shape's own
    // placement already combined.
    ShapeGeometry g;
    Vec3 centre;
    Quat rotation;
    // Signed distance from the surface (negative inside).
    float depth(Vec3 p) const {
        // Moves the point into the shape's own frame, where the tests below are aligned with the
        // axes.
        Vec3 q = rotation.inverse() * (p - centre);
        switch (g.type) {
            case ShapeType::Box:
                // The largest of the three face distances is negative only when the point is
                // inside on every axis. Off an edge it is less than the true distance: with half
                // extents of 1, the point (2, 2, 0) gives 1 and not 1.41. The sign and the values
                // near a face are right, which is what the oracle uses.
                return std::max({std::fabs(q.x) - g.half_extents.x, std::fabs(q.y) - g.half_extents.y,
                                 std::fabs(q.z) - g.half_extents.z});
            case ShapeType::Sphere: return q.length() - g.radius;
            case ShapeType::Capsule: {
                // The height includes both round caps, so a height of 2 with a radius of 0.5
                // leaves a segment reaching 0.5 either way. The test's capsules are at least 1
                // high and at most 0.5 in radius, so hh isn't negative and the clamp bounds stay
                // in order.
                float hh = g.height * 0.5f - g.radius;
                Vec3 on_axis{};
                // Finds the nearest point on the capsule's axis segment. The distance to it less
                // the radius covers both the straight part and the caps.
                on_axis[g.axis] = std::clamp(q[g.axis], -hh, hh);
                return (q - on_axis).length() - g.radius;
            }
            // Other shape types count as far away, so the oracle would never see a ray enter one.
            // The test creates only the three types above.
            default: return 1e9f;
        }
    }
};

// Fires random rays at random shapes and compares the answers with the point test in Primitive,
// which shares no ray formula with the queries. Misses are checked as well as hits.
TEST(PhysicsQueries, RaysAgreeWithAGeometricOracle) {
    TestWorld w;
    // A fixed seed makes a failure repeatable. The calls to rnd share it, so adding or reordering
    // one changes the shapes and rays that come after it.
    std::uint32_t seed = 12345;
    auto rnd = [&seed](float lo, float hi) {
        // The product is meant to wrap around, which is well defined for unsigned values. The
        // upper 24 bits are then scaled to a fraction below 1; 24 bits fit a float exactly.
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Primitive> prims;
    std::vector<ShapeId> ids;
    for (int i = 0; i < 24; ++i) {
        Vec3 at{rnd(-6, 6), rnd(-6, 6), rnd(-6, 6)};
        Quat turn = Quat::from_euler(rnd(0, 360), rnd(0, 360), rnd(0, 360));
        // Boxes, spheres and capsules take turns. The capsules also take turns at their axis: i =
        // 2 gives axis 0, i = 5 gives 1 and i = 8 gives 2.
        ShapeGeometry g = i % 3 == 0   ? ShapeGeometry::box({rnd(0.2f, 1), rnd(0.2f, 1), rnd(0.2f, 1)})
                          : i % 3 == 1 ? ShapeGeometry::sphere(rnd(0.2f, 1))
                                       : ShapeGeometry::capsule(rnd(0.2f, 0.5f), rnd(1, 2.5f), (i / 3) % 3);
        Vec3 offset{rnd(-0.5f, 0.5f), 0, 0};
        Quat local = Quat::from_euler(0, 0, rnd(0, 90));
        // Every fourth body is kinematic. Since 4 and 3 share no factor, each shape type gets both
        // kinds: 0 is a box, 4 a sphere and 8 a capsule.
        BodyKind kind = i % 4 == 0 ? BodyKind::Kinematic : BodyKind::Static;  // compound children too
        BodyId b = w.world.create_body({.kind = kind, .position = at, .rotation = turn});
        ids.push_back(w.world.create_shape(b, {.geometry = g, .center = offset, .rotation = local}));
        // The offset is turned by the body before it is added, and the body's rotation is applied
        // on top of the local one. Pushed in step with ids, so an index means the same shape in
        // both lists.
        prims.push_back({g, at + turn * offset, turn * local});
    }
    auto shape_index = [&](ShapeId id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
    // Is any point of the ray up to `until` inside a shape (by more than 2 mm)?
    // Marched only through each shape's bounding ball.
    auto first_inside = [&](Vec3 from, Vec3 d, float until) {
        for (const Primitive& p : prims) {
            // Radius of a ball that holds the whole shape: half the diagonal for a box, and half
            // the height for a capsule, caps included.
            float reach = p.g.type == ShapeType::Box ? p.g.half_extents.length()
                          : p.g.type == ShapeType::Sphere ? p.g.radius
                                                          : p.g.height * 0.5f;
            Vec3 oc = from - p.centre;
            // Solves for where the ray crosses that ball, which needs d to have length 1. With the
            // centre 5 ahead and a reach of 1, b = -5 and c = 24, so disc = 1 and the crossings
            // are at 4 and 6.
            float b = dot(oc, d), c = oc.length_squared() - reach * reach, disc = b * b - c;
            if (disc < 0) continue;
            // Limits the march to the part ahead of the start and before `until`. For a ball
            // behind the start t1 ends up below t0 and the loop doesn't run.
            float t0 = std::max(0.0f, -b - std::sqrt(disc)), t1 = std::min(until, -b + std::sqrt(disc));
            for (float t = t0; t < t1; t += 0.002f)
                if (p.depth(from + d * t) < -0.002f) return true;
        }
        return false;
    };
    std::vector<RaycastHit> all;
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        Vec3 from{rnd(-12, 12), rnd(-12, 12), rnd(-12, 12)};
        // Aiming near a shape's centre, with up to 1 m of scatter per axis, gives plenty of hits
        // as well as near misses.
        Vec3 aim = prims[static_cast<std::size_t>(i) % prims.size()].centre + Vec3{rnd(-1, 1), rnd(-1, 1), rnd(-1, 1)};
        Vec3 d = (aim - from).normalized();
        bool starts_inside = false;
        for (const Primitive& p : prims) starts_inside = starts_inside || p.depth(from) <= 0;
        // Queries leave out a shape that holds the start, while the oracle would report it at
        // once, so such rays can't be compared.
        if (starts_inside) continue;
        // 40 m is enough to reach the shapes from any start: the farthest body lies about 31 m
        // away, from a corner at 12 to one at -6 on each axis.
        auto nearest = w.world.raycast_nearest(from, d, 40);
        w.world.raycast_all(from, d, 40, all);
        if (!nearest) {
            EXPECT_TRUE(all.empty());
            EXPECT_FALSE(first_inside(from, d, 40)) << "a shape on the ray was missed";
            continue;
        }
        ++hits;
        const Primitive& p = prims[static_cast<std::size_t>(shape_index(nearest->shape))];
        EXPECT_NEAR(p.depth(nearest->point), 0.0f, 1e-3f) << "the point is on the hit shape";
        EXPECT_NEAR((nearest->point - from).length(), nearest->distance, 1e-3f);
        // One centimetre along the normal has to gain more than half a centimetre of distance from
        // the surface, so a normal that is reversed or leans far over fails.
        EXPECT_GT(p.depth(nearest->point + nearest->normal * 1e-2f), 5e-3f) << "the normal points out";
        EXPECT_LT(p.depth(nearest->point - nearest->normal * 1e-2f), -5e-3f) << "and straight out";
        // Stops 1 cm before the reported hit, so the surface that was hit isn't itself taken for
        // something nearer.
        EXPECT_FALSE(first_inside(from, d, nearest->distance - 0.01f)) << "nothing nearer was skipped";
        ASSERT_FALSE(all.empty());
        // The list must be sorted and its first entry must match the single nearest query.
        EXPECT_EQ(all[0].shape, nearest->shape);
        EXPECT_NEAR(all[0].distance, nearest->distance, 1e-5f);
    }
    // Guards the test itself: if most rays missed, the checks on hit points and normals would
    // hardly run.
    EXPECT_GT(hits, 120);
}

TEST(PhysicsQueries, RaycastAllListsEveryShapeNearestFirst) {
    CastWorld w;
    std::vector<RaycastHit> hits;
    ASSERT_EQ(w.world.raycast_all({0, 0, 0}, {1, 0, 0}, 20, hits), 3u);
    EXPECT_EQ(hits[0].shape, w.trigger);
    EXPECT_EQ(hits[1].shape, w.wall);
    EXPECT_EQ(hits[2].shape, w.body_shape);
    EXPECT_EQ(w.world.raycast_all({0, 0, 0}, {1, 0, 0}, 20, hits, {.triggers = QueryTriggers::Ignore}), 2u);
    // The layer matches the body, but its near face at 7.5 lies beyond the 6 m length. The result
    // is an empty list, not leftovers from the calls before.
    EXPECT_EQ(w.world.raycast_all({0, 0, 0}, {1, 0, 0}, 6, hits, {.layer_mask = 1u << 5}), 0u);
}

TEST(PhysicsQueries, TriangleMeshIsHitOncePerRay) {
    TestWorld w;
    // Two triangles making a 4 x 4 floor at y = 1.
    const Vec3 vertices[] = {{-2, 1, -2}, {2, 1, -2}, {2, 1, 2}, {-2, 1, 2}};
    // The triangles share the diagonal from vertex 0 to vertex 2, which runs along x = z.
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    BodyId ground = w.world.create_body({});
    ShapeId mesh = w.world.create_shape(ground, {.geometry = ShapeGeometry::mesh(vertices, indices)});
    ASSERT_FALSE(mesh.is_null());
    auto hit = w.world.raycast_nearest({0.5f, 5, 0.5f}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->shape, mesh);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    // The sign is dropped, so either side of the triangle may supply the normal.
    EXPECT_NEAR(std::fabs(hit->normal.y), 1.0f, 1e-3f);
    std::vector<RaycastHit> hits;
    // The ray comes down on the shared diagonal and could meet both triangles, yet the mesh counts
    // as one shape and is listed once.
    EXPECT_EQ(w.world.raycast_all({0, 5, 0}, {0, -1, 0}, 10, hits), 1u) << "the ray crosses the shared edge";

    LogCapture log;
    // A mesh is refused on a dynamic body: the returned id is null and one line is logged, with no
    // other failure.
    BodyId mover = w.world.create_body({.kind = BodyKind::Dynamic});
    EXPECT_TRUE(w.world.create_shape(mover, {.geometry = ShapeGeometry::mesh(vertices, indices)}).is_null());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(PhysicsQueries, BoxOverlapAlignedAndRotated) {
    TestWorld w;
    ShapeId target = w.static_box({1, 1, 0}, {0.2f, 0.2f, 0.2f}, 2);
    ShapeId trigger = w.static_box({-3, 0, 0}, {0.5f, 0.5f, 0.5f}, 2, true);
    std::vector<ShapeId> found;
    // Half extents of a thin bar 3.2 m long. Lying along x it stays within 0.05 of y = 0 and
    // passes below the target, which begins at y = 0.8. Turned 45 degrees about z, its end reaches
    // about (1.13, 1.13) and it runs through the target's centre.
    const Vec3 stick{1.6f, 0.05f, 0.05f};
    EXPECT_EQ(w.world.overlap_box({0, 0, 0}, stick, Quat::identity(), found), 0u);
    ASSERT_EQ(w.world.overlap_box({0, 0, 0}, stick, Quat::from_euler(0, 0, 45), found), 1u);
    EXPECT_EQ(found[0], target);
    EXPECT_EQ(w.world.overlap_box({0, 0, 0}, stick, Quat::from_euler(0, 0, 45), found, {.layer_mask = 1u << 3}), 0u);
    ASSERT_EQ(w.world.overlap_box({-3, 0, 0}, {0.1f, 0.1f, 0.1f}, Quat::identity(), found), 1u);
    EXPECT_EQ(found[0], trigger);
    EXPECT_EQ(w.world.overlap_box({-3, 0, 0}, {0.1f, 0.1f, 0.1f}, Quat::identity(), found,
                                  {.triggers = QueryTriggers::Ignore}),
              0u);
}

TEST(PhysicsQueries, SphereOverlapAndCheck) {
    TestWorld w;
    ShapeId a = w.static_box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);
    ShapeId b = w.static_box({1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, 2);
    std::vector<ShapeId> found;
    // The boxes end at x = 0.5 and begin again at x = 1, so each is 0.25 away from the sphere's
    // centre. A radius of 0.4 reaches both and 0.1 reaches neither.
    EXPECT_EQ(w.world.overlap_sphere({0.75f, 0, 0}, 0.4f, found), 2u);
    EXPECT_EQ(w.world.overlap_sphere({0.75f, 0, 0}, 0.1f, found), 0u);
    ASSERT_EQ(w.world.overlap_sphere({0.75f, 0, 0}, 0.4f, found, {.layer_mask = 1u << 2}), 1u);
    EXPECT_EQ(found[0], b);
    // The sphere's lowest point is at 0.7 - 0.3 = 0.4, below the box's top at 0.5. One centred at
    // 0.9 ends at 0.6 and misses.
    EXPECT_TRUE(w.world.check_sphere({0, 0.7f, 0}, 0.3f));
    EXPECT_FALSE(w.world.check_sphere({0, 0.9f, 0}, 0.3f));
    EXPECT_FALSE(w.world.check_sphere({0, 0.7f, 0}, 0.3f, {.layer_mask = 1u << 2}));
    EXPECT_NE(a, b);
}

TEST(PhysicsQueries, SeeMovedStaticsAndSteppedBodiesAtOnce) {
    TestWorld w;
    BodyId wall_body = w.world.create_body({.kind = BodyKind::Static, .position = {5, 0, 0}});
    ShapeId wall = w.world.create_shape(wall_body, {.geometry = ShapeGeometry::box({0.5f, 0.5f, 0.5f})});
    // No step follows, so the two rays below show that the wall has left its old place and can be
    // found at the new one straight away.
    w.world.set_body_pose(wall_body, {-5, 0, 0}, Quat::identity());
    EXPECT_FALSE(w.world.raycast_nearest({0, 0, 0}, {1, 0, 0}, 20).has_value());
    auto hit = w.world.raycast_nearest({0, 0, 0}, {-1, 0, 0}, 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->shape, wall);

    ShapeId ball_shape;
    BodyId ball = w.world.create_body({.kind = BodyKind::Dynamic, .position = {0, 10, 0},
                                       .use_gravity = false, .linear_velocity = {0, 0, 50}});
    ball_shape = w.world.create_shape(ball, {.geometry = ShapeGeometry::sphere(0.5f)});
    w.run(10);  // 10 m along z
    auto seen = w.world.raycast_nearest({0, 10, 20}, {0, 0, -1}, 30);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->shape, ball_shape);
    // The ball moved 50 * 0.02 * 10 = 10 m, and the ray comes from the far side, so it meets the
    // ball at 10 + 0.5. At its old place the ball would still be hit, but at z = 0.5.
    EXPECT_NEAR(seen->point.z, 10.5f, 0.05f);
}

TEST(PhysicsQueries, FastCapsuleSweepCatchesAThinWall) {
    TestWorld w;
    ShapeId thin = w.static_box({5, 1, 0}, {0.01f, 1, 1}, 6);
    // The capsule jumps from x = 0 to x = 10 between two frames; sweeping the
    // way travelled still finds the 2 cm wall it passed.
    const Vec3 last{0, 1, 0}, now{10, 1, 0};
    Vec3 d = now - last;
    const float radius = 0.5f, half = 1.0f - radius;
    // The sweep starts at the last position and goes the whole way travelled. The first touch
    // comes one radius before the wall's face, at 5 - 0.01 - 0.5 = 4.49.
    auto hit = w.world.capsule_cast(last + Vec3::down() * half, last + Vec3::up() * half, radius, d.normalized(),
                                    d.length(), {.layer_mask = 1u << 6});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->shape, thin);
    EXPECT_NEAR(hit->distance, 5 - 0.01f - radius, 0.01f);
    EXPECT_FALSE(w.world.capsule_cast(now + Vec3::down() * half, now + Vec3::up() * half, radius, Vec3::right(), 0.0f,
                                      {.layer_mask = 1u << 6}))
        << "a capsule that did not move finds nothing";
}

TEST(PhysicsQueries, Ray2DAgainstBoxes) {
    PhysicsWorld w;
    // Flat boxes take full sizes, unlike the half extents of the 3D shapes, so the near edge is at
    // 3 - 0.5 = 2.5.
    FlatBoxId near_box = w.create_flat_box({.center = {3, 0}, .size = {1, 1}, .layer = 1, .user_data = 7});
    FlatBoxId tilted = w.create_flat_box({.center = {0, 4}, .size = {2, 2}, .angle = 45, .layer = 2});
    FlatBoxId trigger = w.create_flat_box({.center = {-3, 0}, .size = {1, 1}, .is_trigger = true});

    auto hit = w.raycast_2d({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->box, near_box);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-5f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-5f);
    EXPECT_EQ(hit->user_data, 7u);

    auto up = w.raycast_2d({0, 0}, {0, 1}, 10);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->box, tilted);
    // The 2 m square is turned by 45 degrees, so half its diagonal, the square root of 2, points
    // at the ray's start: 4 - 1.414 = 2.586.
    EXPECT_NEAR(up->distance, 4 - std::sqrt(2.0f), 1e-4f);  // the corner points down

    auto inside = w.raycast_2d({3, 0}, {0, 1}, 10);
    ASSERT_TRUE(inside.has_value());
    // A 2D ray that starts inside a box reports that box at distance zero. The 3D casts leave such
    // a shape out.
    EXPECT_EQ(inside->distance, 0.0f);

    EXPECT_FALSE(w.raycast_2d({0, 0}, {1, 0}, 2));
    // The mask asks for layer 2, which only the tilted box has, and that box isn't on this ray.
    EXPECT_FALSE(w.raycast_2d({0, 0}, {1, 0}, 10, {.layer_mask = 1u << 2}));
    EXPECT_FALSE(w.raycast_2d({0, 0}, {-1, 0}, 10, {.triggers = QueryTriggers::Ignore}));
    auto to_trigger = w.raycast_2d({0, 0}, {-1, 0}, 10);
    ASSERT_TRUE(to_trigger.has_value());
    EXPECT_EQ(to_trigger->box, trigger);
    // The box is only disabled, not destroyed, and the ray that found it at the start of the test
    // now finds nothing, again without a step.
    w.set_flat_box_enabled(near_box, false);
    EXPECT_FALSE(w.raycast_2d({0, 0}, {1, 0}, 10));
}

}  // namespace
}  // namespace afus::test
