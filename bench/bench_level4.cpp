// Level4 (the puzzle course), as the game runs it: the headless frame
// (input, logic, physics, animation, camera, interface; no GPU) with every
// mechanism of the level live at once (the fan spinning, the lantern and
// the pendulum moving, the plates, zones and hand targets listening):
//   running back and forth at the start                                (reported)
//   standing on the pressure button, its door moving and the door
//   camera's cut-away running                                          (reported)
//
// The scene is read from the content folder (content_root(): --content,
// else $AFUS_CONTENT, else the source tree's content/).
#include <benchmark/benchmark.h>

#include <string>

#include "level_bench.h"
#include "app/registry.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"
#include "puzzles/button/pressure_button.h"

namespace afus {
namespace {

constexpr const char* kLevel = "scenes/Level4.scene.json";
constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kScreen{1280, 720};
// Just before the pressure button, so that a step right puts the player on it.
constexpr Vec3 kBeforeButton{60.2f, 0.036f, -0.98f};

std::string load_level(World& world) {
    return load_level_for_bench(world, kLevel, kScreen);
}

void BM_Level4HeadlessFrame(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Shuttles on the start ground, short of the stone ahead and the garden behind.
    BenchShuttle shuttle{0.4f};
    for (int i = 0; i < 180; ++i) shuttle.step(world, kFrame);  // caches warm, the first turns taken
    for (auto _ : state) shuttle.step(world, kFrame);
    state.counters["objects"] = static_cast<double>(world.object_count());
}
BENCHMARK(BM_Level4HeadlessFrame)->Unit(benchmark::kMicrosecond);

// On the button: the door and the button move and the cut-away runs, for
// its 3 s (the first iterations), then the door held up.
void BM_Level4HeadlessFrameOnButton(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Object* player = world.find_by_scene_id("player");
    if (!player) {
        state.SkipWithError("no player in Level4");
        return;
    }
    player->transform().set_position(kBeforeButton);
    InputSystem& input = world.system<InputSystem>();
    input.set_virtual_axis("Horizontal", 0.4f);
    for (int i = 0; i < 60; ++i) world.step_frame(kFrame);
    input.set_virtual_axis("Horizontal", 0);
    Object* button = world.find_by_scene_id("pressButton");
    PressureButton* pressed = button ? button->get_component<PressureButton>() : nullptr;
    if (!pressed || !pressed->playerOnButton || !pressed->isInCutscene) {
        state.SkipWithError("the player is not on the pressure button in its cut-away");
        return;
    }
    for (auto _ : state) world.step_frame(kFrame);
}
BENCHMARK(BM_Level4HeadlessFrameOnButton)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
