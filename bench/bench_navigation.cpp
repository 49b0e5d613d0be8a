// Navigation goals, in a level-sized scene: a 200 x 12 m strip of floor tiles
// with 80 walls, crates and raised platforms on it (a side-view level with
// room to walk round things).
//   mesh build from the static colliders (reported; once per new level)
//   cached mesh on a reload: collect and hash the colliders, find the mesh
//   path query across the level (reported)
//   20 agents walking, one frame
#include <benchmark/benchmark.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"

namespace {

using namespace afus;

void build_level(World& world) {
    for (int i = 0; i < 20; ++i) {
        Object& tile = world.create_object("Tile");
        tile.transform().set_position({i * 10.0f, -0.5f, 0});
        tile.add_component<BoxCollider>().set_size({10, 1, 12});
    }
    for (int i = 0; i < 80; ++i) {
        Object& o = world.create_object("Prop");
        float x = 4.0f + i * 2.4f, z = (i % 5 - 2) * 2.0f;
        o.transform().set_position({x, i % 4 == 0 ? 1.5f : 0.5f, z});
        o.transform().set_euler_angles({0, i * 23.0f, 0});
        o.add_component<BoxCollider>().set_size(i % 4 == 0 ? Vec3{2, 0.4f, 2} : Vec3{1, 1, 1});
    }
}

struct Level {
    World world;
    Level() {
        set_log_to_stderr(false);
        register_physics_components();
        register_navigation_components();
        build_level(world);
    }
};

void BM_NavigationMeshBuild(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        NavigationSystem::clear_cache();
        NavigationSystem::of(level.world).rebuild();
        benchmark::DoNotOptimize(NavigationSystem::of(level.world).has_mesh());
    }
}
BENCHMARK(BM_NavigationMeshBuild)->Unit(benchmark::kMillisecond);

void BM_NavigationMeshCachedReload(benchmark::State& state) {
    Level level;
    (void)NavigationSystem::of(level.world).has_mesh();
    for (auto _ : state) {
        NavigationSystem::of(level.world).rebuild();
        benchmark::DoNotOptimize(NavigationSystem::of(level.world).has_mesh());
    }
}
BENCHMARK(BM_NavigationMeshCachedReload)->Unit(benchmark::kMicrosecond);

void BM_NavigationPathQuery(benchmark::State& state) {
    Level level;
    NavigationSystem& nav = NavigationSystem::of(level.world);
    NavigationPath path;
    path.corners.reserve(64);
    for (auto _ : state) {
        nav.calculate_path({1, 0, 5}, {195, 0, -5}, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_NavigationPathQuery)->Unit(benchmark::kMicrosecond);

void BM_NavigationTwentyAgentsFrame(benchmark::State& state) {
    Level level;
    std::vector<NavigationAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        Object& o = level.world.create_object("Agent");
        o.transform().set_position({5.0f + i * 9.0f, 0, 5});
        agents.push_back(&o.add_component<NavigationAgent>());
    }
    int round = 0;
    for (auto _ : state) {
        // New destinations now and then, so that the frames mix walking and planning.
        if (level.world.time().frame_count % 120 == 0) {
            ++round;
            for (std::size_t i = 0; i < agents.size(); ++i)
                agents[i]->set_destination({5.0f + ((i + round * 7) % 20) * 9.0f, 0, round % 2 ? -5.0f : 5.0f});
        }
        level.world.step_frame(1.0f / 60.0f);
    }
    int walking = 0;
    for (NavigationAgent* a : agents) walking += a->has_path && a->remaining_distance > 0.01f;
    state.counters["walking"] = walking;  // at the end of the run, out of 20
}
BENCHMARK(BM_NavigationTwentyAgentsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
