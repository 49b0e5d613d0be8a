/*
 * Plays a scenario file against a World of its own and reports each step as text. The Runner reads
 * and checks the file and everything it includes, then sets up preferences, seed, device state and
 * the scene, and only then plays the steps in order, stopping at the first that does not pass.
 * Steps are dispatched by their kind through a table of handlers, and expectations through a
 * second one. Handlers return a Check for a result of the game and throw BadScenario for a mistake
 * in the file, which become exit codes 1 and 2.
 */
#include "app/scenario.h"

#include "app/command_line.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <unordered_map>

#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/json_value.h"
#include "platform/scene/scene_manager.h"

namespace afus {

// The hooks live in a function-local static, built on the first call, so whoever fills or reads
// them first gets the same struct. A hook left empty makes the steps that need it a bad scenario.
ScenarioHooks& scenario_hooks() {
    static ScenarioHooks hooks;
    return hooks;
}

namespace {

// A bad scenario file: exit 2.
struct BadScenario {
    // Step handlers leave out the file and the step number, because play adds them; errors found
    // while loading carry their own place.
    std::string message;
};

// The two texts matter when `pass` is false: fail prints them as the expected and actual lines.
struct Check {
    bool pass = false;
    std::string expected;
    std::string actual;
};

// Keeps report lines short: a text over 160 characters is cut to 157 plus three dots, which makes
// 160 again.
std::string compact(const Json& j) {
    std::string s = j.dump();
    return s.size() > 160 ? s.substr(0, 157) + "..." : s;
}

class Runner {
public:
    Runner(const ScenarioOptions& options, std::ostream& out) : options_(options), out_(out) {}

    // Files are read and checked before setup touches the store or the world. `scenario` must stay
    // alive and unchanged until play ends, because includes_ is keyed by the addresses of its
    // steps. The closing count covers the top file's steps, with an include counted as one.
    int run() {
        Json scenario;
        try {
            std::string invalid = read_scenario(options_.file, scenario);
            if (!invalid.empty()) return bad(invalid);
            check_top_fields(options_.file, scenario);
            // The top file is the first open one, so an include that leads back to it is caught as
            // a cycle.
            std::vector<std::string> open{canonical_of(options_.file)};
            load_includes(options_.file, scenario, options_.file + ": ", open);
            setup(scenario);
        } catch (const BadScenario& b) {
            return bad(b.message);
        } catch (const std::exception& e) {
            return bad(options_.file + ": " + e.what());
        }
        const Json& steps = scenario["steps"];
        int code = play(steps, "");
        if (code != 0) return code;
        out_ << "afus: scenario " << options_.file << ": all " << steps.size() << " steps pass\n";
        return 0;
    }

private:
    // An included file: its path (found from the including file's folder) and
    // its contents, read and checked before the first frame so that a bad
    // include is refused before minutes of play.
    struct Included {
        std::string name;  // as the include step spells it
        std::string path;
        // Held by pointer so that the document stays in place when ownership moves into includes_;
        // by then the recursion has stored the addresses of its steps as keys.
        std::unique_ptr<Json> doc;
    };

    // Counts levels below the top file. `open` has one entry at the top and nine inside an eighth
    // nested include, so a ninth level meets 9 > 8 and is refused.
    static constexpr int kMaxIncludeDepth = 8;

    // "" or why the file cannot be a scenario. A FIFO or /dev/zero is refused
    // here, not read; the depth of brackets is bounded before parsing (the
    // steps' values are converted recursively), like a scene file's.
    static std::string read_scenario(const std::string& path, Json& out) {
        FileText file = read_data_file(path);
        if (!file.text) return path + ": " + file.error;
        std::string invalid = parse_json_text(*file.text, out);
        return invalid.empty() ? "" : path + ": " + invalid;
    }

    // Gives two spellings of one file the same text, links included, so the cycle check can
    // compare strings. If the file system reports an error, the path is tidied by its text alone.
    static std::string canonical_of(const std::string& path) {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
        return ec ? std::filesystem::path(path).lexically_normal().string() : p.string();
    }

    // A step that is not an object gives null here and is refused later, when play reaches it.
    static const Json* include_target(const Json& step) {
        if (!step.is_object()) return nullptr;
        auto it = step_key(step);
        return it != step.end() && it.key() == "include" ? &it.value() : nullptr;
    }

    // Reads every file `doc` includes, and theirs, refusing a missing or bad
    // file, a cycle and nesting past kMaxIncludeDepth. `trail` names the
    // include steps that led to `path` as report lines do; `open` holds the
    // files being included, outermost first.
    void load_includes(const std::string& path, const Json& doc, const std::string& trail,
                       std::vector<std::string>& open) {
        // check_top_fields must have accepted `doc` before this, because reading a key through a
        // const Json requires the key to exist.
        const Json& steps = doc["steps"];
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Json* target = include_target(steps[i]);
            if (!target) continue;
            const std::string at = trail + "step " + std::to_string(i + 1);
            if (!target->is_string() || target->get<std::string>().empty())
                throw BadScenario{at + " (include): \"include\" takes a scenario file's path, got " + compact(*target)};
            const std::string name = target->get<std::string>();
            const std::string where = at + " (include " + name + "): ";
            // Resolved against the including file's folder, not the working directory:
            // "../b/x.json" in "tests/a/main.json" means "tests/b/x.json".
            const std::string file =
                (std::filesystem::path(path).parent_path() / name).lexically_normal().string();
            // Checked before the file is read, so runaway nesting ends without more parsing.
            if (open.size() > static_cast<std::size_t>(kMaxIncludeDepth))
                throw BadScenario{where + file + " would nest includes deeper than " +
                                  std::to_string(kMaxIncludeDepth) + " files"};
            const std::string canonical = canonical_of(file);
            // Compared with the files still open, not with everything read so far: including one
            // file twice side by side is allowed.
            for (const std::string& o : open)
                if (o == canonical) throw BadScenario{where + file + " is already being included: a cycle"};
            auto included = std::make_unique<Json>();
            std::string invalid = read_scenario(file, *included);
            if (!invalid.empty()) throw BadScenario{where + "cannot include " + invalid};
            try {
                check_top_fields(file, *included);
            } catch (const BadScenario& b) {
                // Wraps the message, so the report names the include step that led to the faulty
                // file.
                throw BadScenario{where + "cannot include " + b.message};
            }
            open.push_back(canonical);
            // Drops the closing ": " and adds a space, so a nested step reads "main.json: step 2
            // (include b.json) step 1".
            load_includes(file, *included, where.substr(0, where.size() - 2) + " ", open);
            open.pop_back();
            // The key is the step's address in its parsed document. A file included twice is
            // parsed twice, and each reading has its own entries.
            includes_[&steps[i]] = Included{name, file, std::move(included)};
        }
    }

    // Plays `steps`; `where` names the include steps that led here ("" at the
    // top), so that every line says which file's step it is.
    int play(const Json& steps, const std::string& where) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const std::string at = where + "step " + std::to_string(i + 1);
            // load_includes has entered each include step or refused the file, so "include" needs
            // no entry in the table of step handlers.
            auto included = includes_.find(&steps[i]);
            if (included != includes_.end()) {
                const std::string label = at + " (include " + included->second.name + ")";
                // The included steps run in the same world, on the scene already loaded. A code
                // other than 0 has been reported by the inner call and is just passed up.
                int code = play((*included->second.doc)["steps"], label + " ");
                if (code != 0) return code;
                out_ << "afus: " << label << ": pass\n";
                continue;
            }
            try {
                // The first failed check ends the run, since later steps would start from a state
                // the file did not intend.
                Check c = step(steps[i]);
                if (!c.pass) return fail(at, steps[i], c);
                out_ << "afus: " << at << " " << step_name(steps[i]) << ": pass\n";
            } catch (const BadScenario& b) {
                return bad(options_.file + ": " + at + ": " + b.message);
            } catch (const Json::exception& e) {
                // A value of the wrong JSON type where a step reads one.
                return bad(options_.file + ": " + at + ": " + e.what());
            } catch (const std::exception& e) {
                // Whatever else a step meets is still a report, never an abort.
                return bad(options_.file + ": " + at + ": " + e.what());
            }
        }
        return 0;
    }

    // Exit code 2 means the scenario could not be played as written; fail returns 1 for a game
    // that did not do what was expected.
    int bad(const std::string& message) {
        out_ << "afus: bad scenario: " << message << "\n";
        print_log_tail();
        return 2;
    }

    int fail(const std::string& at, const Json& step_json, const Check& c) {
        out_ << "afus: " << at << " " << step_name(step_json) << ": FAIL\n"
             << "  step:     " << compact(step_json) << "\n"
             << "  expected: " << c.expected << "\n"
             << "  actual:   " << c.actual << "\n";
        print_log_tail();
        return 1;
    }

    void print_log_tail() {
        // Capture begins in setup, so an error found before that point has no log lines to show.
        if (!capture_) return;
        const auto& lines = capture_->lines();
        // With 25 lines, printing starts at index 5. The comparison comes first because the sizes
        // are unsigned and a plain subtraction would wrap on a short log.
        std::size_t from = lines.size() > 20 ? lines.size() - 20 : 0;
        out_ << "  last " << (lines.size() - from) << " log lines:\n";
        for (std::size_t i = from; i < lines.size(); ++i)
            out_ << "    [" << log_level_name(lines[i].level) << "] " << lines[i].text << "\n";
    }

    // Finds the kind by skipping the modifier keys. In {"arg": 5, "call": "..."} "arg" comes first
    // and is passed over, so the kind is "call". A new modifier has to be listed here, or it may
    // be taken for a kind.
    static Json::const_iterator step_key(const Json& s) {
        for (auto it = s.begin(); it != s.end(); ++it)
            if (it.key() != "tolerance" && it.key() != "within" && it.key() != "arg" && it.key() != "comment") return it;
        return s.end();
    }

    // Names a step for the report. An expectation also shows what it looks at: {"until": {"log":
    // "ready"}, "within": 60} becomes "(until log)".
    static std::string step_name(const Json& s) {
        if (!s.is_object() || s.empty() || step_key(s) == s.end()) return "?";
        std::string name = step_key(s).key();
        if (name == "expect" || name == "until") {
            const Json& e = step_key(s).value();
            if (e.is_object() && !e.empty()) name += " " + e.begin().key();
        }
        return "(" + name + ")";
    }

    // The fields every scenario file may have; an included file's own world
    // settings are read the same way and then left aside.
    static void check_top_fields(const std::string& file, const Json& s) {
        if (!s.is_object()) throw BadScenario{file + ": expected an object at the top"};
        for (auto it = s.begin(); it != s.end(); ++it) {
            static const char* known[] = {"scene", "dt", "prefs", "reachable", "ads", "seed", "steps", "comment"};
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            // Unknown names are refused so that a misspelt setting, such as "sed" for "seed", does
            // not leave the default in force without a word.
            if (!ok) throw BadScenario{file + ": unknown field \"" + it.key() + "\""};
        }
        if (!s.contains("steps") || !s["steps"].is_array()) throw BadScenario{file + ": missing \"steps\""};
    }

    // The order counts: the store, the seed, log capture and the device state are in place before
    // the scene loads, so that code running during the load already meets them.
    void setup(const Json& s) {
        if (!s.contains("scene") || !s["scene"].is_string()) throw BadScenario{options_.file + ": missing \"scene\""};
        if (s.contains("dt")) {
            // Zero is excluded and 1 is allowed, so each frame moves time forward by at most one
            // second.
            const double dt = number_in(s["dt"], options_.file + ": \"dt\"", 0, 1, /*low_open=*/true);
            dt_ = static_cast<float>(dt);
        }

        // Prefs: a fresh store in memory unless a file was given.
        set_prefs_path(options_.prefs_path);
        // Without a file the store is emptied, so that nothing from earlier in the process leaks
        // in. With one, its values stay and the scenario's "prefs" are laid over them.
        if (options_.prefs_path.empty()) {
            for (const auto& key : prefs().keys()) prefs().delete_key(key);
        }
        if (s.contains("prefs")) {
            const Json& p = s["prefs"];
            if (!p.is_object()) throw BadScenario{options_.file + ": \"prefs\" must be an object"};
            for (auto it = p.begin(); it != p.end(); ++it) {
                // Each value is an object with exactly one key naming its type, the form the
                // recorder writes. Integers are tested against int's range before the cast, and
                // 3.0 is not accepted as an "int".
                const Json& v = it.value();
                const std::string what = options_.file + ": prefs \"" + it.key() + "\"";
                if (v.is_object() && v.size() == 1 && v.contains("int") && v["int"].is_number_integer())
                    prefs().set_int(it.key(), static_cast<int>(whole_in(v["int"], what + " int", INT_MIN, INT_MAX)));
                else if (v.is_object() && v.size() == 1 && v.contains("float") && v["float"].is_number())
                    prefs().set_float(it.key(), static_cast<float>(number_in(v["float"], what + " float", -FLT_MAX, FLT_MAX)));
                else if (v.is_object() && v.size() == 1 && v.contains("string") && v["string"].is_string())
                    prefs().set_string(it.key(), v["string"].get<std::string>());
                else
                    throw BadScenario{options_.file + ": prefs \"" + it.key() +
                                      "\": expected {\"int\": N}, {\"float\": X} or {\"string\": S}"};
            }
        }
        // A value of the wrong type makes the JSON library throw, which run reports as a bad
        // scenario.
        reachable_ = s.value("reachable", true);
        ads_ = s.value("ads", std::string("fill"));
        // Checked here because the set_ads hook has no way to return an error.
        if (ads_ != "fill" && ads_ != "no-fill" && ads_ != "error" && ads_ != "timeout" && ads_ != "offline" &&
            ads_ != "fail-to-show")
            throw BadScenario{options_.file + ": \"ads\" must be fill, no-fill, error, timeout, offline or fail-to-show"};
        // Seeded before the scene loads, so random draws made while it starts repeat too. Without
        // "seed" the world keeps the seed it was built with.
        if (s.contains("seed")) {
            world_.seed_random(static_cast<std::uint32_t>(whole_in(s["seed"], options_.file + ": \"seed\"", 0, UINT32_MAX)));
        }

        // Started ahead of the load, so that log expectations and the report's tail can include
        // lines written while the scene loads.
        capture_.emplace(!options_.verbose);
        ScenarioHooks& h = scenario_hooks();
        if (h.prepare_world) h.prepare_world(world_);
        if (h.set_reachable) h.set_reachable(world_, reachable_);
        if (h.set_ads) h.set_ads(world_, ads_);
        // The callback below keeps a pointer to this Runner, which owns the world, so the Runner
        // must not be copied or moved once setup has run.
        auto& scenes = world_.system<SceneManager>();
        // A scene load rebuilds everything; injected device state must hold in the next scene too.
        scenes.on_scene_loaded = [this](const std::string&) {
            ScenarioHooks& hooks = scenario_hooks();
            if (hooks.set_reachable) hooks.set_reachable(world_, reachable_);
            if (hooks.set_ads) hooks.set_ads(world_, ads_);
        };
        std::string err = scenes.load_now(s["scene"].get<std::string>());
        if (!err.empty()) throw BadScenario{err};
    }

    // The replay's only way to advance time: a fixed dt per frame, never the real clock. Zero
    // frames leave the world untouched.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world_.step_frame(dt_);
    }

    // Here a missing object is a mistake in the file and ends the run with 2. Expectations for
    // which absence is a possible result look the object up themselves.
    Object& object_at(const Json& address) {
        if (!address.is_string()) throw BadScenario{"expected an object address, got " + address.dump()};
        Object* o = find_object_by_address(world_, address.get<std::string>());
        if (!o) throw BadScenario{"no object \"" + address.get<std::string>() + "\""};
        return *o;
    }

    // "#id/Type" or "path/to/object/Type" when the last part names a component type.
    Component& component_at(const std::string& address) {
        // Splits at the last slash, so an object's path may hold slashes of its own:
        // "#door/Hinge/SampleTimer" is the SampleTimer on "#door/Hinge". Each lookup after it has
        // its own message, to tell a wrong address from a wrong type.
        std::size_t slash = address.rfind('/');
        if (slash == std::string::npos) throw BadScenario{"\"" + address + "\" does not name a component (#id/Type)"};
        std::string obj = address.substr(0, slash), type = address.substr(slash + 1);
        Object* o = find_object_by_address(world_, obj);
        if (!o) throw BadScenario{"no object \"" + obj + "\""};
        const TypeInfo* t = TypeRegistry::instance().find(type);
        if (!t) throw BadScenario{"unknown component type \"" + type + "\""};
        Component* c = o->get_component(*t);
        if (!c) throw BadScenario{"object \"" + obj + "\" has no " + type};
        return *c;
    }

    // Works in two stages: the JSON is converted by the field's declared type, then references are
    // resolved against the live world. "set" and "expect field" share it, so both accept the same
    // spelling of a value.
    Value field_value(Component& c, const FieldInfo& f, const Json& j) {
        Value v;
        std::string err = json_to_field_value(j, f, v);
        if (err.empty()) err = resolve_references(v, f, world_resolver(world_));
        if (!err.empty()) throw BadScenario{c.type().name + "." + f.name + ": " + err};
        return v;
    }

    const FieldInfo& field_of(Component& c, const Json& name) {
        if (!name.is_string()) throw BadScenario{"expected a field name"};
        const FieldInfo* f = c.type().find_field(name.get<std::string>());
        if (!f) throw BadScenario{c.type().name + " has no field \"" + name.get<std::string>() + "\""};
        return *f;
    }

    template <class F>
    void hook_or_throw(const F& hook, const char* what) {
        // Tested before the step's value is looked at, so a missing module is reported as such.
        if (!hook) throw BadScenario{std::string(what) + " steps need a module this build does not have"};
    }

    // ---------------------------------------------------------------- checked numbers
    // Every number a scenario gives is checked against its range here: JSON
    // readers wrap a too-large integer silently, and a NaN passes every
    // comparison.
    static std::int64_t whole_in(const Json& v, const std::string& what, std::int64_t lo, std::int64_t hi) {
        bool ok = v.is_number_integer();
        std::int64_t n = 0;
        // A number parsed as unsigned is compared while still unsigned: 4294967296 as a seed is
        // over UINT32_MAX and refused, where a cast would wrap it to 0. `lo` is not tested on this
        // path, which holds because each caller passes a `lo` of zero or below. A new caller with
        // a positive lower bound would need that test.
        if (ok && v.is_number_unsigned()) {
            ok = v.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi);
            if (ok) n = static_cast<std::int64_t>(v.get<std::uint64_t>());
        } else if (ok) {
            n = v.get<std::int64_t>();
            ok = n >= lo && n <= hi;
        }
        if (!ok)
            throw BadScenario{what + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                              ", got " + compact(v)};
        return n;
    }

    static double number_in(const Json& v, const std::string& what, double lo, double hi, bool low_open = false) {
        // A value that is no number becomes NaN, so one finite test refuses wrong types, NaN and
        // infinity together.
        const double d = v.is_number() ? v.get<double>() : std::nan("");
        const bool ok = std::isfinite(d) && (low_open ? d > lo : d >= lo) && d <= hi;
        if (!ok) {
            std::ostringstream range;
            // The bracket shows whether the lower end counts: dt is reported as "(0, 1]".
            range << (low_open ? "(" : "[") << lo << ", " << hi << "]";
            throw BadScenario{what + " takes a number in " + range.str() + ", got " + compact(v)};
        }
        return d;
    }

    // The default of 0.0001 absorbs float rounding. Recorded sessions give their own, wider value
    // for the player's position.
    double tolerance_of(const Json& s) const {
        return s.contains("tolerance") ? number_in(s["tolerance"], "\"tolerance\"", 0, 1e9) : 1e-4;
    }

    // ---------------------------------------------------------------- steps
    // One handler per step kind; `s` is the whole step (for its modifiers),
    // `v` the value of its kind.
    using StepHandler = Check (Runner::*)(const std::string& kind, const Json& s, const Json& v);

    // Down and up kinds share a handler and are told apart by `kind`. A new step needs a handler
    // with this signature and an entry here.
    static const std::unordered_map<std::string, StepHandler>& step_handlers() {
        static const std::unordered_map<std::string, StepHandler> handlers = {
            {"run", &Runner::step_run},
            {"run_seconds", &Runner::step_run_seconds},
            {"axis", &Runner::step_axis},
            {"key_down", &Runner::step_key},
            {"key_up", &Runner::step_key},
            {"gamepad_down", &Runner::step_gamepad},
            {"gamepad_up", &Runner::step_gamepad},
            {"pointer_down", &Runner::step_pointer},
            {"pointer_up", &Runner::step_pointer},
            {"click", &Runner::step_click},
            {"ad", &Runner::step_ad},
            {"call", &Runner::step_call},
            {"play", &Runner::step_play},
            {"set", &Runner::step_set},
            {"expect", &Runner::step_expect},
            {"until", &Runner::step_until},
        };
        return handlers;
    }

    Check step(const Json& s) {
        if (!s.is_object() || s.empty()) throw BadScenario{"a step must be an object"};
        // JSON objects come back with their keys sorted: the kind is the one key
        // that is not a modifier of another step.
        auto it = step_key(s);
        if (it == s.end()) throw BadScenario{"a step needs a kind (run, expect, until, call, ...)"};
        const std::string kind = it.key();
        auto handler = step_handlers().find(kind);
        if (handler == step_handlers().end()) throw BadScenario{"unknown step \"" + kind + "\""};
        return (this->*handler->second)(kind, s, it.value());
    }

    static Check passed() { return {true, "", ""}; }

    Check step_run(const std::string&, const Json&, const Json& v) {
        // The upper bound keeps a mistyped count from running on without end; 0 is accepted and
        // does nothing.
        frames(static_cast<int>(whole_in(v, "\"run\"", 0, kMaxFrames)));
        return passed();
    }

    Check step_run_seconds(const std::string&, const Json&, const Json& v) {
        // The limit is kMaxFrames expressed in seconds at this dt, so the cast to int stays in
        // range. Time is rounded to the nearest whole frame: at 1/60 s, 0.5 s is 30 frames and
        // 0.51 s, being 30.6, is 31.
        const double seconds = number_in(v, "\"run_seconds\"", 0, kMaxFrames * static_cast<double>(dt_));
        frames(static_cast<int>(std::lround(seconds / dt_)));
        return passed();
    }

    // One step may move several axes, and no frame runs between them, so the next frame sees them
    // together.
    Check step_axis(const std::string&, const Json&, const Json& v) {
        ScenarioHooks& h = scenario_hooks();
        hook_or_throw(h.set_axis, "axis");
        if (!v.is_object()) throw BadScenario{"\"axis\" takes {\"Name\": value}"};
        for (auto it = v.begin(); it != v.end(); ++it)
            h.set_axis(world_, it.key(), static_cast<float>(number_in(it.value(), "axis \"" + it.key() + "\"", -1, 1)));
        return passed();
    }

    Check step_key(const std::string& kind, const Json&, const Json& v) {
        ScenarioHooks& h = scenario_hooks();
        hook_or_throw(h.key, "key");
        if (!v.is_string() || v.get<std::string>().empty()) throw BadScenario{"key steps take a key name"};
        h.key(world_, v.get<std::string>(), kind == "key_down");
        return passed();
    }

    Check step_gamepad(const std::string& kind, const Json&, const Json& v) {
        ScenarioHooks& h = scenario_hooks();
        hook_or_throw(h.gamepad_button, "gamepad");
        // The range matches the 32 buttons the recorder tracks.
        h.gamepad_button(world_, static_cast<int>(whole_in(v, "gamepad steps", 0, 31)), kind == "gamepad_down");
        return passed();
    }

    Check step_pointer(const std::string& kind, const Json&, const Json& v) {
        ScenarioHooks& h = scenario_hooks();
        hook_or_throw(h.pointer, "pointer");
        if (!v.is_array() || v.size() != 2) throw BadScenario{"pointer steps take [x, y]"};
        // Pixels; a screen is never a million pixels wide.
        const Vec2 at{static_cast<float>(number_in(v[0], "pointer x", -1e6, 1e6)),
                      static_cast<float>(number_in(v[1], "pointer y", -1e6, 1e6))};
        h.pointer(world_, at, kind == "pointer_down");
        return passed();
    }

    Check step_ad(const std::string&, const Json&, const Json& v) {
        ScenarioHooks& h = scenario_hooks();
        hook_or_throw(h.ad, "ad");
        if (!v.is_string() || (v.get<std::string>() != "close" && v.get<std::string>() != "watch"))
            throw BadScenario{"\"ad\" takes \"close\" or \"watch\""};
        // Nothing showing is a state of the game, not a bad file: the step fails.
        std::string err = h.ad(world_, v.get<std::string>());
        if (!err.empty()) return {false, "a full-screen ad showing to " + v.get<std::string>(), err};
        return passed();
    }

    Check step_click(const std::string&, const Json&, const Json& v) {
        ScenarioHooks& h = scenario_hooks();
        hook_or_throw(h.click, "click");
        // A target that cannot be clicked makes the scenario bad, not failed. No frame is stepped
        // here; a later step has to run some.
        std::string err = h.click(world_, object_at(v));
        if (!err.empty()) throw BadScenario{err};
        return passed();
    }

    Check step_call(const std::string&, const Json& s, const Json& v) {
        if (!v.is_string()) throw BadScenario{"\"call\" takes \"#id/Type.method\""};
        std::string text = v.get<std::string>();
        // Splits at the last dot, then hands the left part to component_at:
        // "#hud/SampleCounter.Bump" calls Bump on the SampleCounter of "#hud".
        std::size_t dot = text.rfind('.');
        if (dot == std::string::npos) throw BadScenario{"\"call\" takes \"#id/Type.method\""};
        Component& c = component_at(text.substr(0, dot));
        std::string method = text.substr(dot + 1);
        const MethodInfo* m = c.type().find_method(method);
        if (!m) throw BadScenario{c.type().name + " has no method \"" + method + "\""};
        // Without "arg" the method is called with a default Value.
        Value arg;
        if (s.contains("arg")) {
            const Json& a = s["arg"];
            if (a.is_number_float() && !std::isfinite(a.get<double>())) throw BadScenario{"\"arg\" must be finite"};
            arg = json_to_value(a);
            // Text starting with "#" is tried as an object address and passed as that object's
            // handle. If no object answers to it, the plain string goes through, so text that
            // merely begins with "#" still works.
            if (a.is_string() && !a.get<std::string>().empty() && a.get<std::string>()[0] == '#') {
                Object* o = find_object_by_address(world_, a.get<std::string>());
                if (o) arg = Value::object(o->handle());
            }
        }
        m->call(c, arg);
        return passed();
    }

    Check step_play(const std::string&, const Json&, const Json& v) {
        ScenarioHooks& h = scenario_hooks();
        hook_or_throw(h.play_state, "play");
        if (!v.is_array() || v.size() != 2 || !v[1].is_string()) throw BadScenario{"\"play\" takes [\"#id\", \"State\"]"};
        std::string err = h.play_state(world_, object_at(v[0]), v[1].get<std::string>());
        if (!err.empty()) throw BadScenario{err};
        return passed();
    }

    Check step_set(const std::string&, const Json&, const Json& v) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_string())
            throw BadScenario{"\"set\" takes [\"#id/Type\", \"field\", value]"};
        Component& c = component_at(v[0].get<std::string>());
        const FieldInfo& f = field_of(c, v[1]);
        // `self` turns the component into the pointer that the field's accessors take;
        // expect_field reads through the same one. The setter can refuse a value, and that counts
        // as a bad scenario.
        std::string err = f.set(c.type().self(&c), field_value(c, f, v[2]));
        if (!err.empty()) throw BadScenario{c.type().name + "." + f.name + ": " + err};
        return passed();
    }

    Check step_expect(const std::string&, const Json& s, const Json& v) { return expect(v, tolerance_of(s)); }

    // Checks once before any frame, then after each, and stops on the first pass, leaving the
    // world at that frame. With "within" 3 there are up to four checks and three frames; with 0
    // there is a single check.
    Check step_until(const std::string&, const Json& s, const Json& v) {
        if (!s.contains("within")) throw BadScenario{"\"until\" needs \"within\": a frame count"};
        const int within = static_cast<int>(whole_in(s["within"], "\"within\"", 0, kMaxFrames));
        const double tol = tolerance_of(s);
        // Polling must not move the log mark, or a line would be lost to the next look.
        Check c = expect(v, tol, /*consume_log=*/false);
        for (int i = 0; i < within && !c.pass; ++i) {
            frames(1);
            c = expect(v, tol, false);
        }
        // Asked once more with consuming on, so that a log line found by polling counts as used,
        // just as a plain "expect" would leave it.
        if (c.pass) expect(v, tol, true);
        else c.actual += " (after " + std::to_string(within) + " frames)";
        return c;
    }

    // The bound is inclusive, so a tolerance of 0 asks for equality. A NaN on either side never
    // matches, since comparisons with it are false.
    static bool near(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

    // Whole numbers and floats compare by value, so 3 matches 3.0. Vectors and lists must have
    // equal lengths and are compared item by item, lists recursively. Other kinds need exact
    // equality and ignore the tolerance.
    static bool values_match(const Value& actual, const Value& expected, double tol) {
        if (actual.is_number() && expected.is_number()) return near(actual.as_double(), expected.as_double(), tol);
        if (actual.kind() == Value::Kind::Vector && expected.kind() == Value::Kind::Vector) {
            if (actual.vector_size() != expected.vector_size()) return false;
            for (int i = 0; i < actual.vector_size(); ++i)
                if (!near(actual.at(i), expected.at(i), tol)) return false;
            return true;
        }
        if (actual.kind() == Value::Kind::List && expected.kind() == Value::Kind::List) {
            if (actual.as_list().size() != expected.as_list().size()) return false;
            for (std::size_t i = 0; i < actual.as_list().size(); ++i)
                if (!values_match(actual.as_list()[i], expected.as_list()[i], tol)) return false;
            return true;
        }
        return actual == expected;
    }

    // ---------------------------------------------------------------- expectations
    // One handler per expectation kind, as for steps; `until` polls the same ones.
    struct Expectation {
        // `kind` and `v` are references into the caller, so an Expectation lasts for one handler
        // call and must not be stored.
        const std::string& kind;
        const Json& v;
        double tol;
        bool consume_log;
        // A list of exactly `n` values, or a bad scenario.
        void need_list(std::size_t n) const {
            // Checks the length alone. A wrong type inside the list throws when the handler reads
            // it, and play turns that into a bad scenario.
            if (!v.is_array() || v.size() != n)
                throw BadScenario{"\"" + kind + "\" takes a list of " + std::to_string(n)};
        }
    };
    using ExpectHandler = Check (Runner::*)(const Expectation& e);

    // Related kinds share a handler that branches on `kind`, so an entry added here must be one
    // its handler can tell apart.
    static const std::unordered_map<std::string, ExpectHandler>& expect_handlers() {
        static const std::unordered_map<std::string, ExpectHandler> handlers = {
            {"state", &Runner::expect_state},
            {"position", &Runner::expect_vector},
            {"local_position", &Runner::expect_vector},
            {"rotation", &Runner::expect_vector},
            {"field", &Runner::expect_field},
            {"active", &Runner::expect_active},
            {"exists", &Runner::expect_active},
            {"enabled", &Runner::expect_enabled},
            {"log", &Runner::expect_log},
            {"no_log", &Runner::expect_log},
            {"pref", &Runner::expect_pref},
            {"scene", &Runner::expect_scene},
            {"time_scale", &Runner::expect_time_scale},
        };
        return handlers;
    }

    Check expect(const Json& e, double tol, bool consume_log = true) {
        // Exactly one key is allowed because modifiers sit beside "expect", not inside it:
        // {"expect": {"position": [...]}, "tolerance": 0.01}.
        if (!e.is_object() || e.size() != 1) throw BadScenario{"an expectation is {\"kind\": ...}"};
        const std::string kind = e.begin().key();
        auto handler = expect_handlers().find(kind);
        if (handler == expect_handlers().end()) throw BadScenario{"unknown expectation \"" + kind + "\""};
        return (this->*handler->second)(Expectation{kind, e.begin().value(), tol, consume_log});
    }

    Check expect_state(const Expectation& e) {
        e.need_list(2);
        ScenarioHooks& h = scenario_hooks();
        hook_or_throw(h.current_state, "state");
        auto state = h.current_state(world_, object_at(e.v[0]));
        std::string want = e.v[1].get<std::string>();
        // An object without an animator fails the check, while a missing object has already been
        // thrown as a bad scenario.
        return {state && *state == want, "\"" + want + "\"", state ? "\"" + *state + "\"" : "no animator"};
    }

    Check expect_vector(const Expectation& e) {
        e.need_list(2);
        const Json& v = e.v;
        Object* o = find_object_by_address(world_, v[0].get<std::string>());
        // The object may have been destroyed in play, so its absence fails the check instead of
        // blaming the file.
        if (!o) return {false, compact(v[1]), "no object " + v[0].get<std::string>() + " (destroyed?)"};
        const bool rotation = e.kind == "rotation";
        Vec3 p = e.kind == "position" ? o->transform().position()
                 : rotation           ? o->transform().euler_angles()
                                      : o->transform().local_position();
        const Json& want = v[1];
        if (!want.is_array() || want.size() != 3) throw BadScenario{"positions are [x, y, z] (null skips one)"};
        bool ok = true;
        for (int i = 0; i < 3; ++i) {
            const Json& w = want[static_cast<std::size_t>(i)];
            // Each axis is held to the tolerance separately, not by distance; null leaves an axis
            // free.
            if (w.is_null()) continue;
            // For rotations the wrap below also lets a negative angle match: wanting -90 with 270
            // read gives 360, and 360 less 360 is 0.
            double d = std::fabs(p[i] - w.get<double>());
            // Angles: 359.9 and 0.1 are 0.2 apart.
            if (rotation) d = std::fmin(d, std::fabs(d - 360.0));
            ok = ok && d <= e.tol;
        }
        return {ok, compact(want) + " within " + std::to_string(e.tol), Value::vector(p).to_string()};
    }

    Check expect_field(const Expectation& e) {
        e.need_list(3);
        Component& c = component_at(e.v[0].get<std::string>());
        const FieldInfo& f = field_of(c, e.v[1]);
        Value actual = f.get(c.type().self(&c));
        // The wanted value goes through the field's own type, so both sides are compared in the
        // same form.
        Value want = field_value(c, f, e.v[2]);
        return {values_match(actual, want, e.tol), want.to_string(), actual.to_string()};
    }

    Check expect_active(const Expectation& e) {
        e.need_list(2);
        Object* o = find_object_by_address(world_, e.v[0].get<std::string>());
        // A missing object counts as false for both kinds, so expecting "active" false also passes
        // once the object is gone. "active" takes the parents into account through
        // active_in_hierarchy.
        bool actual = e.kind == "active" ? (o && o->active_in_hierarchy()) : o != nullptr;
        bool want = e.v[1].get<bool>();
        return {actual == want, want ? "true" : "false", actual ? "true" : "false"};
    }

    Check expect_enabled(const Expectation& e) {
        e.need_list(2);
        // Unlike "active", this needs the component to exist; a missing one is a bad scenario.
        Component& c = component_at(e.v[0].get<std::string>());
        bool want = e.v[1].get<bool>();
        return {c.enabled() == want, want ? "true" : "false", c.enabled() ? "true" : "false"};
    }

    Check expect_log(const Expectation& e) {
        const Json& v = e.v;
        bool fragment = v.is_object() && v.contains("contains");
        std::string text = fragment ? v["contains"].get<std::string>() : v.is_string() ? v.get<std::string>() : "";
        // Empty text is refused because an empty fragment would be found in any line.
        if (text.empty()) throw BadScenario{"\"" + e.kind + "\" takes a line or {\"contains\": text}"};
        const auto& lines = capture_->lines();
        bool found = false;
        for (std::size_t i = log_mark_; i < lines.size() && !found; ++i)
            found = fragment ? lines[i].text.find(text) != std::string::npos : lines[i].text == text;
        // The mark jumps to the end of the log, past lines that were not asked for, whether or not
        // the check passes. After "spawned 1" and "spawned 2", expecting "spawned 2" first means a
        // later expectation of "spawned 1" finds nothing.
        if (e.consume_log) log_mark_ = lines.size();
        bool want = e.kind == "log";
        return {found == want, (want ? "a line " : "no line ") + std::string(fragment ? "containing " : "") + "\"" + text + "\"",
                found ? "it was logged" : "not logged since the previous log expectation"};
    }

    Check expect_pref(const Expectation& e) {
        e.need_list(2);
        std::string key = e.v[0].get<std::string>();
        auto entry = prefs().find_entry(key);
        if (!entry) return {false, compact(e.v[1]), "no key \"" + key + "\""};
        // A wanted string is compared with the formatted text whatever the stored type; a wanted
        // number uses the tolerance and never matches a stored string, which also keeps stod away
        // from free text.
        std::string actual = format_prefs_value(*entry);
        const Json& want = e.v[1];
        bool ok = false;
        if (want.is_string()) ok = actual == want.get<std::string>();
        else if (want.is_number()) ok = entry->type != PrefsType::String && near(std::stod(actual), want.get<double>(), e.tol);
        return {ok, compact(want), actual};
    }

    Check expect_scene(const Expectation& e) {
        const auto& name = world_.system<SceneManager>().active_scene_name();
        return {name == e.v.get<std::string>(), "\"" + e.v.get<std::string>() + "\"", "\"" + name + "\""};
    }

    Check expect_time_scale(const Expectation& e) {
        double actual = world_.time().time_scale;
        return {near(actual, e.v.get<double>(), e.tol), compact(e.v), std::to_string(actual)};
    }

    // Held by reference, so the options must outlive the Runner; run_scenario keeps both within
    // one call.
    const ScenarioOptions& options_;
    std::ostream& out_;
    World world_;
    float dt_ = 1.0f / 60.0f;
    bool reachable_ = true;
    std::string ads_ = "fill";
    // Empty until setup starts capturing, which print_log_tail tests for.
    std::optional<LogCapture> capture_;
    // Index of the first log line that no consuming expectation has passed yet.
    std::size_t log_mark_ = 0;
    // The include steps of every file read, by the step's place in its file.
    std::unordered_map<const Json*, Included> includes_;
};

}  // namespace

// Each call builds a new Runner with its own World, but the preferences store and the hooks belong
// to the process and keep their state after it returns.
int run_scenario(const ScenarioOptions& options, std::ostream& out) {
    Runner runner(options, out);
    return runner.run();
}

}  // namespace afus
