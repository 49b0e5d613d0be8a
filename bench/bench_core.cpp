// Frame-loop dispatch: 10,000 components of which 1,000 define update.
// Goals: at most 5 ns per dispatched call, nothing for the 9,000 that define
// no phase, and no heap allocation per frame in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/world.h"

// Counting replacement of the global allocator, so the benchmark can report
// heap allocations per frame. g++ cannot see that new and delete here pair
// malloc with free, hence the pragma.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> g_allocations{0};
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace afus {

class Ticker : public Component {
    AFUS_COMPONENT(Ticker, Component)
    int ticks = 0;
    void update() override { ++ticks; }
};
class Idle : public Component {
    AFUS_COMPONENT(Idle, Component)
};
AFUS_DEFINE_COMPONENT(Ticker)
AFUS_DEFINE_COMPONENT(Idle)

static void build(World& w, int active, int idle) {
    for (int i = 0; i < active + idle; ++i) {
        Object& o = w.create_object("o");
        if (i % 10 == 0 && active > 0) o.add_component<Ticker>();
        else o.add_component<Idle>();
    }
    w.step_frame(0.016f);  // starts
}

static void BM_FrameDispatch(benchmark::State& state) {
    World w;
    build(w, 1000, 9000);
    for (int i = 0; i < 10; ++i) w.step_frame(0.016f);
    long before = g_allocations.load();
    for (auto _ : state) w.step_frame(0.016f);
    long per_frame = (g_allocations.load() - before) / static_cast<long>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(per_frame);
    state.counters["ns_per_call"] =
        benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch);

// The same frame with no component defining a phase: the cost of the 9,000 idle ones.
static void BM_FrameIdleOnly(benchmark::State& state) {
    World w;
    build(w, 0, 10000);
    for (auto _ : state) w.step_frame(0.016f);
}
BENCHMARK(BM_FrameIdleOnly);

static void BM_EmptyWorldFrame(benchmark::State& state) {
    World w;
    for (auto _ : state) w.step_frame(0.016f);
}
BENCHMARK(BM_EmptyWorldFrame);

static void BM_UpwardMessage(benchmark::State& state) {
    World w;
    Object& root = w.create_object("root");
    Object& mid = w.create_object("mid", &root);
    Object& leaf = w.create_object("leaf", &mid);
    leaf.add_component<Idle>();
    mid.add_component<Ticker>();
    long before = g_allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(w.send_message_upwards(leaf, "Afus"));
    state.counters["allocs"] = static_cast<double>(g_allocations.load() - before);
}
BENCHMARK(BM_UpwardMessage);

static void BM_FindFirstWithTag(benchmark::State& state) {
    World w;
    for (int i = 0; i < 2000; ++i) w.create_object("o").set_tag(i == 1500 ? "Player" : "Untagged");
    for (auto _ : state) benchmark::DoNotOptimize(w.find_first_with_tag("Player"));
}
BENCHMARK(BM_FindFirstWithTag);

}  // namespace afus

BENCHMARK_MAIN();
