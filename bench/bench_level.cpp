// The first level, Level1, as the game runs it, with the program's own
// component registration (the render and interface systems included).
//   headless frame (input, logic, physics, animation, camera, interface;
//   no GPU), the player running back and forth    <= 0.2 ms, 0 allocations
//   rendered frame, 1280 x 720, software renderer  <= 8 ms, 0 allocations
//   reload (a restart after a death), with its frame   (reported)
//   start-up: window, renderer and the first presented frame
//                                                 p95 <= 300 ms
//
// "allocs_per_frame" counts operator new calls per frame after warm-up; any
// figure above 0 is a regression on the frame's hot paths.
//
// The scene is read from the content folder (content_root(): --content,
// else $AFUS_CONTENT, else the source tree's content/). The rendered runs
// need a GL context: SDL_VIDEODRIVER=offscreen gives Mesa's software one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "level_bench.h"
#include "allocation_counter.h"
#include "app/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"

namespace afus {
namespace {

constexpr const char* kLevel = "scenes/Level1.scene.json";
constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kScreen{1280, 720};
constexpr int kWarmUpFrames = 240;  // caches warm, the first turns taken, shaped text in place

// Loads the level into `world`; "" or the loader's message.
std::string load_level(World& world) {
    return load_level_for_bench(world, kLevel, kScreen);
}

WindowSettings hidden_window() {
    WindowSettings s;
    s.hidden = true;
    s.offscreen = true;
    s.resizable = false;
    s.vsync_from_time = false;  // measure the frame, not the display
    return s;
}

// Heap allocations per frame over the timed frames.
void report_allocations(benchmark::State& state, long long before) {
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations() - before) / frames;
}

void BM_Level1HeadlessFrame(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Shuttles on the level's start: turns included, never the gap or the back wall.
    BenchShuttle shuttle;
    auto step = [&] {
        shuttle.steer(world);
        world.step_frame(kFrame);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) step();
    const long long before = bench::allocations();
    for (auto _ : state) step();
    report_allocations(state, before);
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
    std::unique_ptr<GameWindow> window = GameWindow::open(world, hidden_window(), error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Shuttles on the level's start: turns included, never the gap or the back wall.
    BenchShuttle shuttle;
    auto step = [&] {
        shuttle.steer(world);
        window->poll_events();
        window->step(kFrame);
        window->present();  // the software renderer finishes its work here
    };
    for (int i = 0; i < kWarmUpFrames; ++i) step();
    const long long before = bench::allocations();
    for (auto _ : state) step();
    report_allocations(state, before);
    RenderSystem& render = world.system<RenderSystem>();
    state.SetLabel(render.gpu_description());
    state.counters["draw_calls"] = render.stats().draw_calls;
    state.counters["triangles"] = render.stats().triangles;
}
BENCHMARK(BM_Level1RenderedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// From nothing to the first presented frame of the level, as a player waits
// for it: the world, the level, the window and its renderer (shaders
// included), one frame. Each iteration starts over; the figures are the
// median and the 95th percentile of the iterations. Argument 1 keeps linked
// programs in the user's cache folder as the game does (warm after the
// first iteration), 0 builds them from source every time. The driver's own
// shader cache, if any, is left as the machine has it (Mesa's:
// MESA_SHADER_CACHE_DISABLE=true turns it off).
void BM_Level1Startup(benchmark::State& state) {
    register_all_components();
    set_log_to_stderr(false);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            World world;
            std::string error = load_level(world);
            if (state.range(0) == 0) world.system<RenderSystem>().set_program_cache_folder("");
            std::unique_ptr<GameWindow> window;
            if (error.empty()) window = GameWindow::open(world, hidden_window(), error);
            if (!window) {
                state.SkipWithError(error.c_str());
                return;
            }
            window->poll_events();
            window->step(kFrame);
            window->present();
            const auto presented = std::chrono::steady_clock::now();
            times.push_back(std::chrono::duration<double>(presented - start).count());
            state.SetIterationTime(times.back());
        }
    }
    std::sort(times.begin(), times.end());
    auto at = [&](double q) { return times[std::min(times.size() - 1, static_cast<std::size_t>(q * static_cast<double>(times.size())))]; };
    state.counters["median_ms"] = at(0.5) * 1e3;
    state.counters["p95_ms"] = at(0.95) * 1e3;
}
BENCHMARK(BM_Level1Startup)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
