// The last course, Level9 (the citadel), as the game runs it.
//   headless frame (input, logic, physics, animation, camera, interface;
//   no GPU) with the hero riding the cab to and fro over the chasm: the cab's
//   volume and link holding it, the hand's linking probe meeting the hook and
//   logging every frame, the chasm's sentry hurrying along below, while the
//   cannon fires, the crate slides and the lift column rises and falls  <= 0.2 ms
//   the same with the hero shuttling on its start ground behind the cannon <= 0.2 ms
//
// The scene is read from the content folder (content_root(): --content,
// else $AFUS_CONTENT, else the source tree's content/).
#include <benchmark/benchmark.h>

#include <string>

#include "level_bench.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {
namespace {

constexpr const char* kLevel = "scenes/Level9.scene.json";
constexpr float kFrame = 1.0f / 60.0f;
// In the cab's middle, facing its hook, with the cab at the near landing
// (game time 0).
constexpr Vec3 kInTheCab{1647.6f, 0.05f, 0.0f};

bool load(World& world, benchmark::State& state) {
    std::string error = load_level_for_bench(world, kLevel);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_Level9FrameRidingTheCab(benchmark::State& state) {
    World world;
    if (!load(world, state)) return;
    Object* player = world.find_by_scene_id("player");
    Object* cab = world.find_by_scene_id("carrier");
    if (!player || !cab) {
        state.SkipWithError("Level9 lacks the player or the cab");
        return;
    }
    player->transform().set_position(kInTheCab);
    for (int i = 0; i < 180; ++i) world.step_frame(kFrame);  // under way, 3 s out
    if (player->parent() != cab) {
        state.SkipWithError("the cab does not carry the hero");
        return;
    }
    for (auto _ : state) world.step_frame(kFrame);
    state.counters["objects"] = static_cast<double>(world.object_count());
}
BENCHMARK(BM_Level9FrameRidingTheCab)->Unit(benchmark::kMicrosecond);

void BM_Level9FrameOnTheRampart(benchmark::State& state) {
    World world;
    if (!load(world, state)) return;
    // A slow walk: the shuttle stays behind the cannon's muzzle.
    BenchShuttle shuttle{.stick = 0.3f};
    for (int i = 0; i < 180; ++i) shuttle.step(world, kFrame);
    for (auto _ : state) shuttle.step(world, kFrame);
    state.counters["objects"] = static_cast<double>(world.object_count());
}
BENCHMARK(BM_Level9FrameOnTheRampart)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
