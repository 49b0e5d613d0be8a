// Scenarios: scripted, deterministic play of a scene with checked expectations.
// The format is documented in tests/scenarios/README.md.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/value.h"

namespace afus {

class World;
class Object;

// What the runner needs from modules it does not know about: input, the
// interface, animators, ads. A hook left empty makes its step a clear error.
struct ScenarioHooks {
    std::function<void(World&, const std::string& axis, float value)> set_axis;
    std::function<void(World&, const std::string& key, bool down)> key;
    std::function<void(World&, int button, bool down)> gamepad_button;
    std::function<void(World&, Vec2 position, bool down)> pointer;
    // Clicks the interface element on `target` (down and up over its centre).
    std::function<std::string(World&, Object& target)> click;
    // Forces an animator state; returns "" or why not.
    std::function<std::string(World&, Object& target, const std::string& state)> play_state;
    // The base-layer state name, or nothing when the object has no animator.
    std::function<std::optional<std::string>(World&, Object& target)> current_state;
    // Once, before the scene loads (screen size and such).
    std::function<void(World&)> prepare_world;
    // Applied before the scene loads (and after every scene load).
    std::function<void(World&, bool reachable)> set_reachable;
    std::function<void(World&, const std::string& ads_mode)> set_ads;
    // { "ad": "close" | "watch" } on the full-screen ad showing; "" or why not.
    std::function<std::string(World&, const std::string& action)> ad;
};

ScenarioHooks& scenario_hooks();

struct ScenarioOptions {
    std::string file;
    std::string prefs_path;  // empty: a fresh in-memory store
    bool verbose = false;    // echo the game's log while running
};

// Plays the scenario and prints the report. Exit code: 0 every expectation
// holds, 1 one failed, 2 a bad scenario or scene file.
int run_scenario(const ScenarioOptions& options, std::ostream& out);

}  // namespace afus
