// Save points and the resumed position: a save point stores where the player
// stands and disappears for good; a restarted level puts the player there; the
// main menu's new game changes no key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/time.h"
#include "progress/keys/progress_keys.h"
#include "progress/new_gameee.h"
#include "progress/save_player.h"
#include "progress/save_point.h"
#include "progress_fixture.h"

namespace afus {
namespace {

namespace k = progress_keys;
using test::ProgressLevel;

// Prefix, name and the save point's own position in the scene. Where the player stands on entering
// does not change this key.
const std::string kSave1 = "SavePoint_Save1_(10.00, 2.50, -4.00)";

// Finds the player on every call, since a reload replaces the scene's objects.
Vec3 player_at(ProgressLevel& level) { return level.object("player").transform().position(); }

using test::expect_near;
// An empty folder for one test, removed at the end. Declare it before the ProgressLevel that uses
// it, so that the level lets go of its file first. It needs a running test, because the folder's
// name comes from current_test_info.
struct TempFolder {
    TempFolder() {
        path = std::filesystem::temp_directory_path() /
               ("afus_progress_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, which would otherwise be read as an
        // earlier save.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
    std::filesystem::path path;
};

TEST(SavePoint, FirstRunStartsWhereTheSceneSaysWithEverySavePointPresent) {
    ProgressLevel level;
    ASSERT_EQ(level.error, "");
    expect_near(player_at(level), {1, 1, 0});
    EXPECT_TRUE(level.active("save1"));
    EXPECT_EQ(level.component<SavePoint>("save1").savePointID, "Save1_(10.00, 2.50, -4.00)");
    // Starting a level writes nothing; keys appear only once something is saved.
    EXPECT_TRUE(prefs().keys().empty());
}

TEST(SavePoint, EnteringWritesThePositionAndTheMarkInOneFlushAndARestartResumesThere) {
    TempFolder folder;
    const std::string file = folder.file("prefs.json");
    {
        // The inner scope ends this level before the next one opens the same file, as two runs of
        // the program would.
        ProgressLevel level("Progress", file);
        // 10.2 differs from the save point's own 10.00, so the checks can tell that the player's
        // position is stored and not the save point's.
        level.object("player").transform().set_position({10.2f, 2.5f, -4});
        level.enter("save1", "stranger");
        EXPECT_TRUE(level.active("save1")) << "only the player saves";
        EXPECT_FALSE(prefs().has_key(k::player_x));

        level.enter("save1");
        EXPECT_FALSE(level.active("save1"));
        EXPECT_FALSE(prefs().dirty()) << "the save point's flush carries the position too";
        // What a new run would read from the device.
        PrefsStore disk;
        // A separate store reads the file, so these checks see what was written to disk and not
        // the values prefs() holds in memory.
        ASSERT_TRUE(disk.open(file, BrokenPrefsFile::LeaveInPlace));
        EXPECT_EQ(disk.get_int(kSave1, 0), 1);
        EXPECT_FLOAT_EQ(disk.get_float(k::player_x), 10.2f);
        EXPECT_FLOAT_EQ(disk.get_float(k::player_y), 2.5f);
        EXPECT_FLOAT_EQ(disk.get_float(k::player_z), -4.0f);
        EXPECT_EQ(disk.get_string(k::player_scene), "Progress");

        // This position is not saved, so the restart must go back to 10.2 and not to 15.
        level.object("player").transform().set_position({15, 0, 0});  // walked on, then died
        level.reload();
        expect_near(player_at(level), {10.2f, 2.5f, -4});
        EXPECT_FALSE(level.active("save1")) << "used in this run";
        EXPECT_TRUE(level.active("save2"));
        const SavePlayer& saver = level.component<SavePlayer>("saver");
        EXPECT_FLOAT_EQ(saver.x, 10.2f);
    }
    // The next run of the program, from the file alone.
    ProgressLevel next("Progress", file);
    expect_near(player_at(next), {10.2f, 2.5f, -4});
    EXPECT_FALSE(next.active("save1"));
    EXPECT_TRUE(next.log.lines().empty());
}

// All save points write the same position keys, so the later entry replaces the earlier one. Their
// marks are separate keys, which is why both points stay gone.
TEST(SavePoint, TheLastSavePointReachedWins) {
    ProgressLevel level;
    level.object("player").transform().set_position({10, 2.5f, -4});
    level.enter("save1");
    level.object("player").transform().set_position({20, 0.5f, 0});
    level.enter("save2");
    level.reload();
    expect_near(player_at(level), {20, 0.5f, 0});
    EXPECT_FALSE(level.active("save1"));
    EXPECT_FALSE(level.active("save2"));
}

TEST(SavePlayer, OnlyAllThreePositionKeysRestoreAPosition) {
    const std::string_view keys[] = {k::player_x, k::player_y, k::player_z};
    // -1 leaves no key out. With 1, x and z are stored as 7 but y is absent, and the player must
    // stay at the scene's (1, 1, 0) instead of landing on a mix such as (7, 1, 7).
    for (int missing = -1; missing < 3; ++missing) {
        SCOPED_TRACE(missing < 0 ? std::string("none missing") : std::string(keys[missing]) + " missing");
        ProgressLevel level;
        for (int i = 0; i < 3; ++i)
            if (i != missing) prefs().set_float(keys[i], 7.0f);
        level.reload();
        expect_near(player_at(level), missing < 0 ? Vec3{7, 7, 7} : Vec3{1, 1, 0});
    }
}

TEST(SavePlayer, APositionSavedInOneLevelIsNotAppliedToAnother) {
    ProgressLevel level;
    level.object("player").transform().set_position({10, 2.5f, -4});
    level.enter("save1");
    // The save stored the scene name Progress beside the position, so Other leaves its player at
    // its own start. The keys are kept, and going back to Progress applies them again.
    level.load("Other");
    expect_near(player_at(level), {0, 0, 0});
    level.load("Progress");
    expect_near(player_at(level), {10, 2.5f, -4});

    // A position stored before the scene was kept beside it applies everywhere.
    prefs().delete_key(k::player_scene);
    level.load("Other");
    expect_near(player_at(level), {10, 2.5f, -4});
}

TEST(SavePoint, WithoutItsSavePlayerItSaysSoAndStaysArmed) {
    ProgressLevel level;
    // The reference is cleared after the level has started, so the entry itself has to notice that
    // it is missing. Writing the mark without a position would use up the save point with nothing
    // to resume from.
    level.component<SavePoint>("save1").pp = Ref<SavePlayer>();
    level.enter("save1");
    EXPECT_TRUE(level.active("save1"));
    EXPECT_FALSE(prefs().has_key(kSave1));
    EXPECT_TRUE(level.log.contains_fragment("no SavePlayer (pp)"));
}

TEST(SavePoint, AFailedWriteIsLoggedOnceAndTheGameGoesOnWithTheValuesInMemory) {
    TempFolder folder;
    // A file where the store's folder should be: nothing can be written there.
    const std::string blocker = folder.file("blocker");
    { std::FILE* f = std::fopen(blocker.c_str(), "w"); std::fclose(f); }
    // The store's parent path is an ordinary file, so the folder cannot be made and every flush
    // fails.
    ProgressLevel level("Progress", blocker + "/prefs.json");
    level.object("player").transform().set_position({10, 2.5f, -4});
    // Removes anything logged while loading, so the single line counted below belongs to the save.
    level.log.clear();
    level.enter("save1");
    EXPECT_FALSE(level.active("save1"));
    EXPECT_EQ(level.log.lines().size(), 1u);
    EXPECT_TRUE(level.log.contains_fragment("not saved"));
    EXPECT_TRUE(prefs().dirty()) << "still pending for the next flush";
    // The reload reads the values still held in memory, so the position and the mark apply
    // although neither reached the disk.
    level.reload();
    expect_near(player_at(level), {10, 2.5f, -4});
    EXPECT_FALSE(level.active("save1"));
}

TEST(NewGAMEEE, ANewGameLoadsAfterTwoScaledSecondsAndChangesNoKey) {
    ProgressLevel level("Menu");
    prefs().set_int(kSave1, 1);
    prefs().set_float(k::player_x, 10);
    prefs().set_float(k::player_y, 2.5f);
    prefs().set_float(k::player_z, -4);
    prefs().set_string(k::player_scene, "Progress");
    const auto before = prefs().entries().size();

    // With the scale at 0, the 3 seconds stepped below add nothing to the two-second wait, which
    // starts counting only when the scale is back at 1.
    level.world.time().time_scale = 0;
    level.component<NewGAMEEE>("menu").NewGamee();
    level.run_seconds(3);
    EXPECT_EQ(level.scenes.active_scene_name(), "Menu") << "scaled time stands still";
    level.world.time().time_scale = 1;
    // 114 frames, just short of two seconds; the 12 stepped next bring it to 126, or 2.1 s. The
    // two checks close in on the delay from both sides.
    level.run_seconds(1.9f);
    EXPECT_EQ(level.scenes.active_scene_name(), "Menu");
    level.run_seconds(0.2f);
    ASSERT_EQ(level.scenes.active_scene_name(), "Progress");
    // Lets the new level's components start, which is when the saved position and the save point's
    // mark are applied.
    level.frames(1);
    EXPECT_EQ(prefs().entries().size(), before);
    expect_near(player_at(level), {10, 2.5f, -4});
    EXPECT_FALSE(level.active("save1"));
}

TEST(NewGAMEEE, ANewGameGoesToTheLevelWhoseSavePointWroteThePosition) {
    struct Case {
        const char* saved_scene;  // nullptr: no scene key
        bool position;            // the three position keys exist
        const char* loads;
        bool resumes;  // the player stands at the saved position
    };
    // The scene and the position are decided separately. Level9 cannot be loaded, so Progress is
    // chosen instead, and since the stored name is not Progress either, the position is ignored
    // and the player starts at (1, 1, 0).
    const Case cases[] = {
        {"Other", true, "Other", true},
        {"Other", false, "Progress", false},   // no position to resume at
        {"Level9", true, "Progress", false},   // not in the build list; not this level's position
        {nullptr, true, "Progress", true},     // saved before the scene was kept: applies anywhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved_scene ? c.saved_scene : "(no scene key)");
        ProgressLevel level("Menu");
        if (c.saved_scene) prefs().set_string(k::player_scene, c.saved_scene);
        if (c.position)
            for (std::string_view key : {k::player_x, k::player_y, k::player_z}) prefs().set_float(key, 3);
        // The choice is checked before the delayed load begins, so a wrong choice can be told from
        // a load that went wrong.
        EXPECT_EQ(level.component<NewGAMEEE>("menu").scene_to_load(), c.loads);
        level.component<NewGAMEEE>("menu").NewGamee();
        level.run_seconds(2.1f);
        EXPECT_EQ(level.scenes.active_scene_name(), c.loads);
        level.frames(1);
        // The cases that do not resume all load Progress, so the expected start is that scene's
        // (1, 1, 0).
        expect_near(player_at(level), c.resumes ? Vec3{3, 3, 3} : Vec3{1, 1, 0});
    }
}

TEST(NewGAMEEE, QuitWaitsOneScaledSecond) {
    ProgressLevel level("Menu");
    level.component<NewGAMEEE>("menu").QuitGame();
    // 54 frames, just under the second; the 12 that follow make 66, or 1.1 s, so the request must
    // fall between the two checks.
    level.run_seconds(0.9f);
    EXPECT_FALSE(level.world.quit_requested());
    level.run_seconds(0.2f);
    EXPECT_TRUE(level.world.quit_requested());
}

}  // namespace
}  // namespace afus
