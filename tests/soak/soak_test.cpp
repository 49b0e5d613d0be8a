// The soak's own machinery: the stuck watch, the random player's spells and
// a run's replay playing the same game again through the scenario runner.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include <unistd.h>

#include "app/registry.h"
#include "app/scenario.h"
#include "platform/core/content.h"
#include "soak.h"

namespace afus {
namespace {

// Drives the stuck watch and the random player directly, at a fixed step of a sixtieth of a
// second, so those tests need no world or level. The helpers build synthetic frames, collect the
// player's events with their frame numbers, and flatten them to text that can be compared or
// searched. The replay tests first pin the exact scenario text, then go the whole way round: a
// short soak writes its runs as files, and the scenario runner must play them back without a
// failure.
constexpr float kDt = 1.0f / 60.0f;

// ---------------------------------------------------------------- stuck watch
struct WatchCase {
    const char* name;
    float seconds;
    // The frame at time t.
    std::function<StuckSample(float t)> frame;
    // The answer expected from the last frame sampled, not whether the watch was ever stuck on the
    // way.
    bool stuck;
};

// Position and state come out the same on every call, so a case that wants movement or a state
// change has to add it to the sample itself.
StuckSample still(bool input, bool hold = false) {
    StuckSample s;
    s.player = true;
    s.position = {1, 2, 3};
    s.state = "Blend Tree";
    s.move_input = input;
    s.hold = hold;
    return s;
}

TEST(SoakStuckWatch, CountsOnlyStillFramesWithMoveInputOutsideHolds) {
    const WatchCase cases[] = {
        {"still with input past the limit", 61, [](float) { return still(true); }, true},
        {"still with input short of it", 59, [](float) { return still(true); }, false},
        {"still without input", 120, [](float) { return still(false); }, false},
        {"input half the time: 122 s for 61 s of input", 122,
         [](float t) { return still(static_cast<int>(t) % 2 == 0); }, true},
        {"held on purpose (paused, dead)", 120, [](float) { return still(true, true); }, false},
        {"a hold in the middle does not count", 100, [](float t) { return still(true, t > 20 && t < 60); }, false},
        {"a step every 50 s", 120,
         [](float t) {
             StuckSample s = still(true);
             // The offset is 0 until 50 s, then 0.1, then 0.2 from 100 s. A 0.1 m step is well
             // over kStill (0.02), so no still stretch lasts longer than 50 s and the 60 s limit
             // is not reached.
             s.position.x += static_cast<float>(static_cast<int>(t / 50)) * 0.1f;
             return s;
         },
         false},
        {"drift under the stillness threshold", 61,
         [](float t) {
             StuckSample s = still(true);
             // The hero swings between two spots 0.01 m apart, one second at each, which stays
             // under kStill and so must still count as standing still.
             s.position.x += 0.01f * (static_cast<int>(t) % 2);
             return s;
         },
         true},
        {"a state change every 40 s", 120,
         [](float t) {
             StuckSample s = still(true);
             // The state changes at 40 s and again at 80 s while the position stays put, so only
             // the state comparison can restart the count here.
             s.state = static_cast<int>(t / 40) % 2 ? "a3yoya9HAJA" : "Blend Tree";
             return s;
         },
         false},
        {"no hero", 120,
         [](float) {
             StuckSample s = still(true);
             s.player = false;
             return s;
         },
         false},
    };
    for (const WatchCase& c : cases) {
        // A new watch for each case, with the default 60 s limit, so no count carries over from
        // the case before.
        StuckWatch watch;
        bool stuck = false;
        const int frames = static_cast<int>(c.seconds / kDt);
        // The time is worked out from the frame index rather than summed up, so rounding does not
        // build up over thousands of frames.
        for (int i = 0; i < frames; ++i) stuck = watch.sample(c.frame(static_cast<float>(i) * kDt), kDt);
        EXPECT_EQ(stuck, c.stuck) << c.name << " (" << watch.still_seconds() << " s counted)";
    }
}

TEST(SoakStuckWatch, ResetForgetsTheCount) {
    // With a limit of 1 s (60 frames), 50 frames fall short. Without the reset the next 50 would
    // make 100 and trip the watch; with it they are 50 again, and the last 20 make 70, clearly
    // past the limit.
    StuckWatch watch(1);
    for (int i = 0; i < 50; ++i) watch.sample(still(true), kDt);
    watch.reset();  // a scene load
    bool stuck = false;
    for (int i = 0; i < 50; ++i) stuck = watch.sample(still(true), kDt);
    EXPECT_FALSE(stuck);
    for (int i = 0; i < 20; ++i) stuck = watch.sample(still(true), kDt);
    EXPECT_TRUE(stuck);
}

// ---------------------------------------------------------------- random player
struct Stream {
    // Frame number and event, in the order the player gave them; several events may share a frame.
    std::vector<std::pair<int, SoakInput>> events;
};

// The targets stay the same throughout, the game is never paused and no ad is up, so an ad event
// in this stream is an error.
Stream play(std::uint32_t seed, int frames, const std::vector<TapTarget>& targets) {
    RandomPlayer p(seed);
    Stream s;
    for (int f = 0; f < frames; ++f)
        for (const SoakInput& i : p.next_frame(kDt, targets, false)) s.events.emplace_back(f, i);
    return s;
}

// Runs the fields together without separators: Space pressed at frame 12 reads "12:1Space01000;",
// which is kind 1, the name, button 0, down 1, then a zero value and position.
std::string describe(const Stream& s) {
    std::ostringstream o;
    for (const auto& [f, i] : s.events)
        o << f << ":" << static_cast<int>(i.kind) << i.name << i.button << i.down << i.value << i.at.x << i.at.y << ";";
    return o.str();
}

TEST(SoakRandomPlayer, HoldsInputForSpellsAndReleasesWhatItPresses) {
    const std::vector<TapTarget> jump{{{1100, 80}, {1200, 180}}};
    const int frames = 10 * 60 * 60;  // ten minutes
    const Stream s = play(7, frames, jump);

    // The move axis is held for spells: at most one change every 0.4 s.
    std::map<std::string, int> last_change;
    int changes = 0, taps = 0;
    std::map<std::string, int> held;  // control -> frame pressed
    for (const auto& [f, i] : s.events) {
        std::string control;
        switch (i.kind) {
            case SoakInput::Kind::Axis:
                // Letting go (value 0) is not counted, so the gap is measured from one given
                // direction to the next; 24 frames are 0.4 s.
                if (i.name == "Horizontal" && i.value != 0) {
                    // Looked up first because operator[] would insert a 0, and the first direction
                    // would then be measured from frame 0.
                    if (last_change.count(i.name)) {
                        EXPECT_GE(f - last_change[i.name], 24) << "frame " << f;
                    }
                    last_change[i.name] = f;
                    ++changes;
                }
                // Axis events have no press and release to pair up, so this goes on to the next
                // event and skips the bookkeeping below.
                continue;
            case SoakInput::Kind::Key: control = "key " + i.name; break;
            case SoakInput::Kind::Gamepad: control = "pad " + std::to_string(i.button); break;
            case SoakInput::Kind::Ad: ADD_FAILURE() << "an ad dismissed with none showing, frame " << f; continue;
            case SoakInput::Kind::Pointer:
                // All pointer events share one name, so a second touch before the first is lifted
                // shows up as a double press.
                control = "pointer";
                if (i.down && i.at.x >= 1100 && i.at.x <= 1200 && i.at.y >= 80 && i.at.y <= 180) ++taps;
                break;
        }
        if (i.down) {
            EXPECT_EQ(held.count(control), 0u) << control << " pressed twice, frame " << f;
            held[control] = f;
        } else {
            ASSERT_EQ(held.count(control), 1u) << control << " released unpressed, frame " << f;
            held.erase(control);
        }
    }
    EXPECT_GT(changes, 30);
    EXPECT_GT(taps, 50) << "the on-screen button is tapped";
    // Presses a few frames long and held ones (the spell, not noise): all let go
    // within a few seconds, so at most three are down when the stream stops.
    EXPECT_LE(held.size(), 3u);
    // Whatever is still down must have been pressed in the last 240 frames (4 s); an older press
    // is one whose release never came.
    for (const auto& [control, f] : held) EXPECT_GT(f, frames - 4 * 60) << control << " never released";

    // Every key the levels read comes up, and the pause.
    const std::string all = describe(s);
    // The search text is the kind number of Key (1), the name and button 0. The closing 0 keeps
    // "R" from matching "Right" and "E" from matching "Escape"; the 1 depends on the order of
    // SoakInput::Kind.
    for (const char* k : {"Space", "C", "H", "E", "G", "V", "R", "F", "Escape", "Right", "Left"})
        EXPECT_NE(all.find(std::string(":1") + k + "0"), std::string::npos) << k;
}

TEST(SoakRandomPlayer, TheSeedDecidesTheStream) {
    EXPECT_EQ(describe(play(3, 3600, {})), describe(play(3, 3600, {})));
    EXPECT_NE(describe(play(3, 3600, {})), describe(play(4, 3600, {})));
}

TEST(SoakRandomPlayer, DismissesAShowingAdAfterSeconds) {
    RandomPlayer p(11);
    int first = -1, dismissals = 0;
    // The ad is reported as showing on every frame, even after a dismissal, so the player has to
    // start its wait again each time.
    for (int f = 0; f < 60 * 60; ++f)
        for (const SoakInput& i : p.next_frame(kDt, {}, true, /*ad_showing=*/true))
            if (i.kind == SoakInput::Kind::Ad) {
                EXPECT_TRUE(i.name == "close" || i.name == "watch") << i.name;
                if (first < 0) first = f;
                ++dismissals;
            }
    EXPECT_GE(first, 60);       // the ad is looked at for a second at least
    EXPECT_LE(first, 6 * 60);   // and dismissed within six
    EXPECT_GE(dismissals, 10);  // one still up is dismissed again
}

// ---------------------------------------------------------------- replay
TEST(SoakReplay, ScenarioStepsFollowTheFrames) {
    SoakInput jump;
    jump.kind = SoakInput::Kind::Key;
    jump.name = "Space";
    jump.down = true;
    SoakInput stick;
    stick.kind = SoakInput::Kind::Axis;
    stick.name = "Horizontal";
    stick.value = -0.5f;
    SoakInput tap;
    tap.kind = SoakInput::Kind::Pointer;
    tap.at = {10, 20};
    tap.down = true;
    // Run steps are the gaps between event frames: none before frame 0, 3 up to frame 3, nothing
    // between the two events sharing that frame, then 10 - 3 = 7 to the end. The comment's quotes
    // are escaped, while the expectation goes in as given.
    const std::string s =
        replay_scenario("Level1", 42, {{0, stick}, {3, jump}, {3, tap}}, 10, "why \"quoted\"", "{\"expect\": {\"scene\": \"Level1\"}}");
    EXPECT_EQ(s,
              "{ \"comment\": \"why \\\"quoted\\\"\",\n  \"scene\": \"Level1\", \"seed\": 42,\n  \"steps\": [\n"
              "    {\"axis\": {\"Horizontal\": -0.5}},\n    {\"run\": 3},\n    {\"key_down\": \"Space\"},\n"
              "    {\"pointer_down\": [10, 20]},\n    {\"run\": 7},\n    {\"expect\": {\"scene\": \"Level1\"}}\n  ] }\n");
}

// A run's replay, played by the scenario runner, ends where the soak's run
// ended: same hero position and state (the replay's closing expectations).
TEST(SoakReplay, ARunReplaysExactly) {
    set_content_root(AFUS_CONTENT_DIR);
    register_all_components();
    install_scenario_hooks();
    // Per process: two builds' suites may run at once.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("afus_soak_test_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, since the files are counted
    // against the runs below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    SoakOptions o;
    o.level = "Level1";
    o.seed = 5;
    o.minutes = 0.25;
    o.replay_dir = dir.string();
    // A run without a fault writes no replay otherwise, and this soak is expected to have none.
    o.replay_every_run = true;
    std::ostringstream soak_out;
    const SoakReport report = run_soak(o, soak_out);
    EXPECT_TRUE(report.ok()) << soak_out.str();
    // Without at least one run, the loop and the count below would pass with nothing replayed.
    ASSERT_GE(report.runs, 1);

    int replays = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++replays;
        ScenarioOptions so;
        so.file = entry.path().string();
        std::ostringstream out;
        EXPECT_EQ(run_scenario(so, out), 0) << out.str();
    }
    EXPECT_EQ(replays, report.runs);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace afus
