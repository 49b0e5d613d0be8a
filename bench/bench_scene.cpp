// Scene reload: a generated 2,000-object scene, three components each.
// Goal: at most 10 ms per reload (the parsed file is cached).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"

namespace afus {

// Gives the loader a mix of field kinds to fill: a number, a reference to another object and a
// list of vectors. The names passed to describe are the keys that make_content writes, so the two
// must change together.
class BenchMover : public Component {
    AFUS_COMPONENT(BenchMover, Component)
    static void describe(Describe<BenchMover>& d) {
        d.field("speed", &BenchMover::speed).field("target", &BenchMover::target).field("path", &BenchMover::path);
    }
    float speed = 1;
    ObjectRef target;
    std::vector<Vec3> path;
    // Empty on purpose: the measured frame should carry the reload, not game work.
    void update() override {}
};
class BenchFlag : public Component {
    AFUS_COMPONENT(BenchFlag, Component)
    static void describe(Describe<BenchFlag>& d) { d.field("on", &BenchFlag::on).field("label", &BenchFlag::label); }
    bool on = false;
    std::string label;
};
class BenchLink : public Component {
    AFUS_COMPONENT(BenchLink, Component)
    static void describe(Describe<BenchLink>& d) { d.field("other", &BenchLink::other); }
    // Points at a component rather than an object, which the scene file writes as
    // "#o1/BenchMover".
    Ref<BenchMover> other;
};
AFUS_DEFINE_COMPONENT(BenchMover)
AFUS_DEFINE_COMPONENT(BenchFlag)
AFUS_DEFINE_COMPONENT(BenchLink)

static std::string make_content() {
    namespace fs = std::filesystem;
    // The process id keeps two runs at the same time out of each other's folder. Within one run
    // both benchmarks use the same path, and each writes it afresh and removes it afterwards.
    fs::path dir = fs::temp_directory_path() / ("afus-bench-scene-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/build.json") << R"({ "scenes": [ "Big" ] })";
    // Closed when the function returns, so the file is complete before a caller loads it.
    std::ofstream f(dir / "scenes/Big.scene.json");
    f << "{ \"objects\": [\n";
    for (int i = 0; i < 2000; ++i) {
        // Each object refers to the next and the last wraps round, 1999 to 0, so nearly every
        // reference names an object that comes later in the file.
        int other = (i + 1) % 2000;
        // The comma goes before every entry but the first, since JSON allows none after the last.
        f << (i ? ",\n" : "") << "{ \"id\": \"o" << i << "\", \"position\": [" << i << ", 0, -0.98], \"tag\": \"T"
          << (i % 7) << "\", \"components\": [ { \"type\": \"BenchMover\", \"speed\": 2.5, \"target\": \"#o" << other
          << "\", \"path\": [[0,0,0],[1,2,3]] }, { \"type\": \"BenchFlag\", \"on\": true, \"label\": \"x\" },"
          << " { \"type\": \"BenchLink\", \"other\": \"#o" << other << "/BenchMover\" } ] }";
    }
    f << "\n] }\n";
    return dir.string();
}

static void BM_SceneReload2000(benchmark::State& state) {
    // The scene names its components by type, so they are registered before the load.
    register_component<BenchMover>();
    register_component<BenchFlag>();
    register_component<BenchLink>();
    std::string dir = make_content();
    set_content_root(dir);
    set_log_to_stderr(false);
    World w;
    auto& scenes = w.system<SceneManager>();
    // load_now returns an error text, empty on success. After SkipWithError the loop below runs no
    // iterations, and the folder is still removed. This load also leaves the parsed file cached
    // for the reloads.
    if (!scenes.load_now("Big").empty()) state.SkipWithError("scene did not load");
    for (auto _ : state) {
        scenes.request_reload();
        w.step_frame(0.016f);  // the reload happens at the end of this frame
    }
    state.counters["objects"] = static_cast<double>(w.object_count());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SceneReload2000)->Unit(benchmark::kMillisecond);

static void BM_SceneFirstLoadWithParse(benchmark::State& state) {
    std::string dir = make_content();
    set_content_root(dir);
    for (auto _ : state) {
        // A new World per iteration, so its construction and destruction are timed along with the
        // load.
        World w;
        auto& scenes = w.system<SceneManager>();
        benchmark::DoNotOptimize(scenes.load_now("Big"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SceneFirstLoadWithParse)->Unit(benchmark::kMillisecond);

}  // namespace afus

BENCHMARK_MAIN();
