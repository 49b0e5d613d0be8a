// The fifth level, Level5 (traps and shooters), as the game runs it.
//   headless frame (input, logic, physics, animation, camera, interface;
//   no GPU) with every trap and shooter at work: the fire cycling, the
//   branch, the crusher and the fan moving, the cannon firing every 5 s and
//   the turret firing every second at a stand-in on the player's layer
//   under it (so nobody dies), the player standing at the start      <= 0.2 ms
//
// The scene is read from the content folder (content_root(): --content,
// else $AFUS_CONTENT, else the source tree's content/). The preferences
// stay in memory: no saved position moves the player.
#include <benchmark/benchmark.h>

#include <string>

#include "level_bench.h"
#include "app/registry.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"

namespace afus {
namespace {

constexpr const char* kLevel = "scenes/Level5.scene.json";
constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kScreen{1280, 720};
// Under the turret's sight line (x 58), on the player's layer.
constexpr Vec3 kTurretTarget{58, 0.7f, -0.98f};
constexpr int kPlayerLayer = 8;

std::string load_level(World& world) {
    return load_level_for_bench(world, kLevel, kScreen);
}

// Something the turret takes for the player, which its bullets cannot hurt.
void place_turret_target(World& world) {
    Object& target = world.create_object("Turret Target");
    target.set_layer(kPlayerLayer);
    target.transform().set_position(kTurretTarget);
    target.add_component<BoxCollider>().set_size({0.4f, 1.4f, 0.4f});
}

void BM_Level5HeadlessFrame(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    place_turret_target(world);
    // Past the first cannon shot, so balls are always in flight or due.
    for (int i = 0; i < 360; ++i) world.step_frame(kFrame);
    for (auto _ : state) world.step_frame(kFrame);
    state.counters["objects"] = static_cast<double>(world.object_count());
}
BENCHMARK(BM_Level5HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
