// The first level, Level1, as the game runs it.
//   headless frame (input, logic, physics, animation, camera, interface;
//   no GPU), the player running back and forth    <= 0.2 ms
//   reload (a restart after a death), with its frame   (reported)
//   rendered frame on the GPU the machine offers       (reported)
//
// The scene is read from the content folder (content_root(): --content,
// else $AFUS_CONTENT, else the source tree's content/).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "camera/register.h"
#include "controls/register.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"
#include "player/register.h"

namespace afus {
namespace {

constexpr const char* kLevel = "scenes/Level1.scene.json";
constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kScreen{1280, 720};

void register_level_components() {
    register_audio_components();
    register_ui_components();
    register_input_components();
    register_physics_components();
    register_animation_components();
    register_render_components();
    register_player_components();
    register_camera_components();
    register_controls_components();
}

// Loads the level into `world`; "" or the loader's message.
std::string load_level(World& world) {
    register_level_components();
    set_log_to_stderr(false);
    world.system<InputSystem>().set_screen_size(kScreen);
    world.system<UiSystem>().set_screen_size(kScreen);
    return world.system<SceneManager>().load_now(kLevel);
}

// Runs right for 1.5 s, then left for 1.5 s, over and over: the start of the
// level, turns included, never reaching the gap or the back wall.
struct Shuttle {
    int frame = 0;
    void step(World& world) {
        if (frame % 90 == 0) world.system<InputSystem>().set_virtual_axis("Horizontal", (frame / 90) % 2 ? -1.0f : 1.0f);
        ++frame;
        world.step_frame(kFrame);
    }
};

void BM_Level1HeadlessFrame(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Shuttle shuttle;
    for (int i = 0; i < 180; ++i) shuttle.step(world);  // caches warm, the first turns taken
    for (auto _ : state) shuttle.step(world);
    state.counters["objects"] = static_cast<double>(world.object_count());
}
BENCHMARK(BM_Level1HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_Level1Reload(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    SceneManager& scenes = world.system<SceneManager>();
    for (auto _ : state) {
        scenes.request_reload();
        world.step_frame(kFrame);  // the reload happens at the end of this frame
    }
    if (!scenes.last_error().empty()) state.SkipWithError(scenes.last_error().c_str());
    state.counters["objects"] = static_cast<double>(world.object_count());
}
BENCHMARK(BM_Level1Reload)->Unit(benchmark::kMillisecond);

// The same running frame drawn into a hidden 1280 x 720 window at the
// default quality (level 3).
void BM_Level1RenderedFrame(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    WindowSettings s;
    s.hidden = true;
    s.offscreen = true;
    s.resizable = false;
    s.vsync_from_time = false;  // measure the frame, not the display
    std::unique_ptr<GameWindow> window = GameWindow::open(world, s, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    int frame = 0;
    auto step = [&] {
        if (frame % 90 == 0) world.system<InputSystem>().set_virtual_axis("Horizontal", (frame / 90) % 2 ? -1.0f : 1.0f);
        ++frame;
        window->poll_events();
        window->step(kFrame);
        window->present();  // the software renderer finishes its work here
    };
    for (int i = 0; i < 60; ++i) step();
    for (auto _ : state) step();
    RenderSystem& render = world.system<RenderSystem>();
    state.SetLabel(render.gpu_description());
    state.counters["draw_calls"] = render.stats().draw_calls;
    state.counters["triangles"] = render.stats().triangles;
}
BENCHMARK(BM_Level1RenderedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
