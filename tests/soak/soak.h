// Random-input soaks: a level played for minutes by seeded random input of
// the kinds a player gives (the move axis from the keyboard, the d-pad or the
// on-screen stick; the keys and gamepad buttons the levels read; taps and
// holds on the on-screen buttons), each held for a spell rather than changed
// every frame. A soak reports what a long play finds that a scripted one
// does not: the hero stuck, error lines, and (under the sanitizer build)
// crashes and leaks. Every fault is written out as a scenario that replays
// the run that met it.
//
// A soak is a chain of runs. A run is one fresh world, fresh in-memory
// preferences and the level loaded, exactly as the scenario runner starts a
// scenario, so a run's recorded input replays with `afus --scenario`. A run
// ends when the game leaves the level (its exit, the menu) or meets a fault;
// the next run starts the level again with the next seed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <random>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace afus {

class World;

// ---------------------------------------------------------------- stuck watch
// What the watch sees of one frame.
struct StuckSample {
    bool player = false;      // a hero in the scene
    Vec3 position;            // the hero's
    std::string state;        // the hero animator's base-layer state
    bool move_input = false;  // a move direction given this frame
    bool hold = false;        // the game holds the hero on purpose (see soak.cpp)
};

// The hero unable to move: position (within kStill) and animator state
// unchanged over more than `limit` seconds of frames that give move input.
// Frames without move input neither count nor forgive; a hold or a frame
// without a hero does not count; any movement, state change or scene load
// (reset) starts the count again.
class StuckWatch {
public:
    static constexpr float kStill = 0.02f;  // metres: closer than this is "unchanged"
    explicit StuckWatch(float limit_seconds = 60) : limit_(limit_seconds) {}
    // True once the count passes the limit (and each frame after, until reset).
    bool sample(const StuckSample& s, float dt);
    void reset();
    float still_seconds() const { return still_; }

private:
    float limit_;
    float still_ = 0;
    bool has_reference_ = false;
    Vec3 reference_;
    std::string reference_state_;
};

// ---------------------------------------------------------------- input
// One input event fed before a frame; the scenario steps it writes as.
struct SoakInput {
    enum class Kind { Axis, Key, Gamepad, Pointer, Ad };
    Kind kind = Kind::Axis;
    std::string name;  // axis or key name; the ad's "close" or "watch"
    int button = 0;    // gamepad button
    Vec2 at;           // pointer position (pixels, origin bottom-left)
    float value = 0;   // axis value
    bool down = false;
};

// An on-screen button a tap may land on (screen rectangle, pixels).
struct TapTarget {
    Vec2 min, max;
};

// The random player. Each channel (the move axis, the vertical axis, the
// buttons) keeps what it does for a spell: a direction held for seconds, a
// jump tapped, a push held; pressing a button, then, is a down event and an
// up event a few frames or seconds later, never noise every frame.
class RandomPlayer {
public:
    explicit RandomPlayer(std::uint32_t seed);
    // Keys beyond the ones every level reads (a level's own key bindings).
    void add_key(const std::string& key);
    // The events to feed before the next frame. `targets`: the on-screen
    // buttons showing now; `paused`: the game stands still (more likely
    // then to press what unpauses); `ad_showing`: a full-screen ad is up,
    // closed (or watched) after a few seconds, as its close button would be.
    std::vector<SoakInput> next_frame(float dt, const std::vector<TapTarget>& targets, bool paused,
                                      bool ad_showing = false);
    // A move direction is being given (by whichever device gives it now).
    bool moving() const { return move_value_ != 0; }

private:
    struct Held {
        SoakInput release;  // what lets go of it
        float left = 0;     // seconds
    };
    float uniform(float a, float b);
    bool chance(float per_second, float dt);
    void set_move(float value, std::vector<SoakInput>& out);
    void start_press(const std::vector<TapTarget>& targets, bool paused, std::vector<SoakInput>& out);

    std::mt19937 rng_;
    std::vector<std::string> keys_;
    std::vector<int> buttons_;
    // The move axis: value and the device giving it.
    enum class MoveSource { Virtual, Keys, Pad };
    MoveSource source_ = MoveSource::Virtual;
    float move_value_ = 0;
    float move_left_ = 0;
    float vertical_ = 0;
    float vertical_left_ = 0;
    float ad_left_ = -1;  // seconds until the showing ad is dismissed; < 0 none showing
    std::vector<Held> held_;
};

// ---------------------------------------------------------------- the soak
struct SoakOptions {
    std::string level;
    std::uint32_t seed = 1;
    double minutes = 3;  // game time at dt
    float dt = 1.0f / 60.0f;
    std::string replay_dir = ".";  // where a fault's replay scenario is written
    float stuck_limit = 60;        // seconds
    float paused_limit = 120;      // seconds of one unbroken pause under random taps: a screen that traps
    bool replay_every_run = false; // write each run's replay, faults or not
};

struct SoakFault {
    std::string what;  // "stuck: ...", "error line: ..."
    std::uint32_t seed = 0;
    double run_time = 0;   // game time into the run (seconds of frames at dt)
    double soak_time = 0;  // game time into the soak
    std::string replay;    // the scenario file written
};

struct SoakReport {
    int runs = 0;
    long frames = 0;
    std::vector<std::string> expected_errors;  // error lines met that a soak expects (with why)
    std::vector<std::string> warnings;         // distinct warning lines met
    std::vector<SoakFault> faults;
    bool ok() const { return faults.empty(); }
};

// Error lines a soak may meet without a fault: fragment and why.
struct ExpectedError {
    const char* fragment;
    const char* why;
};
const std::vector<ExpectedError>& expected_soak_errors();

// Plays the soak, printing progress and faults to `out`.
SoakReport run_soak(const SoakOptions& options, std::ostream& out);

// The scenario (DESIGN §5 format) that replays a run: its inputs frame by
// frame and, at the end, where the hero stood and what state it was in.
std::string replay_scenario(const std::string& level, std::uint32_t seed,
                            const std::vector<std::pair<long, SoakInput>>& inputs, long frames,
                            const std::string& comment, const std::string& final_expectations_json);

}  // namespace afus
