// Physics server speed goals, in a level-sized world: 500 static colliders
// (boxes, spheres and capsules on a grid of floor tiles) and 50 dynamic bodies
// resting on them.
//   nearest ray cast      <= 2 us
//   capsule cast          <= 10 us
//   box overlap           (reported)
//   one physics step      <= 0.3 ms
//   two character moves   (reported: the player moves twice a frame)
//   one frame of the physics phase through the components (reported: the
//   step plus pushing moved transforms, writing bodies back, events)
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace {

using namespace afus;

// Drives the physics server directly, with no objects or components. The constructor lays the
// floor, stands the props on it, drops the crates, adds the hero and then steps until the crates
// have had time to settle. The ray, capsule and box benchmarks only query this world, while
// BM_Step and BM_CharacterTwoMoves change it.
struct Level {
    PhysicsWorld world;
    // Ids of the 50 crates, kept so that BM_Step can push one per iteration.
    std::vector<BodyId> bodies;
    CharacterId hero;

    Level() {
        set_log_to_stderr(false);
        // 500 statics: a 20 x 10 floor of tiles plus 300 props standing on them.
        int count = 0;
        for (int ix = 0; ix < 20; ++ix) {
            for (int iz = 0; iz < 10; ++iz, ++count) {
                // Tiles are 4 x 4 with centres 4 apart, so they meet edge to edge. Their top lies
                // at -0.5 + 0.5 = 0, and the floor spans x from -2 to 78 and z from -2 to 38.
                BodyId tile = world.create_body({.position = {ix * 4.0f, -0.5f, iz * 4.0f}});
                (void)world.create_shape(tile, {.geometry = ShapeGeometry::box({2, 0.5f, 2}), .layer = 0});
            }
        }
        // count carries on from the 200 tiles, so i runs from 0 to 299.
        for (int i = 0; count < 500; ++i, ++count) {
            // Rows of 30, with integer division giving the row: i = 31 is column 1 of row 1, at x
            // = 3.9, z = 4.6.
            float x = (i % 30) * 2.6f + 1.3f, z = (i / 30) * 3.9f + 0.7f;
            BodyId prop = world.create_body({.position = {x, 0.5f, z}, .rotation = Quat::from_euler(0, i * 17.0f, 0)});
            // Shape repeats every 3 props, layer every 4 and the trigger flag every 10: i = 7 is a
            // solid sphere on layer 4, i = 10 a trigger sphere on layer 3. Box sizes here are half
            // extents; ComponentLevel gives full edge lengths for the same boxes.
            ShapeGeometry g = i % 3 == 0   ? ShapeGeometry::box({0.4f, 0.5f, 0.4f})
                              : i % 3 == 1 ? ShapeGeometry::sphere(0.45f)
                                           : ShapeGeometry::capsule(0.3f, 1.0f, 1);
            (void)world.create_shape(prop, {.geometry = g, .is_trigger = i % 10 == 0, .layer = 1 + i % 4});
        }
        // 50 crates dropped among the props, then left to settle.
        for (int i = 0; i < 50; ++i) {
            // Drop heights cycle through 2, 3 and 4. The lowest crate starts with its underside at
            // 1.7, clear of the box props, whose tops are at 1.
            BodyId b = world.create_body({.kind = BodyKind::Dynamic,
                                          .position = {(i % 10) * 7.7f + 2.6f, 2.0f + (i % 3), (i / 10) * 7.6f + 2.0f}});
            (void)world.create_shape(b, {.geometry = ShapeGeometry::box({0.3f, 0.3f, 0.3f}), .layer = 5});
            bodies.push_back(b);
        }
        hero = world.create_character({.position = {40, 0.1f, 20}, .center = {0, 0.74f, 0}, .height = 1.39f, .radius = 0.14f});
        // 150 steps of 0.02 are 3 simulated seconds, spent here so that the drop is not part of
        // any measured loop.
        for (int i = 0; i < 150; ++i) world.step(0.02f);
    }
};

Level& level() {
    // Built on the first call and kept until exit. The library may enter a benchmark function
    // several times while it settles on an iteration count, and a local Level would be rebuilt at
    // each entry. Sharing one world also means that whatever a benchmark moves stays moved for the
    // next.
    static Level l;
    return l;
}

void BM_RaycastNearest(benchmark::State& state) {
    Level& l = level();
    int i = 0;
    for (auto _ : state) {
        // x walks from 2 to 71 and wraps, so the rays start at varied places but stay above the
        // floor.
        float x = static_cast<float>(i++ % 70) + 2.0f;
        // The ray sinks 0.1 per unit of z, so from y = 1 it meets the floor at z = 10.5 unless
        // something stands in the way first. That is well within the range of 30.
        benchmark::DoNotOptimize(l.world.raycast_nearest({x, 1.0f, 0.5f}, {0.2f, -0.1f, 1.0f}, 30.0f));
    }
}
BENCHMARK(BM_RaycastNearest);

void BM_RaycastDown(benchmark::State& state) {
    Level& l = level();
    int i = 0;
    for (auto _ : state) {
        float x = static_cast<float>(i++ % 70) + 2.0f;
        // Range 0.5 ends the ray at y = 0.5, short of the floor at 0, and z = 18 runs between the
        // prop rows at 16.3 and 20.2. This mostly times a short ray that finds nothing.
        benchmark::DoNotOptimize(l.world.raycast_nearest({x, 1.0f, 18.0f}, {0, -1, 0}, 0.5f));
    }
}
BENCHMARK(BM_RaycastDown);

void BM_CapsuleCast(benchmark::State& state) {
    Level& l = level();
    int i = 0;
    for (auto _ : state) {
        Vec3 at{static_cast<float>(i++ % 70) + 2.0f, 1.5f, 18.0f};
        // The mask admits layer 2 alone, which holds the props with i % 4 == 1; floor tiles (layer
        // 0) and crates (layer 5) are filtered out.
        benchmark::DoNotOptimize(l.world.capsule_cast(at + Vec3{0, -0.5f, 0}, at + Vec3{0, 0.5f, 0}, 0.5f,
                                                      {1, -0.2f, 0}, 0.3f, {.layer_mask = 1u << 2}));
    }
}
BENCHMARK(BM_CapsuleCast);

void BM_BoxOverlap(benchmark::State& state) {
    Level& l = level();
    std::vector<ShapeId> found;
    // Reserved once outside the loop and passed to each query, so that growing the result list is
    // not what gets timed.
    found.reserve(64);
    int i = 0;
    for (auto _ : state) {
        // The box reaches from y = 0.2 to 1.0, so it stays clear of the floor.
        Vec3 at{static_cast<float>(i++ % 70) + 2.0f, 0.6f, 18.0f};
        benchmark::DoNotOptimize(l.world.overlap_box(at, {0.4f, 0.4f, 0.4f}, Quat::identity(), found));
    }
}
BENCHMARK(BM_BoxOverlap);

void BM_Step(benchmark::State& state) {
    Level& l = level();
    int i = 0;
    for (auto _ : state) {
        // Keep some bodies awake, as a level in play would.
        l.world.add_force(l.bodies[i++ % l.bodies.size()], {0, 40, 0}, ForceMode::Impulse);
        // With 50 crates pushed in turn, each gets its impulse every 50 steps, once per simulated
        // second.
        l.world.step(0.02f);
    }
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

void BM_CharacterTwoMoves(benchmark::State& state) {
    Level& l = level();
    float dir = 1.0f;
    int i = 0;
    for (auto _ : state) {
        // Turning every 100 iterations keeps the hero within about 5 units (100 x 0.05) of its
        // path, so it does not walk off the floor in a long run.
        if (++i % 100 == 0) dir = -dir;
        l.world.move_character(l.hero, {0, -0.16f, 0});
        l.world.move_character(l.hero, {0.05f * dir, 0, 0});
    }
}
BENCHMARK(BM_CharacterTwoMoves);

// The same level built from objects and components, stepped by the frame loop.
struct ComponentLevel {
    World world;
    std::vector<RigidBody*> bodies;
    Object* hero = nullptr;

    ComponentLevel() {
        set_log_to_stderr(false);
        // Makes a static object: it gets a collider from the caller but no RigidBody, unlike the
        // crates below.
        auto add = [this](Vec3 p, Quat q) -> Object& {
            Object& o = world.create_object("Static");
            o.transform().set_position_and_rotation(p, q);
            return o;
        };
        int count = 0;
        for (int ix = 0; ix < 20; ++ix)
            for (int iz = 0; iz < 10; ++iz, ++count)
                add({ix * 4.0f, -0.5f, iz * 4.0f}, Quat::identity()).add_component<BoxCollider>().set_size({4, 1, 4});
        for (int i = 0; count < 500; ++i, ++count) {
            Object& o = add({(i % 30) * 2.6f + 1.3f, 0.5f, (i / 30) * 3.9f + 0.7f}, Quat::from_euler(0, i * 17.0f, 0));
            o.set_layer(1 + i % 4);
            if (i % 3 == 0) {
                o.add_component<BoxCollider>().set_size({0.8f, 1, 0.8f});
            } else if (i % 3 == 1) {
                o.add_component<SphereCollider>().set_radius(0.45f);
            } else {
                auto& c = o.add_component<CapsuleCollider>();
                c.set_radius(0.3f);
                c.set_height(1.0f);
            }
            // Looked up through the base type, so one line serves whichever of the three colliders
            // was added above.
            if (i % 10 == 0) o.get_component<Collider>()->set_is_trigger(true);
        }
        for (int i = 0; i < 50; ++i) {
            Object& o = world.create_object("Crate");
            o.set_layer(5);
            o.transform().set_position({(i % 10) * 7.7f + 2.6f, 2.0f + (i % 3), (i / 10) * 7.6f + 2.0f});
            o.add_component<BoxCollider>().set_size({0.6f, 0.6f, 0.6f});
            bodies.push_back(&o.add_component<RigidBody>());
        }
        hero = &world.create_object("Player");
        hero->transform().set_position({40, 0.1f, 20});
        auto& cc = hero->add_component<CharacterCapsule>();
        cc.set_height(1.39f);
        cc.set_radius(0.14f);
        cc.set_center({0, 0.74f, 0});
        for (int i = 0; i < 150; ++i) world.step_frame(0.02f);
    }
};

void BM_PhysicsPhaseThroughComponents(benchmark::State& state) {
    // Static for the same reason as in level(), but a separate world: nothing done to the shared
    // Level shows up here.
    static ComponentLevel l;
    auto* cc = l.hero->get_component<CharacterCapsule>();
    int i = 0;
    for (auto _ : state) {
        l.bodies[static_cast<std::size_t>(i++) % l.bodies.size()]->add_force({0, 40, 0}, ForceMode::Impulse);
        cc->move({0, -0.16f, 0});
        // i was already advanced above, so the hero goes right for i = 1 to 99, left for 100 to
        // 199, then right again, staying in the same stretch of floor.
        cc->move({i % 200 < 100 ? 0.05f : -0.05f, 0, 0});
        l.world.step_frame(0.02f);
    }
}
BENCHMARK(BM_PhysicsPhaseThroughComponents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
