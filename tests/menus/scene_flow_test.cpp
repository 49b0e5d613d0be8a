// The scene flow's components: the pause menu's time-scale rule on every
// path, GamePause's real-time wait, ristParti's scaled one, and the two
// components that act at a video's end.
#include <gtest/gtest.h>

#include <string>

#include "menus/game_actions.h"
#include "menus/game_pause.h"
#include "menus/register.h"
#include "menus/rist_parti.h"
#include "menus/video_end.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/device/vibration.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"
#include "platform/video/video.h"

namespace afus {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kNext = "scenes/fixtures/menus_next.scene.json";

// Loads a fixture scene into a world of its own. The register calls come before load_now, which
// needs the component types to build the scene's objects. The error is assigned in the
// constructor's body, once the members exist, and each test asserts that it is empty before
// touching an object.
struct Flow {
    explicit Flow(const char* scene = "scenes/fixtures/menus_flow.scene.json") {
        register_ui_components();
        register_video_components();
        register_menus_components();
        error = scenes.load_now(scene);
    }
    Object* object(const char* id) { return world.find_by_scene_id(id); }
    template <class T>
    T& component(const char* id) {
        // Both lookups are dereferenced unchecked, so the id and the component must be in the
        // current scene. The reference is good only until a load replaces that scene.
        return *object(id)->get_component<T>();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.step_frame(kDt);
    }
    void run_seconds(float s) { run(static_cast<int>(s / kDt + 0.5f)); }
    float time_scale() { return world.time().time_scale; }
    // The object with this id belongs to the scene being loaded, not to the starting one, so
    // finding it proves that the change has happened.
    bool arrived() { return object("arrived") != nullptr; }

    LogCapture log;
    World world;
    SceneManager& scenes = world.system<SceneManager>();
    std::string error;
};

// Each row is checked straight after the operation, with no frame in between, so a load is still
// pending and the old scene's panels can still be read. HideObject, for instance, restores the
// scale to 1 and hides the other object but leaves the pause panel up, while ResumeGame does the
// reverse with the two objects.
TEST(GameActions, EveryOperationFromAPausedGameSetsTheTimeScaleItsRowGives) {
    struct Case {
        void (GameActions::*operation)();
        const char* name;
        float time_scale;
        bool panel_shows;  // the pause panel (objectToShow) afterwards
        bool other_shows;  // objectToHide afterwards
        bool loads;
        bool quits;
    };
    const Case cases[] = {
        {&GameActions::ExitGame, "ExitGame", 1, true, true, false, true},
        {&GameActions::RestartScene, "RestartScene", 1, true, true, true, false},
        {&GameActions::HideObject, "HideObject", 1, true, false, false, false},
        {&GameActions::ShowObjectAndPause, "ShowObjectAndPause", 0, true, true, false, false},
        {&GameActions::BackToMainMenu, "BackToMainMenu", 1, true, true, true, false},
        {&GameActions::ResumeGame, "ResumeGame", 1, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        ASSERT_EQ(f.error, "");
        GameActions& actions = f.component<GameActions>("actions");
        // Pausing first gives each row a scale of 0 and a visible panel to start from, so a 1
        // afterwards can only come from the operation.
        actions.ShowObjectAndPause();
        f.run(2);
        ASSERT_EQ(f.time_scale(), 0);
        ASSERT_TRUE(f.object("panel")->active_self());
        (actions.*c.operation)();
        EXPECT_EQ(f.time_scale(), c.time_scale);
        EXPECT_EQ(f.object("panel")->active_self(), c.panel_shows);
        EXPECT_EQ(f.object("other")->active_self(), c.other_shows);
        EXPECT_EQ(f.scenes.load_pending(), c.loads);
        EXPECT_EQ(f.world.quit_requested(), c.quits);
        EXPECT_EQ(f.log.contains("Game Closed"), c.quits);
    }
}

TEST(GameActions, RestartFromAPausedGameReloadsTheSceneRunning) {
    Flow f;
    ASSERT_EQ(f.error, "");
    f.component<GameActions>("actions").ShowObjectAndPause();
    f.run(3);
    double paused_at = f.world.time().time;
    f.component<GameActions>("actions").RestartScene();
    f.run(1);
    EXPECT_FALSE(f.object("panel")->active_self()) << "a fresh copy of the scene";
    f.run(30);
    EXPECT_EQ(f.time_scale(), 1);
    // The 31 frames are the one that carries out the reload plus the 30 after it: game time
    // already runs at full scale in the reload frame.
    EXPECT_NEAR(f.world.time().time - paused_at, 31 * kDt, 1e-4);
}

// With both references cleared the operations still have to set the time scale, to 0 and then to
// 1, without logging a complaint.
TEST(GameActions, EmptyPanelsAreSkipped) {
    Flow f;
    ASSERT_EQ(f.error, "");
    GameActions& actions = f.component<GameActions>("actions");
    actions.objectToShow.reset();
    actions.objectToHide.reset();
    actions.ShowObjectAndPause();
    EXPECT_EQ(f.time_scale(), 0);
    actions.HideObject();
    actions.ResumeGame();
    EXPECT_EQ(f.time_scale(), 1);
    EXPECT_TRUE(f.log.lines().empty());
}

TEST(GamePause, PauseAndResumeSetTheTimeScale) {
    Flow f;
    ASSERT_EQ(f.error, "");
    GamePause& pause = f.component<GamePause>("pause");
    // Built outside the scene, so it shows the class defaults and not values the fixture may have
    // set.
    GamePause fresh;
    EXPECT_EQ(fresh.delay, 3.0f);
    EXPECT_EQ(fresh.sceneName, "Level2");
    pause.Pause();
    f.run(10);
    EXPECT_EQ(f.world.time().time, 0) << "scaled time stands still";
    pause.Resume();
    f.run(10);
    EXPECT_NEAR(f.world.time().time, 10 * kDt, 1e-5);
}

// The button's wait is in real seconds, so it ends while paused, and the
// scene it loads runs: the scene manager starts every scene at time scale 1.
TEST(GamePause, TheButtonChangesSceneAfterItsRealTimeDelayEvenWhenPaused) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Flow f;
        ASSERT_EQ(f.error, "");
        f.run(1);  // start: the click handler
        f.world.time().time_scale = scale;
        f.component<Button>("changeButton").press();
        // This is 174 frames and the next wait 9 more: 2.9 s is short of the delay and 3.05 s is
        // past it, at either time scale.
        f.run_seconds(2.9f);
        EXPECT_FALSE(f.arrived());
        f.run_seconds(0.15f);
        ASSERT_TRUE(f.arrived());
        EXPECT_EQ(f.time_scale(), 1);
        double t = f.world.time().time;
        f.run(6);
        EXPECT_NEAR(f.world.time().time - t, 6 * kDt, 1e-5) << "the new scene is not frozen";
    }
}

TEST(GamePause, GoToSceneAfterDelayTakesItsOwnDelayAndEveryClickStartsAWait) {
    Flow f;
    ASSERT_EQ(f.error, "");
    GamePause& pause = f.component<GamePause>("pause");
    // The 0.5 s passed in is what counts, not the component's own delay: nothing after 27 frames,
    // arrived by 33.
    pause.GoToSceneAfterDelay(0.5f, kNext);
    f.run_seconds(0.45f);
    EXPECT_FALSE(f.arrived());
    f.run_seconds(0.1f);
    EXPECT_TRUE(f.arrived());

    // Two clicks a second apart: the first wait to end changes scene.
    Flow g;
    ASSERT_EQ(g.error, "");
    g.component<GamePause>("pause").delay = 1;
    g.run(1);
    g.component<Button>("changeButton").press();
    g.run_seconds(0.5f);
    g.component<Button>("changeButton").press();
    // This ends 1.05 s after the first click but only 0.55 s after the second, so the arrival
    // belongs to the first wait. Had the second click restarted it, the change would come at 1.5
    // s.
    g.run_seconds(0.55f);
    EXPECT_TRUE(g.arrived());
}

TEST(GamePause, AnUnknownSceneIsTheSceneManagersErrorAndTheSceneRunsOn) {
    Flow f;
    ASSERT_EQ(f.error, "");
    f.component<GamePause>("pause").GoToSceneAfterDelay(0.1f, "NoSuchScene");
    // Ten frames are well past the 0.1 s wait, which takes about six, so the load has been tried
    // and has failed by now.
    f.run(10);
    EXPECT_TRUE(f.object("actions"));
    EXPECT_TRUE(f.log.contains_fragment("NoSuchScene"));
}

TEST(ristParti, AClickBuzzesLogsTheGameTimeAroundItsScaledWaitThenLoads) {
    Flow f;
    ASSERT_EQ(f.error, "");
    f.run(30);  // game time 0.5
    // The counter lives outside the world, so buzzes from earlier tests could still be in it.
    reset_vibration_count();
    f.component<Button>("ristButton").press();
    EXPECT_EQ(vibration_count(), 1u);
    ASSERT_EQ(f.log.lines().size(), 1u);
    EXPECT_EQ(f.log.lines()[0].text, "0.5");
    f.run_seconds(0.95f);
    EXPECT_FALSE(f.arrived());
    f.run_seconds(0.1f);
    ASSERT_TRUE(f.arrived());
    ASSERT_EQ(f.log.lines().size(), 2u);
    // The wait ends on a whole frame, so the logged time may miss 1.5 by a frame or so.
    EXPECT_NEAR(std::stof(f.log.lines()[1].text), 1.5f, 1.5f * kDt);
}

// The wait counts scaled time, so 600 frames at scale 0 add nothing to it. It is held, not
// cancelled: 63 frames at scale 1 then finish it.
TEST(ristParti, WithTheGamePausedTheSceneNeverChanges) {
    Flow f;
    ASSERT_EQ(f.error, "");
    f.run(1);
    f.world.time().time_scale = 0;
    f.component<Button>("ristButton").press();
    f.run_seconds(10);
    EXPECT_FALSE(f.arrived());
    EXPECT_EQ(f.log.lines().size(), 1u) << "only the time before the wait";
    f.world.time().time_scale = 1;
    f.run_seconds(1.05f);
    EXPECT_TRUE(f.arrived());
}

TEST(VideoEnd, VideoScraptLoadsItsSceneWhenTheClipEndsAndNotBefore) {
    for (float scale : {1.0f, 0.0f}) {  // the video clock is real time: an interlude entered paused ends
        SCOPED_TRACE(scale);
        Flow f("scenes/fixtures/menus_video.scene.json");
        ASSERT_EQ(f.error, "");
        f.world.time().time_scale = scale;
        // 57 frames here and 6 below put the two checks on either side of the clip's end.
        f.run_seconds(0.95f);
        EXPECT_FALSE(f.arrived());
        EXPECT_FALSE(f.log.contains("Video Is Over"));
        f.run_seconds(0.1f);
        EXPECT_TRUE(f.arrived());
        EXPECT_EQ(f.log.count("Video Is Over"), 1u);
    }
}

TEST(VideoEnd, lafaaaaaaaShowsTheSceneAndHidesTheMusicWhenTheClipEnds) {
    Flow f("scenes/fixtures/menus_video.scene.json");
    ASSERT_EQ(f.error, "");
    f.component<VideoScrapt>("next").vid.reset();  // stays in this scene
    f.run_seconds(0.95f);
    EXPECT_FALSE(f.object("after")->active_self());
    EXPECT_TRUE(f.object("music")->active_self());
    f.run_seconds(0.1f);
    EXPECT_TRUE(f.object("after")->active_self());
    EXPECT_FALSE(f.object("music")->active_self());
    EXPECT_FALSE(f.object("music2")->active_self());
    EXPECT_TRUE(f.log.lines().empty());
}

TEST(VideoEnd, AComponentGoneBeforeTheEndHearsNothing) {
    Flow f("scenes/fixtures/menus_video.scene.json");
    ASSERT_EQ(f.error, "");
    // Two frames let both components start and subscribe to the player. Once destroyed they must
    // be off its listener list, or the clip's end would call into objects that are gone.
    f.run(2);
    f.world.destroy(*f.object("next"));
    f.world.destroy(*f.object("swap"));
    f.run_seconds(1.1f);
    EXPECT_FALSE(f.arrived());
    EXPECT_FALSE(f.object("after")->active_self());
    EXPECT_EQ(f.object("screen")->get_component<VideoPlayer>()->loop_point_reached.listener_count(), 0u);
}

}  // namespace
}  // namespace afus
