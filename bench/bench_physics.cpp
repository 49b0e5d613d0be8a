// Physics server speed goals, in a level-sized world: 500 static colliders
// (boxes, spheres and capsules on a grid of floor tiles) and 50 dynamic bodies
// resting on them.
//   nearest ray cast      <= 2 us
//   capsule cast          <= 10 us
//   box overlap           (reported)
//   one physics step      <= 0.3 ms
//   two character moves   (reported: the player moves twice a frame)
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace {

using namespace afus;

struct Level {
    PhysicsWorld world;
    std::vector<BodyId> bodies;
    CharacterId hero;

    Level() {
        set_log_to_stderr(false);
        // 500 statics: a 20 x 10 floor of tiles plus 300 props standing on them.
        int count = 0;
        for (int ix = 0; ix < 20; ++ix) {
            for (int iz = 0; iz < 10; ++iz, ++count) {
                BodyId tile = world.create_body({.position = {ix * 4.0f, -0.5f, iz * 4.0f}});
                (void)world.create_shape(tile, {.geometry = ShapeGeometry::box({2, 0.5f, 2}), .layer = 0});
            }
        }
        for (int i = 0; count < 500; ++i, ++count) {
            float x = (i % 30) * 2.6f + 1.3f, z = (i / 30) * 3.9f + 0.7f;
            BodyId prop = world.create_body({.position = {x, 0.5f, z}, .rotation = Quat::from_euler(0, i * 17.0f, 0)});
            ShapeGeometry g = i % 3 == 0   ? ShapeGeometry::box({0.4f, 0.5f, 0.4f})
                              : i % 3 == 1 ? ShapeGeometry::sphere(0.45f)
                                           : ShapeGeometry::capsule(0.3f, 1.0f, 1);
            (void)world.create_shape(prop, {.geometry = g, .is_trigger = i % 10 == 0, .layer = 1 + i % 4});
        }
        // 50 crates dropped among the props, then left to settle.
        for (int i = 0; i < 50; ++i) {
            BodyId b = world.create_body({.kind = BodyKind::Dynamic,
                                          .position = {(i % 10) * 7.7f + 2.6f, 2.0f + (i % 3), (i / 10) * 7.6f + 2.0f}});
            (void)world.create_shape(b, {.geometry = ShapeGeometry::box({0.3f, 0.3f, 0.3f}), .layer = 5});
            bodies.push_back(b);
        }
        hero = world.create_character({.position = {40, 0.1f, 20}, .center = {0, 0.74f, 0}, .height = 1.39f, .radius = 0.14f});
        for (int i = 0; i < 150; ++i) world.step(0.02f);
    }
};

Level& level() {
    static Level l;
    return l;
}

void BM_RaycastNearest(benchmark::State& state) {
    Level& l = level();
    int i = 0;
    for (auto _ : state) {
        float x = static_cast<float>(i++ % 70) + 2.0f;
        benchmark::DoNotOptimize(l.world.raycast_nearest({x, 1.0f, 0.5f}, {0.2f, -0.1f, 1.0f}, 30.0f));
    }
}
BENCHMARK(BM_RaycastNearest);

void BM_RaycastDown(benchmark::State& state) {
    Level& l = level();
    int i = 0;
    for (auto _ : state) {
        float x = static_cast<float>(i++ % 70) + 2.0f;
        benchmark::DoNotOptimize(l.world.raycast_nearest({x, 1.0f, 18.0f}, {0, -1, 0}, 0.5f));
    }
}
BENCHMARK(BM_RaycastDown);

void BM_CapsuleCast(benchmark::State& state) {
    Level& l = level();
    int i = 0;
    for (auto _ : state) {
        Vec3 at{static_cast<float>(i++ % 70) + 2.0f, 1.5f, 18.0f};
        benchmark::DoNotOptimize(l.world.capsule_cast(at + Vec3{0, -0.5f, 0}, at + Vec3{0, 0.5f, 0}, 0.5f,
                                                      {1, -0.2f, 0}, 0.3f, {.layer_mask = 1u << 2}));
    }
}
BENCHMARK(BM_CapsuleCast);

void BM_BoxOverlap(benchmark::State& state) {
    Level& l = level();
    std::vector<ShapeId> found;
    found.reserve(64);
    int i = 0;
    for (auto _ : state) {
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
        l.world.step(0.02f);
    }
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

void BM_CharacterTwoMoves(benchmark::State& state) {
    Level& l = level();
    float dir = 1.0f;
    int i = 0;
    for (auto _ : state) {
        if (++i % 100 == 0) dir = -dir;
        l.world.move_character(l.hero, {0, -0.16f, 0});
        l.world.move_character(l.hero, {0.05f * dir, 0, 0});
    }
}
BENCHMARK(BM_CharacterTwoMoves);

}  // namespace

BENCHMARK_MAIN();
