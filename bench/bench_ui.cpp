// Interface costs per frame: a phone-sized HUD (on-screen joystick, a dozen
// buttons with labels, a health bar, a pause menu of 40 hidden widgets) with
// a finger dragging the joystick.
//
// Goals: a frame's input sampling and pointer routing, and the drawing list,
// each well under 0.1 ms, with no heap allocation in steady state (the
// allocation counter must read 0 per iteration).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counting allocations means replacing the global operators; once inlined,
// g++ sees malloc paired with these frees and warns about a mismatch that is
// not there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace afus {
namespace {

struct Hud {
    Hud() {
        set_log_to_stderr(false);
        input.set_screen_size({1920, 1080});
        Object& canvas = world.create_object("Canvas");
        canvas.add_component<Canvas>();
        auto& scaler = canvas.add_component<CanvasScaler>();
        scaler.ui_scale_mode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.reference_resolution = {1280, 720};
        world.create_object("EventSystem").add_component<EventSystem>();

        Object& stick = element(canvas, {-450, -200}, {240, 240});
        joystick = &stick.add_component<TouchJoystick>();
        Object& knob = world.create_object("Knob", &stick);
        joystick->knob = Ref<UiRect>(&knob.add_component<UiRect>());
        knob.add_component<Image>();

        for (int i = 0; i < 12; ++i) {
            Object& b = element(canvas, {200.0f + 90.0f * static_cast<float>(i % 4), -250.0f + 90.0f * static_cast<float>(i / 4)},
                                {80, 80});
            b.add_component<Button>();
            Object& label = world.create_object("Label", &b);
            label.add_component<UiRect>();
            label.add_component<Text>().text = "زر";
        }
        Object& bar = element(canvas, {-400, 320}, {300, 24});
        bar.get_component<Image>()->fill_method = Image::FillMethod::Horizontal;

        Object& menu = element(canvas, {0, 0}, {600, 500});
        for (int i = 0; i < 40; ++i) element(menu, {0, -200.0f + 10.0f * static_cast<float>(i)}, {400, 8}).add_component<Button>();
        menu.set_active(false);

        center = kCenter + Vec2{-450 * 1.5f, -200 * 1.5f};
        input.feed_touch(0, TouchPhase::Began, center);
        frame();
    }
    Object& element(Object& parent, Vec2 position, Vec2 size) {
        Object& o = world.create_object("Element", &parent);
        auto& r = o.add_component<UiRect>();
        r.anchored_position = position;
        r.size = size;
        o.add_component<Image>();
        return o;
    }
    void frame() { world.step_frame(1.0f / 60.0f); }

    static constexpr Vec2 kCenter = {960, 540};
    World world;
    InputSystem& input = world.system<InputSystem>();
    TouchJoystick* joystick = nullptr;
    Vec2 center;
};

void BM_FrameWithJoystickDrag(benchmark::State& state) {
    Hud hud;
    float t = 0;
    // Warm up: every buffer reaches its steady size.
    for (int i = 0; i < 10; ++i) {
        hud.input.feed_touch(0, TouchPhase::Moved, hud.center + Vec2{60 + static_cast<float>(i), 0});
        hud.frame();
    }
    long before = g_allocations.load();
    for (auto _ : state) {
        t += 1.0f;
        hud.input.feed_touch(0, TouchPhase::Moved, hud.center + Vec2{60 + std::fmod(t, 40.0f), 20});
        hud.frame();
        benchmark::DoNotOptimize(hud.input.axis_raw("Horizontal"));
    }
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithJoystickDrag);

void BM_CollectDrawItems(benchmark::State& state) {
    Hud hud;
    std::vector<UiDrawItem> items;
    collect_ui_draw_items(hud.world, {1920, 1080}, items);
    long before = g_allocations.load();
    for (auto _ : state) {
        collect_ui_draw_items(hud.world, {1920, 1080}, items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CollectDrawItems);

void BM_RaycastAll(benchmark::State& state) {
    Hud hud;
    std::vector<RaycastResult> hits;
    EventSystem* es = EventSystem::current(hud.world);
    es->raycast_all(hud.center, hits);
    for (auto _ : state) {
        es->raycast_all(hud.center, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_RaycastAll);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
