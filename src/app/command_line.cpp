/*
 * Turns the program's argument words into one CommandLine record, supplies the help and version
 * texts, and finds the names closest to a mistyped one. Parsing goes in two passes: each word is
 * matched and its value checked, then the finished record is tested for options that contradict
 * each other. The first problem found goes into the record's error field and ends the work, so a
 * caller must look at that field before using the rest. The name search stands apart from parsing
 * and rests on a case-blind edit distance; load_start_scene uses it to suggest a scene.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace afus {

#ifndef AFUS_VERSION
// Stands in when the build defines no version. A definition from the build must carry its own
// quotes, since version_text appends it as a string.
#define AFUS_VERSION "0.0.0"
#endif

namespace {

bool whole_number(std::string_view text, long long& value) {
    // from_chars takes no '+' and no spaces: "-1" and "1e3" are not frame counts.
    if (text.empty()) return false;
    // Parsing stops at the first character that does not fit, so the end pointer is compared too:
    // "12abc" yields 12 but is refused. "-1" does parse here; the caller's range check turns it
    // away. A number too big for long long comes back as an error code.
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

bool decimal_number(std::string_view text, double& value) {
    if (text.empty()) return false;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The general format accepts "0.02" and "2e-2" alike, but also "inf" and "nan", which the
    // finite test keeps out.
    return res.ec == std::errc() && res.ptr == text.data() + text.size() && std::isfinite(value);
}

// One option that takes a word and stores it as it stands. The member pointer says which string of
// CommandLine receives it, so a new option of this kind needs a table row and a field, with no new
// branch in the parser.
struct ValueOption {
    const char* name;
    const char* what;  // for "--scene needs NAME|PATH"
    std::string CommandLine::*field;
};

constexpr ValueOption kValueOptions[] = {
    {"--scene", "a scene NAME or PATH", &CommandLine::scene},
    {"--scenario", "a scenario FILE", &CommandLine::scenario},
    {"--dump-scene", "a scene NAME or PATH", &CommandLine::dump_scene},
    {"--screenshot", "a FILE.png to write", &CommandLine::screenshot},
    {"--content", "a content DIR", &CommandLine::content},
    {"--prefs", "a preferences file PATH", &CommandLine::prefs_path},
    {"--log-file", "a log file PATH", &CommandLine::log_file},
    {"--record", "a scenario FILE to write", &CommandLine::record},
    {"--ads", "a MODE (fill, no-fill, error, timeout, offline or fail-to-show)", &CommandLine::ads},
};

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, and a plain char above 127 may
    // be negative, hence the cast to unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// The words must come without the program's own name: the loop starts at index 0 and would refuse
// it as an unknown argument.
CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine o;
    bool dt_given = false;
    // The next word as the value of `option`; refuses a missing, empty or
    // option-looking one (a lone "--scene" before "--headless").
    auto value = [&](std::size_t& i, const std::string& option, const char* what) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            o.error = option + " needs " + what;
            return std::nullopt;
        }
        // Moves the caller's index as well, so the main loop carries on after the value and does
        // not read it as an option.
        const std::string& v = args[++i];
        if (v.empty()) {
            o.error = option + " needs " + what + ", got an empty value";
            return std::nullopt;
        }
        // Only a double dash is refused. "--frames -1" therefore gets past here and receives the
        // clearer message about the allowed range.
        if (v.rfind("--", 0) == 0) {
            o.error = option + " needs " + what + ", got the option \"" + v + "\"";
            return std::nullopt;
        }
        return v;
    };
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        const ValueOption* known = nullptr;
        for (const ValueOption& v : kValueOptions)
            if (a == v.name) known = &v;
        if (known) {
            // A repeated option overwrites the earlier value, so the last one wins. When the value
            // is refused the field keeps its old content and the error ends the loop.
            if (auto v = value(i, a, known->what)) o.*(known->field) = *v;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frames") {
            auto v = value(i, a, "a frame count");
            if (!v) break;
            long long n = 0;
            // The range is checked while the number is still a long long; the cast to int below is
            // then sure to fit.
            if (!whole_number(*v, n) || n < 0 || n > kMaxFrames)
                o.error = "--frames takes a whole number from 0 to " + std::to_string(kMaxFrames) + ", got \"" + *v + "\"";
            else o.frames = static_cast<int>(n);
        } else if (a == "--dt") {
            auto v = value(i, a, "a frame time in seconds");
            if (!v) break;
            double d = 0;
            if (!decimal_number(*v, d) || !(d > 0 && d <= 1))
                o.error = "--dt takes seconds in (0, 1], got \"" + *v + "\"";
            else o.dt = static_cast<float>(d);
            // The dt field has a default, so its value cannot tell whether the option was given.
            // The checks after the loop need to know.
            dt_given = true;
        } else {
            o.error = "unknown argument \"" + a + "\"";
        }
    }
    if (!o.error.empty()) return o;
    // The order of this chain decides which message is shown. "--scenario f --dt 0.02" is told
    // that a scenario runs no frames of its own, before the later rule tying --dt to --headless is
    // reached. This first test also refuses --scenario together with --dump-scene, so the frames
    // message below can name the one that was given.
    if (!o.scenario.empty() && (!o.scene.empty() || !o.screenshot.empty() || !o.dump_scene.empty()))
        o.error = "--scenario takes its scene from the file; leave out --scene, --screenshot and --dump-scene";
    else if (!o.screenshot.empty() && o.frames && *o.frames == 0)
        o.error = "--screenshot needs at least 1 frame";
    // An option that would be ignored is refused: the user meant something by it.
    else if ((!o.scenario.empty() || !o.dump_scene.empty()) && (o.frames || dt_given))
        o.error = std::string(o.scenario.empty() ? "--dump-scene" : "--scenario") +
                  " runs no frames of its own; leave out --frames and --dt (a scenario sets them in its file)";
    else if (!o.record.empty() &&
             (o.headless || !o.scenario.empty() || !o.screenshot.empty() || !o.dump_scene.empty()))
        o.error = "--record records a session played in a window; leave out --headless, --scenario, --screenshot "
                  "and --dump-scene";
    else if (dt_given && !o.headless)
        o.error = "--dt only applies to --headless (a window runs in real time, a screenshot at 1/60 s)";
    else if (o.verbose && o.scenario.empty())
        o.error = "--verbose only applies to --scenario";
    else if (o.offline && !o.scenario.empty())
        o.error = "--offline does not apply to --scenario (a scenario sets \"reachable\" in its file)";
    // Done last, so a refused command line leaves the environment untouched. The final 1
    // overwrites an existing value: --offline wins over AFUS_OFFLINE=0.
    if (o.error.empty() && o.offline) ::setenv(kOfflineVariable, "1", 1);
    return o;
}

std::string help_text() {
    // The frame limit is spliced in from kMaxFrames and follows it. The defaults, such as 600 and
    // 3 frames, are plain text and must be edited by hand when they change.
    return "usage: afus [--scene NAME|PATH] [--frames N] [--record FILE]   play in a window\n"
           "       afus --headless [--scene NAME|PATH] [--frames N] [--dt S]\n"
           "       afus --scenario FILE [--verbose]\n"
           "       afus --dump-scene NAME|PATH\n"
           "       afus [--scene NAME|PATH] --screenshot FILE.png [--frames N]\n"
           "       afus prefs [--prefs PATH] list | get KEY | set KEY int|float|string VALUE | delete KEY\n"
           "       afus --help | --version\n"
           "\n"
           "options:\n"
           "  --scene NAME|PATH   the scene to start: a build-list name (content/scenes/build.json)\n"
           "                      or a scene file; default the first scene of the build list\n"
           "  --headless          run without a window or sound and print a summary\n"
           "  --frames N          stop after N frames (0.." + std::to_string(kMaxFrames) + "); headless default 600,\n"
           "                      screenshot default 3, the window runs until closed\n"
           "  --dt S              headless frame time in seconds, in (0, 1]; default 1/60\n"
           "  --scenario FILE     play a scripted scenario headless; exit 0 pass, 1 fail, 2 bad file\n"
           "  --verbose           with --scenario: echo the game's log while it runs\n"
           "  --dump-scene N|P    print every object, component and field value of a scene\n"
           "  --screenshot FILE   render offscreen and write the last frame as a PNG\n"
           "  --content DIR       the content folder (default: the source tree's content/)\n"
           "  --prefs PATH        the preferences file (default $AFUS_PREFS, else\n"
           "                      $XDG_DATA_HOME/afus/prefs.json, else ~/.local/share/afus/prefs.json)\n"
           "  --log-file PATH     also write the log to PATH\n"
           "  --ads MODE          how the local ad network answers: fill (default), no-fill, error,\n"
           "                      timeout, offline or fail-to-show\n"
           "  --offline           the game sees no network link, as if the cable were pulled: the\n"
           "                      opening's internet gate shows its panel (also AFUS_OFFLINE=1)\n"
           "  --record FILE       write the window session as a scenario FILE (replay: afus --scenario\n"
           "                      FILE), ending with where the player stood; written when the window\n"
           "                      closes or the game quits. While recording the game steps at a fixed\n"
           "                      1/60 s in a 1280 x 720 window (no resizing or fullscreen) and the\n"
           "                      scene file is not watched. Kept: keys, gamepad buttons and sticks,\n"
           "                      presses of the left button or first finger, the on-screen\n"
           "                      joystick's axes; not kept: mouse moves and drags\n"
           "  --help, -h          this text;  --version  the program's version\n"
           "\n"
           "controls (window):\n"
           "  A/D or Left/Right   move           Space        jump\n"
           "  J/L and I/K         look           the mouse    touches the on-screen controls\n"
           "  gamepad             left stick moves, right stick looks, south button jumps\n"
           "  F11 or Alt+Enter    fullscreen\n"
           "  F5                  reload the open scene from its file; saving the scene file or a\n"
           "                      prefab it places does the same (a bad file keeps the level running\n"
           "                      and shows the error at the top until a save loads); window only\n"
           "  Ctrl+Q, or closing the window    quit (preferences are saved first)\n"
           "\n"
           "exit status: 0 success, 1 a scenario expectation or a save failed, 2 bad arguments or a bad file\n";
}

std::string version_text() { return std::string("afus ") + AFUS_VERSION + "\n"; }

int edit_distance(std::string_view a_in, std::string_view b_in) {
    const std::string a = lower(a_in), b = lower(b_in);
    // One row of the distance table is enough: row[j] holds the edits that turn the part of a read
    // so far into the first j characters of b. Before any of a is read, that is j insertions.
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's value one column to the left, which the next write to the row
        // would destroy.
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            // The cheapest of deleting, inserting and replacing, where equal characters replace
            // for free. For "ab" and "b" the single column goes 1, then 1 after the first letter,
            // and stays 1 after the second through the free match: one edit.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::vector<std::string> nearest_names(std::string_view name, const std::vector<std::string>& candidates) {
    // Close means at most a third of the longer name changed (at least 2
    // edits): "levl1" finds "Level1", "Intro" does not find "Level1".
    int best = -1;
    std::vector<std::string> out;
    for (const std::string& c : candidates) {
        const int d = edit_distance(name, c);
        // Two 12-letter names may differ by 4 edits; for 5 letters a third is 1, which is raised
        // to 2.
        const int limit = std::max<int>(2, static_cast<int>(std::max(name.size(), c.size()) / 3));
        if (d > limit) continue;
        // A closer name throws away those gathered so far, so the result holds only ties for the
        // smallest distance, in the candidates' order. Distances 2, 1, 1 return the last two
        // names.
        if (best < 0 || d < best) {
            best = d;
            out.clear();
        }
        if (d == best) out.push_back(c);
    }
    return out;
}

}  // namespace afus
