// Rendering on the GPU the machine offers (Mesa's software renderer,
// llvmpipe, on machines without one), the window at 1280 x 720: one frame of
// the render sample scene at each quality level's 3D view size, and of a
// field of many boxes.
// The GL renderer's name is printed as the benchmark's label.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/registry.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "platform/window/window.h"

namespace afus {
namespace {

struct SampleScene {
    World world;
    std::unique_ptr<GameWindow> window;
    std::string error;

    SampleScene() {
        register_all_components();
        set_log_to_stderr(false);
        error = world.system<SceneManager>().load_now("scenes/samples/render.scene.json");
        if (!error.empty()) return;
        WindowSettings s;
        s.hidden = true;
        s.offscreen = true;
        s.resizable = false;
        s.vsync_from_time = false;  // measure the frame, not the display
        window = GameWindow::open(world, s, error);
    }
    void frame() {
        window->poll_events();
        window->step(1.0f / 60.0f);
        window->present();  // the software renderer finishes its work here
    }
};

void BM_RenderSampleFrame(benchmark::State& state) {
    SampleScene scene;
    if (!scene.window) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    RenderSystem& render = scene.world.system<RenderSystem>();
    render.set_quality_level(static_cast<int>(state.range(0)));
    for (int i = 0; i < 30; ++i) scene.frame();  // particles up to their steady count, caches warm
    for (auto _ : state) scene.frame();
    const RenderSize view = render.main_view().size();
    state.SetLabel(render.gpu_description() + " | view " + std::to_string(view.width) + "x" +
                   std::to_string(view.height));
    state.counters["draw_calls"] = render.stats().draw_calls;
    state.counters["triangles"] = render.stats().triangles;
    state.counters["particles"] = render.stats().particles;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderSampleFrame)->Arg(3)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A field of boxes in many colours around a camera, lit by a shadowing sun,
// a quarter of them out of view: draws stay a handful however many boxes
// there are (one instanced draw per mesh and kind of material and pass), and
// boxes out of view cost no fill.
void BM_ManyBoxesFrame(benchmark::State& state) {
    register_all_components();
    set_log_to_stderr(false);
    World world;
    Object& eye = world.create_object("Camera");
    eye.transform().set_position({0, 4, -30});
    eye.add_component<Camera>().is_main = true;
    Object& sun = world.create_object("Sun");
    sun.transform().set_euler_angles({50, -30, 0});
    sun.add_component<Light>();
    const int count = static_cast<int>(state.range(0));
    const int columns = 40;
    for (int i = 0; i < count; ++i) {
        Object& o = world.create_object("Box");
        // Rows of 40 along x; every fourth row is behind the camera.
        const int row = i / columns;
        const float z = row % 4 == 3 ? -60.0f - static_cast<float>(row) : static_cast<float>(row) * 2.0f;
        o.transform().set_position({static_cast<float>(i % columns - columns / 2) * 1.5f, 0.5f, z});
        MeshRenderer& r = o.add_component<MeshRenderer>();
        r.set_mesh_name("box");
        r.set_color({static_cast<float>(i % 7) / 7.0f, static_cast<float>(i % 5) / 5.0f, 0.6f, 1});
    }
    std::string error;
    WindowSettings s;
    s.hidden = true;
    s.offscreen = true;
    s.resizable = false;
    s.vsync_from_time = false;
    std::unique_ptr<GameWindow> window = GameWindow::open(world, s, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto frame = [&] {
        window->poll_events();
        window->step(1.0f / 60.0f);
        window->present();
    };
    for (int i = 0; i < 10; ++i) frame();
    for (auto _ : state) frame();
    RenderSystem& render = world.system<RenderSystem>();
    state.counters["draw_calls"] = render.stats().draw_calls;
    state.counters["triangles"] = render.stats().triangles;
}
BENCHMARK(BM_ManyBoxesFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scene's frame without a GPU (tests, scenarios): what the render
// phase costs the frame loop when nothing is drawn.
void BM_RenderSampleHeadlessFrame(benchmark::State& state) {
    register_all_components();
    set_log_to_stderr(false);
    World world;
    std::string error = world.system<SceneManager>().load_now("scenes/samples/render.scene.json");
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) world.step_frame(1.0f / 60.0f);
    for (auto _ : state) world.step_frame(1.0f / 60.0f);
}
BENCHMARK(BM_RenderSampleHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
