// The night wood, Level8, as the game runs it.
//   headless frame (input, logic, physics, animation, camera, interface;
//   no GPU) at the start, with the wall tale playing, the fox running its
//   lane, the ball rolling to and fro with the shuttling hero and the vane
//   leaning after him                                                 <= 0.2 ms
//   the hero standing on the sled while it glides over the ferry's stretch
//   (sent back to its start whenever it nears its end), the wind up with
//   its leaf bridge and the dropped block watching the hero's side (its
//   every-frame lines go to the quiet log)                            <= 0.2 ms
//
// The scene is read from the content folder (content_root(): --content,
// else $AFUS_CONTENT, else the source tree's content/).
#include <benchmark/benchmark.h>

#include <string>

#include "level_bench.h"
#include "objects/push/props.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/rigid_body.h"

namespace afus {
namespace {

constexpr const char* kLevel = "scenes/Level8.scene.json";
constexpr float kFrame = 1.0f / 60.0f;
// Standing on the sled, at its middle.
constexpr Vec3 kOnSled{196.0f, 5.0f, -0.98f};

Object* object_of(World& world, std::string_view id, benchmark::State& state) {
    Object* o = world.find_by_scene_id(id);
    if (!o) state.SkipWithError(("no object \"" + std::string(id) + "\" in " + kLevel).c_str());
    return o;
}

void BM_Level8FrameAtStart(benchmark::State& state) {
    World world;
    std::string error = load_level_for_bench(world, kLevel);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    BenchShuttle shuttle;
    for (int i = 0; i < 120; ++i) shuttle.step(world, kFrame);
    for (auto _ : state) shuttle.step(world, kFrame);
    state.counters["objects"] = static_cast<double>(world.object_count());
}
BENCHMARK(BM_Level8FrameAtStart)->Unit(benchmark::kMicrosecond);

void BM_Level8FrameOnTheSled(benchmark::State& state) {
    World world;
    std::string error = load_level_for_bench(world, kLevel);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Object* player = object_of(world, "player", state);
    Object* sled = object_of(world, "sled", state);
    Object* bellows = object_of(world, "bellows", state);
    Object* block = object_of(world, "block", state);
    if (!player || !sled || !bellows || !block) return;
    if (auto* wind = bellows->get_component<windddd>()) wind->on = true;
    if (auto* body = block->get_component<RigidBody>()) {
        block->set_active(true);
        body->set_is_kinematic(false);
    }
    const Vec3 sled_start = sled->transform().position();
    auto board = [&] {
        sled->transform().set_position(sled_start);
        player->transform().set_position(kOnSled);
    };
    board();
    for (int i = 0; i < 30; ++i) world.step_frame(kFrame);
    if (sled->transform().position().x > sled_start.x - 0.5f) {
        state.SkipWithError("the sled does not glide with the hero on it");
        return;
    }
    for (auto _ : state) {
        // About 5 s to x 179.9; start over before it stops.
        if (sled->transform().position().x < 181.0f) {
            state.PauseTiming();
            board();
            state.ResumeTiming();
        }
        world.step_frame(kFrame);
    }
}
BENCHMARK(BM_Level8FrameOnTheSled)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
