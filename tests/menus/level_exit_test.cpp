// The level's exit: what arriving shows and hides, and which scene it loads
// after its delay, falling back to the first scene (and saying why) when the
// next one is not in the build list.
#include "menus/level_exit.h"

#include <gtest/gtest.h>

#include <string>

#include "menus/register.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace afus {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The component types and the test content root must be in place before load_now reads the scene.
// The log is declared before the world, so it is there while the world is built and outlives it.
struct ExitScene {
    explicit ExitScene(const char* scene) {
        register_menus_components();
        set_content_root(AFUS_TEST_DATA_DIR "/menus/data");
        error = scenes.load_now(scene);
    }
    // The content root is set outside this object, so it has to be put back for the tests that
    // follow.
    ~ExitScene() { set_content_root(AFUS_CONTENT_DIR); }
    // Looked up afresh on each call, because a scene load replaces the objects and a kept
    // reference would dangle. The id must exist, as null is not checked.
    LevelExit& exit() { return *world.find_by_scene_id("exit")->get_component<LevelExit>(); }
    Object& object(const char* id) { return *world.find_by_scene_id(id); }
    void run_seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i) world.step_frame(kDt);
    }

    std::string error;
    LogCapture log;
    World world;
    SceneManager& scenes = world.system<SceneManager>();
};

// The two waits are 24 and 12 frames, so the load has to fall between 0.4 s and 0.6 s after the
// first arrival.
TEST(LevelExit, ArrivingShowsTheMessageHidesTheControlsAndLoadsAfterTheDelay) {
    ExitScene s("First");
    ASSERT_EQ(s.error, "");
    s.exit().Finish();
    EXPECT_TRUE(s.object("message").active_self());
    EXPECT_FALSE(s.object("controls").active_self());
    s.exit().Finish();  // arriving again starts no second load
    s.run_seconds(0.4f);
    EXPECT_EQ(s.scenes.active_scene_name(), "First") << "the message is read first";
    s.run_seconds(0.2f);
    EXPECT_EQ(s.scenes.active_scene_name(), "Second");
    EXPECT_FALSE(s.object("message").active_self()) << "a fresh scene";
    EXPECT_TRUE(s.log.lines().empty());
}

// An empty nextScene means the one after the current scene in the build list: First goes on to
// Second, while Second, the last, falls back to First with a warning.
TEST(LevelExit, WithoutTheNextSceneInTheBuildListItLoadsTheFirstAndSaysWhy) {
    struct Case {
        const char* scene;
        const char* next_scene;
        const char* loads;
        const char* warning;  // "" for none
    };
    const Case cases[] = {
        {"First", "", "Second", ""},
        {"First", "Second", "Second", ""},
        {"First", "Level2", "First",
         "LevelExit: \"Level2\" is not in the build list yet; loading the first scene, \"First\""},
        {"Second", "", "First",
         "LevelExit: no scene follows \"Second\" in the build list; loading the first scene, \"First\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " -> " + c.next_scene);
        ExitScene s(c.scene);
        ASSERT_EQ(s.error, "");
        s.exit().nextScene = c.next_scene;
        s.exit().Finish();
        s.run_seconds(0.6f);
        EXPECT_EQ(s.scenes.active_scene_name(), c.loads);
        // An empty warning reads as its terminator, 0, and then the log must hold nothing at all.
        if (*c.warning) {
            EXPECT_TRUE(s.log.contains(c.warning));
        } else {
            EXPECT_TRUE(s.log.lines().empty());
        }
    }
}

}  // namespace
}  // namespace afus
