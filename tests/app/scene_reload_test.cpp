// The designer's loop: saves of the open scene's file and of the prefabs it
// places reload the level; a bad save keeps the running level and shows the
// loader's message until a good save; F5 reloads at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/registry.h"
#include "app/scene_reload.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace afus {
namespace {

namespace fs = std::filesystem;

std::string level_with_marker_at(float x, const char* marker_extra = "") {
    return std::string(R"({ "objects": [
  { "id": "marker", "name": "Marker", "position": [)") +
           std::to_string(x) + R"(, 0, 0], "components": [ { "type": "BoxCollider")" + marker_extra + R"( } ] },
  { "prefab": "asset:prefabs/crate.prefab.json", "id": "crate" }
] })";
}

std::string crate_at(float y) {
    return R"({ "object": { "name": "Crate", "position": [0, )" + std::to_string(y) +
           R"(, 0], "children": [ { "prefab": "asset:prefabs/lid.prefab.json" } ] } })";
}

constexpr const char* kLid = R"({ "object": { "name": "Lid" } })";

class SceneReload : public ::testing::Test {
protected:
    void SetUp() override {
        register_all_components();
        dir = fs::weakly_canonical(fs::temp_directory_path()) / ("afus-reload-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "prefabs");
        set_content_root(dir.string());
        level = (dir / "scenes" / "level.scene.json").string();
        crate = (dir / "prefabs" / "crate.prefab.json").string();
        save(level, level_with_marker_at(1));
        save(crate, crate_at(2));
        save((dir / "prefabs" / "lid.prefab.json").string(), kLid);
        ASSERT_EQ(scenes().load_now(level), "");
        reloader.update(0);
        EXPECT_EQ(reloader.reloads(), 0) << "opening the scene is not a reload";
    }
    void TearDown() override {
        set_content_root(AFUS_CONTENT_DIR);
        fs::remove_all(dir);
    }

    // Each save moves the file's time on by a second, so that even a file
    // system with coarse times sees it.
    void save(const std::string& path, const std::string& text) {
        std::ofstream(path) << text;
        fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(++saves));
    }
    SceneManager& scenes() { return world.system<SceneManager>(); }
    float x_of(const char* id) { return world.find_by_scene_id(id)->transform().position().x; }
    float y_of(const char* id) { return world.find_by_scene_id(id)->transform().position().y; }
    // Marks the running level, so that a rebuild shows.
    void touch_marker() { world.find_by_scene_id("marker")->transform().set_position({9, 0, 0}); }

    LogCapture log;
    World world;
    SceneReloader reloader{world.system<SceneManager>(), 0.25};
    fs::path dir;
    std::string level, crate;
    int saves = 0;
};

TEST_F(SceneReload, AGoodSaveReloadsAtTheNextPoll) {
    touch_marker();
    save(level, level_with_marker_at(2));
    reloader.update(0.1);  // a poll is not due yet: files are not looked at every frame
    EXPECT_FLOAT_EQ(x_of("marker"), 9);
    reloader.update(0.3);
    EXPECT_FLOAT_EQ(x_of("marker"), 2);
    EXPECT_EQ(reloader.reloads(), 1);
    EXPECT_EQ(reloader.message(), "");
    EXPECT_EQ(scenes().active_scene_name(), "level");
    reloader.update(0.6);  // nothing saved since
    EXPECT_EQ(reloader.reloads(), 1);
}

TEST_F(SceneReload, ABadSaveKeepsTheLevelAndShowsTheLoadersMessageUntilFixed) {
    touch_marker();
    save(level, level_with_marker_at(3, R"(, "sizee": [1, 1, 1])"));
    reloader.update(0.3);
    EXPECT_FLOAT_EQ(x_of("marker"), 9) << "the running level is kept";
    // The loader's own line: the file, the object's path and the field.
    World scratch;
    const std::string loader_says = scratch.system<SceneManager>().load_now(level);
    ASSERT_NE(loader_says, "");
    EXPECT_EQ(reloader.message(), loader_says);
    for (const char* part : {"level.scene.json", "Marker", "sizee"})
        EXPECT_NE(reloader.message().find(part), std::string::npos) << part << " in: " << reloader.message();
    EXPECT_TRUE(log.contains(loader_says + "; the running level is kept until the file loads"));

    // Shown as a red-bordered panel along the top, the message inside.
    std::vector<UiDrawItem> items;
    reloader.overlay({1280, 720}, items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_GT(items[0].color.r, 0.8f);
    EXPECT_LT(items[0].color.g, 0.2f);
    EXPECT_FLOAT_EQ(items[0].max.y, 720 - 12);
    EXPECT_LT(items[0].min.y, items[0].max.y);
    EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[2].text, reloader.message());

    reloader.update(0.6);  // the same bad file is not tried again
    EXPECT_EQ(reloader.reloads(), 0);
    EXPECT_NE(reloader.message(), "");

    save(level, level_with_marker_at(4));
    reloader.update(0.9);
    EXPECT_EQ(reloader.message(), "");
    EXPECT_FLOAT_EQ(x_of("marker"), 4);
    items.clear();
    reloader.overlay({1280, 720}, items);
    EXPECT_TRUE(items.empty());
}

TEST_F(SceneReload, PrefabsTheScenePlacesAreWatchedAndTheirSavesReload) {
    const std::vector<std::string> want = {level, crate, (dir / "prefabs" / "lid.prefab.json").string()};
    EXPECT_EQ(reloader.watched(), want);
    EXPECT_FLOAT_EQ(y_of("crate"), 2);
    save(crate, crate_at(5));
    reloader.update(0.3);
    EXPECT_FLOAT_EQ(y_of("crate"), 5);
    EXPECT_EQ(reloader.reloads(), 1);
    // Named as before, so the game's own reloads and exits still find it.
    EXPECT_EQ(scenes().active_scene_name(), "level");
    // The game's own reload (a death, Restart) builds the saved prefab too,
    // not the copy parsed before the save.
    ASSERT_EQ(scenes().load_now(level), "");
    EXPECT_FLOAT_EQ(y_of("crate"), 5);

    // A broken prefab: its message, the level kept.
    save(crate, "{ \"object\": ");
    reloader.update(0.6);
    EXPECT_NE(reloader.message().find("crate.prefab.json"), std::string::npos) << reloader.message();
    EXPECT_FLOAT_EQ(y_of("crate"), 5);
}

TEST_F(SceneReload, F5ReloadsAtOnceWithoutASave) {
    touch_marker();
    reloader.request_reload();
    reloader.update(0.01);
    EXPECT_FLOAT_EQ(x_of("marker"), 1);
    EXPECT_EQ(reloader.reloads(), 1);
}

TEST_F(SceneReload, TheGameOpeningAnotherSceneMovesTheWatchAndDropsTheMessage) {
    save(level, "{ not json");
    reloader.update(0.3);
    ASSERT_NE(reloader.message(), "");
    const std::string next = (dir / "scenes" / "next.scene.json").string();
    save(next, R"({ "objects": [ { "id": "marker", "name": "Marker" } ] })");
    ASSERT_EQ(scenes().load_now(next), "");
    reloader.update(0.31);
    EXPECT_EQ(reloader.message(), "");
    EXPECT_EQ(reloader.watched(), std::vector<std::string>{next});
}

}  // namespace
}  // namespace afus
