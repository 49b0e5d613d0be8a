// Ads interface costs on the local ad network (no latency): what a frame pays
// while a banner shows, and one full interstitial cycle (load, show, close)
// through the answer queue.
#include <benchmark/benchmark.h>

#include "platform/ads/ads.h"
#include "platform/ads/local_ad_network.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {

using namespace afus;

LocalAdNetwork& instant_network(World& world) {
    auto& network = static_cast<LocalAdNetwork&>(AdsSystem::of(world).backend());
    network.settings().init_latency = 0;
    network.settings().load_latency = 0;
    return network;
}

void BM_AdsFrameWithBanner(benchmark::State& state) {
    set_log_to_stderr(false);
    World world;
    instant_network(world);
    auto banner = AdsSystem::of(world).create_banner("afus-local-test/banner/0001");
    banner->load();
    for (int i = 0; i < 3; ++i) world.step_frame(1.0f / 60.0f);
    for (auto _ : state) world.step_frame(1.0f / 60.0f);
    state.counters["visible"] = banner->is_visible();
}
BENCHMARK(BM_AdsFrameWithBanner)->Unit(benchmark::kMicrosecond);

void BM_AdsInterstitialCycle(benchmark::State& state) {
    set_log_to_stderr(false);
    World world;
    instant_network(world);
    int closed = 0;
    for (auto _ : state) {
        auto ad = AdsSystem::of(world).create_interstitial("afus-local-test/interstitial/0001");
        ad->on_loaded = [&] { ad->show(); };
        ad->on_closed = [&] { ++closed; };
        ad->load();
        world.step_frame(1.0f / 60.0f);  // loaded, shown
        world.step_frame(1.0f / 60.0f);  // opened
        (void)close_showing_ad(world);
        world.step_frame(1.0f / 60.0f);  // closed
    }
    state.counters["closed"] = closed;
}
BENCHMARK(BM_AdsInterstitialCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
