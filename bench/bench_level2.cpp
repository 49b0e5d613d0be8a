// The second level, Level2 (the climbing course), as the game runs it.
//   headless frame (input, logic, physics, animation, camera, interface;
//   no GPU) with every probe on the player casting each of its steps:
//     running back and forth at the start (the probes find nothing)   <= 0.2 ms
//     standing at the door (the probes hit it; the Hand button lit)   <= 0.2 ms
//   one probe ray, hitting nothing and hitting the door                (reported)
//   one step of all seven probes, at the door                          (reported)
//
// The scene is read from the content folder (content_root(): --content,
// else $AFUS_CONTENT, else the source tree's content/).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "level_bench.h"
#include "app/registry.h"
#include "context/probe_ray.h"
#include "context/ray_cast_afus.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"

namespace afus {
namespace {

constexpr const char* kLevel = "scenes/Level2.scene.json";
constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kScreen{1280, 720};
// Standing 0.3 m before the door, facing it: every forward probe reaches it.
constexpr Vec3 kAtDoor{43.6f, 0.036f, -0.98f};

// Loads the level into `world`; "" or the loader's message.
std::string load_level(World& world) {
    return load_level_for_bench(world, kLevel, kScreen);
}

Object* object_of(World& world, std::string_view id, benchmark::State& state) {
    Object* o = world.find_by_scene_id(id);
    if (!o) state.SkipWithError(("no object \"" + std::string(id) + "\" in " + kLevel).c_str());
    return o;
}

// Puts the player at the door and lets it settle there.
bool stand_at_door(World& world, benchmark::State& state) {
    Object* player = object_of(world, "player", state);
    if (!player) return false;
    player->transform().set_position(kAtDoor);
    for (int i = 0; i < 60; ++i) world.step_frame(kFrame);
    return true;
}

void BM_Level2HeadlessFrame(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Shuttles on the start ground: turns included, never the ledge or the back wall.
    BenchShuttle shuttle;
    for (int i = 0; i < 180; ++i) shuttle.step(world, kFrame);  // caches warm, the first turns taken
    for (auto _ : state) shuttle.step(world, kFrame);
    state.counters["objects"] = static_cast<double>(world.object_count());
}
BENCHMARK(BM_Level2HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_Level2HeadlessFrameAtDoor(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!stand_at_door(world, state)) return;
    for (auto _ : state) world.step_frame(kFrame);
}
BENCHMARK(BM_Level2HeadlessFrameAtDoor)->Unit(benchmark::kMicrosecond);

// One cast of the hand probe's ray (1.5 m, layer 0): arg 0 on open ground
// (nothing within reach), arg 1 at the door (a hit).
void BM_ProbeCast(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (state.range(0) == 1 && !stand_at_door(world, state)) return;
    Object* probe = object_of(world, "handProbe", state);
    if (!probe) return;
    RayCastAfus* afus = probe->get_component<RayCastAfus>();
    if (!afus) {
        state.SkipWithError("the hand probe has no RayCastAfus");
        return;
    }
    const bool hit = cast_probe_ray(*afus, afus->dastons, afus->layermask).has_value();
    if (hit != (state.range(0) == 1)) {
        state.SkipWithError(hit ? "the ray hits on open ground" : "the ray misses the door");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(cast_probe_ray(*afus, afus->dastons, afus->layermask));
}
BENCHMARK(BM_ProbeCast)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// One step of every probe on the player (hand, push, pull block, reach, link,
// jump catch, surface), each in its own phase, at the door.
void BM_ProbeStepsAtDoor(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!stand_at_door(world, state)) return;
    struct Phase {
        Component* c;
        int phase;  // 0 physics step, 1 frame, 2 after animation
    };
    std::vector<Phase> probes;
    for (std::string_view id : {"handProbe", "boxProbe", "surfaceProbe"}) {
        Object* o = object_of(world, id, state);
        if (!o) return;
        for (const std::unique_ptr<Component>& owned : o->components()) {
            Component* c = owned.get();
            const std::string& type = c->type().name;
            if (type == "RayCastAfus" || type == "sotiRayCastt") probes.push_back({c, 0});
            else if (type == "TastAziz" || type == "NnDhagar" || type == "tOUCHEsOLL") probes.push_back({c, 1});
            else if (type == "RayCastAche" || type == "linnnncccc") probes.push_back({c, 2});
        }
    }
    if (probes.size() != 7) {
        state.SkipWithError("expected the seven probes on the player");
        return;
    }
    for (auto _ : state) {
        for (const Phase& p : probes) {
            if (p.phase == 0) p.c->fixed_update();
            else if (p.phase == 1) p.c->update();
            else p.c->late_update();
        }
    }
    state.counters["probes"] = static_cast<double>(probes.size());
}
BENCHMARK(BM_ProbeStepsAtDoor)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
