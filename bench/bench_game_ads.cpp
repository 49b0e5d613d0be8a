// The game's ad components on a level's frame and load, measured on the
// ad-zone fixture (the level's interstitials and an ad zone, placed from
// their prefabs) plus a top banner, over the local ad network:
//   steady frame: the banner shows and an interstitial waits, nothing else
//                 happens; allocations per frame (reported, goal 0 from our
//                 components: they take no per-frame phase)
//   zone cycle:   the player's entry shows the ad, the close, the reload
//                 and its answer (reported)
//   scene load:   the fixture's load and first frame, which a restart pays
//                 (reported; the ad objects are made on start)
#include <benchmark/benchmark.h>

#include "ads/banner_ad_manager.h"
#include "ads/interstitial_ad_manager.h"
#include "allocation_counter.h"
#include "app/registry.h"
#include "platform/ads/ads.h"
#include "platform/ads/local_ad_network.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"

namespace {

using namespace afus;

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kFixture = "scenes/fixtures/ads_zone.scene.json";

void quiet_setup() {
    register_all_components();
    set_log_to_stderr(false);
    set_prefs_path("");
}

// The fixture loaded, a top banner beside it, both ads ready.
void ready_level(World& world) {
    world.system<SceneManager>().load_now(kFixture);
    world.create_object("Top Banner").add_component<BannerAdManager>();
    for (int i = 0; i < 240; ++i) world.step_frame(kDt);
}

void BM_GameAdsSteadyFrame(benchmark::State& state) {
    quiet_setup();
    World world;
    ready_level(world);
    auto* manager = world.find_first_of_type<InterstitialAdManager>();
    const long long before = bench::allocations();
    long long frames = 0;
    for (auto _ : state) {
        world.step_frame(kDt);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["ready"] = manager && manager->is_ready();
}
BENCHMARK(BM_GameAdsSteadyFrame)->Unit(benchmark::kMicrosecond);

void BM_GameAdsZoneCycle(benchmark::State& state) {
    quiet_setup();
    World world;
    ready_level(world);
    auto* manager = world.find_first_of_type<InterstitialAdManager>();
    auto& network = static_cast<LocalAdNetwork&>(AdsSystem::of(world).backend());
    network.settings().load_latency = 0;
    long long shown = 0;
    for (auto _ : state) {
        manager->ShowAd();
        world.step_frame(kDt);  // opened: paused
        if (close_showing_ad(world).empty()) ++shown;
        world.step_frame(kDt);  // closed: resumed, reload asked
        world.step_frame(kDt);  // loaded
    }
    state.counters["shown"] = static_cast<double>(shown);
    state.counters["time_scale"] = world.time().time_scale;
}
BENCHMARK(BM_GameAdsZoneCycle)->Unit(benchmark::kMicrosecond);

void BM_GameAdsSceneLoad(benchmark::State& state) {
    quiet_setup();
    World world;
    auto& scenes = world.system<SceneManager>();
    for (auto _ : state) {
        scenes.load_now(kFixture);
        world.step_frame(kDt);
    }
}
BENCHMARK(BM_GameAdsSceneLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
