// The program's command line: options, their checks, and the help text.
//
// Every value is checked before anything runs: a number out of its range, an
// empty value or a missing one is refused with one "afus: ..." line and exit
// status 2, never replaced by a default.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace afus {

// Frames any one run may ask for: about 46 hours at 60 frames a second, far
// past any test, and far from the int range.
inline constexpr int kMaxFrames = 10'000'000;

// Set (to anything but "" or "0"): the game starts with no network link.
inline constexpr const char* kOfflineVariable = "AFUS_OFFLINE";

struct CommandLine {
    std::string scene, scenario, dump_scene, screenshot, content, prefs_path, log_file, ads;
    std::string record;  // --record FILE: the window session as a scenario file
    bool headless = false, verbose = false, help = false, version = false;
    // --offline: the game sees no network link (the opening's internet gate
    // shows its panel). Parsing it also sets AFUS_OFFLINE=1 in this process's
    // environment, which the start-up reads (front_end.h), so every mode that
    // starts a scene honours it.
    bool offline = false;
    std::optional<int> frames;  // --frames N, when given
    float dt = 1.0f / 60.0f;    // --dt S, seconds in (0, 1]
    std::string error;          // why the command line was refused (without "afus: ")
};

CommandLine parse_command_line(const std::vector<std::string>& args);

// The usage lines, every option and the controls.
std::string help_text();
std::string version_text();

// The build-list names nearest to `name` by edit distance (letter case
// ignored), best first; empty when none is close.
std::vector<std::string> nearest_names(std::string_view name, const std::vector<std::string>& candidates);
// Levenshtein distance, letter case ignored.
int edit_distance(std::string_view a, std::string_view b);

}  // namespace afus
