// Progress that lasts, measured on a level shaped like a played one: 200
// coins (all collected and saved), a save point, a coin manager, a lives
// counter and the saved position, with the store in a real file.
//   save point write: SavePosition, the used mark and the atomic flush of a
//                     store holding 200 coin keys (to a file; and in memory) (reported)
//   level reload with 200 collected coins stored: the load, every coin's
//                     key look-up on start and the first frame  <= 10 ms
//
// The level is written to a temporary content folder, so the figures do not
// move when the game's own levels change.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/registry.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "progress/keys/progress_keys.h"
#include "progress/save_point.h"

namespace afus {
namespace {

constexpr int kCoins = 200;

Vec3 coin_position(int i) { return {0.5f * static_cast<float>(i), 1.0f + 0.25f * static_cast<float>(i % 4), -0.98f}; }

// The temporary content folder with the level, and the preferences file path.
struct PlayedLevel {
    std::filesystem::path folder;
    std::string prefs_file;

    PlayedLevel() {
        folder = std::filesystem::temp_directory_path() / "afus_bench_progress";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "scenes");
        std::ofstream(folder / "scenes" / "build.json") << R"({ "scenes": [ "Played" ] })";
        std::ofstream scene(folder / "scenes" / "Played.scene.json");
        scene << R"({ "objects": [
  { "id": "player", "name": "Player", "tag": "Player", "position": [1, 1, -0.98],
    "components": [ { "type": "BoxCollider" } ] },
  { "id": "saver", "name": "SavePlayer", "components": [ { "type": "SavePlayer", "player": "#player" } ] },
  { "id": "save", "name": "Save1", "position": [10, 2.5, -0.98],
    "components": [ { "type": "BoxCollider", "isTrigger": true }, { "type": "SavePoint", "pp": "#saver" } ] },
  { "id": "manager", "name": "CoinManager", "components": [ { "type": "CoinManager" } ] },
  { "id": "lives", "name": "Lives", "components": [ { "type": "Sihaaa" } ] })";
        for (int i = 0; i < kCoins; ++i) {
            const Vec3 p = coin_position(i);
            scene << ",\n  { \"name\": \"Coin\", \"position\": [" << p.x << ", " << p.y << ", " << p.z
                  << "], \"components\": [ { \"type\": \"BoxCollider\", \"isTrigger\": true }, { \"type\": \"Coin\" } ] }";
        }
        scene << " ] }\n";
        scene.close();
        prefs_file = (folder / "prefs.json").string();

        register_all_components();
        set_log_to_stderr(false);
        set_content_root(folder.string());
        set_prefs_path(prefs_file);
        PrefsStore& store = prefs();
        for (int i = 0; i < kCoins; ++i) store.set_int(progress_keys::coin_key(coin_position(i)), 1);
        store.set_int(progress_keys::lives, 2);
        store.flush();
    }
    ~PlayedLevel() {
        set_prefs_path("");
        std::filesystem::remove_all(folder);
    }
};

PlayedLevel& played_level() {
    static PlayedLevel level;
    return level;
}

void save_point_write(benchmark::State& state, bool to_file) {
    PlayedLevel& level = played_level();
    set_prefs_path(level.prefs_file);
    if (!to_file) {
        // The same store, kept in memory: the cost without the device.
        std::vector<PrefsEntry> entries = prefs().entries();
        set_prefs_path("");
        for (const PrefsEntry& e : entries) prefs().set_int(e.key, e.int_value);
    }
    World world;
    std::string error = world.system<SceneManager>().load_now("Played");
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    world.step_frame(1.0f / 60.0f);
    Object& save = *world.find_by_scene_id("save");
    SavePoint& point = *save.get_component<SavePoint>();
    Collider& player = *world.find_by_scene_id("player")->get_component<Collider>();
    float x = 10;
    for (auto _ : state) {
        save.set_active(true);
        world.find_by_scene_id("player")->transform().set_position({x += 0.01f, 2.5f, -0.98f});
        point.on_trigger_enter(player);
    }
    if (!prefs().last_error().empty()) state.SkipWithError(prefs().last_error().c_str());
    state.counters["stored_keys"] = static_cast<double>(prefs().keys().size());
    set_prefs_path(level.prefs_file);
}

void BM_SavePointWriteToFile(benchmark::State& state) { save_point_write(state, true); }
void BM_SavePointWriteInMemory(benchmark::State& state) { save_point_write(state, false); }

void BM_LevelReloadWith200CoinsStored(benchmark::State& state) {
    PlayedLevel& level = played_level();
    set_prefs_path(level.prefs_file);
    World world;
    SceneManager& scenes = world.system<SceneManager>();
    std::string error = scenes.load_now("Played");
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        scenes.request_reload();
        world.step_frame(1.0f / 60.0f);  // the reload happens at the end of this frame
        world.step_frame(1.0f / 60.0f);  // starts: every coin looks up its key and hides
    }
    int hidden = 0;
    for (const Object* root : world.roots())
        if (root->name() == "Coin" && !root->active_self()) ++hidden;
    if (hidden != kCoins) state.SkipWithError("the stored coins were not hidden");
    state.counters["coins_hidden"] = hidden;
}

BENCHMARK(BM_SavePointWriteToFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavePointWriteInMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelReloadWith200CoinsStored)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
