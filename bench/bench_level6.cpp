// The level of enemies, Level6, as the game runs it.
//   headless frame (input, logic, physics, animation, navigation, camera,
//   interface; no GPU) with every enemy of the level running:
//     the hero on the trench bridge: walker and brute chasing below, the
//     walker's view cone drawn, the sentinel looking at the hero    <= 0.2 ms
//     the hero in front of the chaser, its eye seeing the hero       <= 0.2 ms
//   one sight check of the view cone (IsPlayerInSight), seeing       (reported)
//   one rebuild of the drawn view cone (DrawFieldOfView)             (reported)
//
// The scene is read from the content folder (content_root(): --content,
// else $AFUS_CONTENT, else the source tree's content/).
#include <benchmark/benchmark.h>

#include <string>

#include "level_bench.h"
#include "app/registry.h"
#include "enemies/enemy_vision.h"
#include "enemies/enemy_vision_ai.h"
#include "enemies/zombeiii.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"

namespace afus {
namespace {

constexpr const char* kLevel = "scenes/Level6.scene.json";
constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kScreen{1280, 720};
// On the bridge over the trench, between the walker's and the brute's stretches.
constexpr Vec3 kOnBridge{13.5f, 0.036f, -0.98f};
// Before the chaser (which paces 37.5 .. 54 on the ground).
constexpr Vec3 kBeforeChaser{56.0f, 0.036f, -0.98f};

std::string load_level(World& world) {
    return load_level_for_bench(world, kLevel, kScreen);
}

Object* object_of(World& world, std::string_view id, benchmark::State& state) {
    Object* o = world.find_by_scene_id(id);
    if (!o) state.SkipWithError(("no object \"" + std::string(id) + "\" in " + kLevel).c_str());
    return o;
}

// Loads the level, puts the hero at `at` and lets everything settle (the
// navigation mesh built, the walkers turned to the hero).
bool stand(World& world, Vec3 at, benchmark::State& state) {
    std::string error = load_level(world);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return false;
    }
    Object* player = object_of(world, "player", state);
    if (!player) return false;
    player->transform().set_position(at);
    for (int i = 0; i < 120; ++i) world.step_frame(kFrame);
    return true;
}

void BM_Level6FrameOnTrenchBridge(benchmark::State& state) {
    World world;
    if (!stand(world, kOnBridge, state)) return;
    for (auto _ : state) world.step_frame(kFrame);
    state.counters["objects"] = static_cast<double>(world.object_count());
}
BENCHMARK(BM_Level6FrameOnTrenchBridge)->Unit(benchmark::kMicrosecond);

void BM_Level6FrameBeforeChaser(benchmark::State& state) {
    World world;
    if (!stand(world, kBeforeChaser, state)) return;
    Object* chaser = object_of(world, "chaser", state);
    if (!chaser) return;
    // Facing the hero, 4 m off: its eye sees the hero and the chase is on.
    chaser->transform().set_position({52.0f, 0, -0.98f});
    chaser->transform().set_euler_angles({0, 90, 0});
    world.step_frame(kFrame);
    const zombeiii* chase = chaser->get_component<zombeiii>();
    if (!chase || !chase->enabled()) {
        state.SkipWithError("the chaser does not see the hero");
        return;
    }
    for (auto _ : state) {
        // Held in front of the hero, so that every frame is a seeing one.
        chaser->transform().set_position({52.0f, 0, -0.98f});
        world.step_frame(kFrame);
    }
}
BENCHMARK(BM_Level6FrameBeforeChaser)->Unit(benchmark::kMicrosecond);

// The brute's view cone, with the hero inside it and nothing in between.
void BM_SightCheck(benchmark::State& state) {
    World world;
    if (!stand(world, kOnBridge, state)) return;
    Object* brute = object_of(world, "brute", state);
    if (!brute) return;
    EnemyVision* vision = brute->get_component<EnemyVision>();
    Object* head = vision ? vision->head.get() : nullptr;
    Object* player = vision ? vision->player.get() : nullptr;
    if (!head || !player) {
        state.SkipWithError("the brute has no view cone");
        return;
    }
    // The hero straight along the head's forward axis, 3 m away.
    player->transform().set_position(head->transform().position() + head->transform().forward() * 3.0f);
    if (!vision->IsPlayerInSight()) {
        state.SkipWithError("the cone does not see the hero");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(vision->IsPlayerInSight());
}
BENCHMARK(BM_SightCheck)->Unit(benchmark::kNanosecond);

void BM_DrawnViewCone(benchmark::State& state) {
    World world;
    if (!stand(world, kOnBridge, state)) return;
    Object* cone = object_of(world, "walkerCone", state);
    EnemyVisionAI* draw = cone ? cone->get_component<EnemyVisionAI>() : nullptr;
    if (!draw) {
        state.SkipWithError("the walker has no drawn cone");
        return;
    }
    for (auto _ : state) draw->DrawFieldOfView();
    state.counters["rays"] = static_cast<double>(draw->rayCount + 1);
}
BENCHMARK(BM_DrawnViewCone)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
