#include "soak.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <ostream>
#include <sstream>

#include "app/scenario.h"
#include "camera/cut_aways.h"
#include "controls/key_press_ui.h"
#include "controls/timed_hide.h"
#include "hazards/death/game_overr.h"
#include "menus/level_exit.h"
#include "menus/pause_shortcut.h"
#include "platform/ads/ads.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "player/contract/player_contract.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace afus {

// ---------------------------------------------------------------- stuck watch

bool StuckWatch::sample(const StuckSample& s, float dt) {
    if (!s.player || s.hold) return still_ > limit_;
    const bool moved = !has_reference_ || (s.position - reference_).length() > kStill || s.state != reference_state_;
    if (moved) {
        has_reference_ = true;
        reference_ = s.position;
        reference_state_ = s.state;
        still_ = 0;
        return false;
    }
    if (s.move_input) still_ += dt;
    return still_ > limit_;
}

void StuckWatch::reset() {
    has_reference_ = false;
    still_ = 0;
}

// ---------------------------------------------------------------- the random player

namespace {

// Every key some level reads: jump, roll, hand, climb (the wall climb's W
// as well), push and the hand helpers, hold, armour, fire, the avatar
// switch, walking slowly, the game over's retry.
const char* const kKeys[] = {"Space", "C", "H", "E", "W", "G", "V", "R", "F", "T", "LeftShift", "Return"};
// The gamepad's bridged buttons (south, east, west, north, shoulders).
const int kPadButtons[] = {0, 1, 2, 3, 4, 5};
constexpr int kPadLeft = 12, kPadRight = 13;
constexpr int kPadStart = 7;

SoakInput axis_input(const char* name, float value) {
    SoakInput i;
    i.kind = SoakInput::Kind::Axis;
    i.name = name;
    i.value = value;
    return i;
}
SoakInput key_input(std::string name, bool down) {
    SoakInput i;
    i.kind = SoakInput::Kind::Key;
    i.name = std::move(name);
    i.down = down;
    return i;
}
SoakInput pad_input(int button, bool down) {
    SoakInput i;
    i.kind = SoakInput::Kind::Gamepad;
    i.button = button;
    i.down = down;
    return i;
}
SoakInput pointer_input(Vec2 at, bool down) {
    SoakInput i;
    i.kind = SoakInput::Kind::Pointer;
    i.at = at;
    i.down = down;
    return i;
}

bool same_control(const SoakInput& a, const SoakInput& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case SoakInput::Kind::Key: return a.name == b.name;
        case SoakInput::Kind::Gamepad: return a.button == b.button;
        case SoakInput::Kind::Pointer: return true;  // one mouse button
        case SoakInput::Kind::Axis:
        case SoakInput::Kind::Ad: return a.name == b.name;
    }
    return false;
}

}  // namespace

RandomPlayer::RandomPlayer(std::uint32_t seed) : rng_(seed) {
    for (const char* k : kKeys) keys_.emplace_back(k);
    buttons_.assign(std::begin(kPadButtons), std::end(kPadButtons));
}

void RandomPlayer::add_key(const std::string& key) {
    if (key.empty() || key == "Escape") return;  // pausing has its own, rarer chance
    if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
}

float RandomPlayer::uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

bool RandomPlayer::chance(float per_second, float dt) { return uniform(0, 1) < per_second * dt; }

void RandomPlayer::set_move(float value, std::vector<SoakInput>& out) {
    // Let go of the previous direction on its own device first.
    if (move_value_ != 0) {
        switch (source_) {
            case MoveSource::Virtual: out.push_back(axis_input("Horizontal", 0)); break;
            case MoveSource::Keys: out.push_back(key_input(move_value_ > 0 ? "Right" : "Left", false)); break;
            case MoveSource::Pad: out.push_back(pad_input(move_value_ > 0 ? kPadRight : kPadLeft, false)); break;
        }
    }
    const float pick = uniform(0, 1);
    source_ = pick < 0.55f ? MoveSource::Virtual : pick < 0.85f ? MoveSource::Keys : MoveSource::Pad;
    if (source_ != MoveSource::Virtual) value = value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f;
    move_value_ = value;
    if (value == 0) return;
    switch (source_) {
        case MoveSource::Virtual: out.push_back(axis_input("Horizontal", value)); break;
        case MoveSource::Keys: out.push_back(key_input(value > 0 ? "Right" : "Left", true)); break;
        case MoveSource::Pad: out.push_back(pad_input(value > 0 ? kPadRight : kPadLeft, true)); break;
    }
}

void RandomPlayer::start_press(const std::vector<TapTarget>& targets, bool paused, std::vector<SoakInput>& out) {
    SoakInput down;
    const float kind = uniform(0, 1);
    // Paused (or an ad up), a player mostly taps the panel's buttons.
    const float tap_share = targets.empty() ? 0.0f : paused ? 0.75f : 0.3f;
    if (kind < tap_share) {
        const auto i = std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(rng_);
        const TapTarget& t = targets[i];
        const Vec2 size = t.max - t.min;
        down = pointer_input({t.min.x + size.x * uniform(0.2f, 0.8f), t.min.y + size.y * uniform(0.2f, 0.8f)}, true);
    } else if (kind < tap_share + (1 - tap_share) * 0.05f) {
        // Now and then a finger lands anywhere (the touch zone, nothing).
        down = pointer_input({std::floor(uniform(0, 1280)), std::floor(uniform(0, 720))}, true);
    } else if (uniform(0, 1) < 0.65f) {
        const auto i = std::uniform_int_distribution<std::size_t>(0, keys_.size() - 1)(rng_);
        down = key_input(keys_[i], true);
    } else {
        const auto i = std::uniform_int_distribution<std::size_t>(0, buttons_.size() - 1)(rng_);
        down = pad_input(buttons_[i], true);
    }
    for (const Held& h : held_)
        if (same_control(h.release, down)) return;  // already held: let the spell run
    Held h;
    h.release = down;
    h.release.down = false;
    // Mostly taps (a few frames), sometimes holds of up to seconds.
    h.left = uniform(0, 1) < 0.75f ? static_cast<float>(std::uniform_int_distribution<int>(1, 6)(rng_)) / 60.0f
                                   : uniform(0.3f, 3.0f);
    out.push_back(down);
    held_.push_back(h);
}

std::vector<SoakInput> RandomPlayer::next_frame(float dt, const std::vector<TapTarget>& targets, bool paused,
                                                bool ad_showing) {
    std::vector<SoakInput> out;
    if (!ad_showing) {
        ad_left_ = -1;
    } else if (ad_left_ < 0) {
        ad_left_ = uniform(1.0f, 6.0f);
    } else if ((ad_left_ -= dt) <= 0) {
        SoakInput ad;
        ad.kind = SoakInput::Kind::Ad;
        ad.name = uniform(0, 1) < 0.6f ? "close" : "watch";
        out.push_back(ad);
        ad_left_ = uniform(1.0f, 6.0f);  // should it stay up
    }
    for (std::size_t i = 0; i < held_.size();) {
        held_[i].left -= dt;
        if (held_[i].left <= 0) {
            out.push_back(held_[i].release);
            held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    move_left_ -= dt;
    if (move_left_ <= 0) {
        // A player heads for the exit more often than back (the levels run
        // along +x), and now and then stands or nudges the stick.
        const float pick = uniform(0, 1);
        const float value = pick < 0.46f ? 1.0f : pick < 0.76f ? -1.0f : pick < 0.84f ? uniform(-0.7f, 0.7f) : 0.0f;
        set_move(value, out);
        move_left_ = uniform(0.4f, 4.0f);
    }
    vertical_left_ -= dt;
    if (vertical_left_ <= 0) {
        const float pick = uniform(0, 1);
        const float value = pick < 0.7f ? 0.0f : pick < 0.85f ? 1.0f : -1.0f;
        if (value != vertical_) out.push_back(axis_input("Vertical", value));
        vertical_ = value;
        vertical_left_ = uniform(0.3f, 2.5f);
    }
    // Pausing: rare while playing; paused, Escape or start is one way back.
    if (chance(paused ? 0.3f : 1.0f / 50.0f, dt)) {
        SoakInput down = uniform(0, 1) < 0.6f ? key_input("Escape", true) : pad_input(kPadStart, true);
        bool held = false;
        for (const Held& h : held_) held = held || same_control(h.release, down);
        if (!held) {
            Held h;
            h.release = down;
            h.release.down = false;
            h.left = 2.0f / 60.0f;
            out.push_back(down);
            held_.push_back(h);
        }
    }
    if (held_.size() < 3 && chance(paused ? 1.2f : 1.8f, dt)) start_press(targets, paused, out);
    return out;
}

// ---------------------------------------------------------------- replay

namespace {

std::string json_string(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') r += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            r += buf;
            continue;
        }
        r += c;
    }
    return r + "\"";
}

std::string number(double v) {
    std::ostringstream s;
    s << std::setprecision(std::numeric_limits<float>::max_digits10) << v;
    return s.str();
}

std::string step_json(const SoakInput& i) {
    switch (i.kind) {
        case SoakInput::Kind::Axis: return "{\"axis\": {" + json_string(i.name) + ": " + number(i.value) + "}}";
        case SoakInput::Kind::Key: return std::string("{\"") + (i.down ? "key_down" : "key_up") + "\": " + json_string(i.name) + "}";
        case SoakInput::Kind::Gamepad:
            return std::string("{\"") + (i.down ? "gamepad_down" : "gamepad_up") + "\": " + std::to_string(i.button) + "}";
        case SoakInput::Kind::Pointer:
            return std::string("{\"") + (i.down ? "pointer_down" : "pointer_up") + "\": [" + number(i.at.x) + ", " +
                   number(i.at.y) + "]}";
        case SoakInput::Kind::Ad: return "{\"ad\": " + json_string(i.name) + "}";
    }
    return "{}";
}

}  // namespace

std::string replay_scenario(const std::string& level, std::uint32_t seed,
                            const std::vector<std::pair<long, SoakInput>>& inputs, long frames,
                            const std::string& comment, const std::string& final_expectations_json) {
    std::ostringstream s;
    s << "{ \"comment\": " << json_string(comment) << ",\n  \"scene\": " << json_string(level) << ", \"seed\": " << seed
      << ",\n  \"steps\": [\n";
    long at = 0;
    bool first = true;
    auto line = [&](const std::string& step) {
        s << (first ? "    " : ",\n    ") << step;
        first = false;
    };
    for (const auto& [frame, input] : inputs) {
        if (frame > at) line("{\"run\": " + std::to_string(frame - at) + "}");
        at = std::max(at, frame);
        line(step_json(input));
    }
    if (frames > at) line("{\"run\": " + std::to_string(frames - at) + "}");
    if (!final_expectations_json.empty()) line(final_expectations_json);
    s << "\n  ] }\n";
    return s.str();
}

// ---------------------------------------------------------------- the soak

const std::vector<ExpectedError>& expected_soak_errors() {
    static const std::vector<ExpectedError> expected = {};
    return expected;
}

namespace {

template <class T>
std::vector<T*> all_of(const World& world, bool include_inactive = false) {
    std::vector<T*> out;
    world.find_all_of_type(out, include_inactive);
    return out;
}

std::uint32_t level_seed(const std::string& level, std::uint32_t base) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : level) h = (h ^ c) * 16777619u;
    return (h ^ (base * 2654435761u)) & 0x7fffffffu;
}

// The game holds the hero on purpose (the watch does not count the frame):
//  - the time scale is 0: the pause panel is up, or a full-screen ad shows
//    (the ad managers pause the game under it);
//  - a death: the hero's game-over keeper (GameOverr) has seen a death state,
//    so a death is playing, the level is about to start again or the game
//    over waits for a button;
//  - the hero's animator is switched off: a door passage moves the hero and
//    fades the screen before switching it back on;
//  - the exit is reached: the "level complete" panel shows until the load;
//  - a camera cut-away plays, or a TimedHide holds the hero while its menus
//    are away (both zero the hero's move parameters each frame).
// A scene load (a death's restart included) resets the watch instead.
bool held_on_purpose(World& world, Object* hero) {
    if (world.time().time_scale == 0) return true;
    for (GameOverr* g : all_of<GameOverr>(world))
        if (g->matt) return true;
    if (hero) {
        if (Animator* a = find_animator(*hero); a && !a->enabled()) return true;
        if (contract::is_death_state(current_animator_state(*hero))) return true;
    }
    for (LevelExit* e : all_of<LevelExit>(world))
        if (e->reached) return true;
    for (CameraAndKinematicWithList* c : all_of<CameraAndKinematicWithList>(world))
        if (c->enabled() && c->startSequence) return true;
    for (TimedHide* t : all_of<TimedHide>(world))
        if (t->_forceIdleAnim && t->anim.get()) return true;
    return false;
}

// The buttons a finger can reach now: on the screen and the front-most
// element at their centre (a settings screen's shade hides the buttons
// behind it; tapping those would only waste the player's taps).
std::vector<TapTarget> tap_targets(World& world) {
    std::vector<TapTarget> out;
    std::vector<RaycastResult> hits;
    for (Button* b : all_of<Button>(world)) {
        if (!b->enabled() || !b->object().active_in_hierarchy()) continue;
        std::optional<ScreenRect> r = ui_screen_rect(b->object());
        if (!r || r->size().x < 1 || r->size().y < 1) continue;
        if (r->max.x < 0 || r->max.y < 0 || r->min.x > 1280 || r->min.y > 720) continue;
        world.system<UiSystem>().raycast_all(r->center(), hits);
        Object* front = hits.empty() ? nullptr : hits.front().object.get();
        while (front && front != &b->object()) front = front->parent();
        if (front) out.push_back({r->min, r->max});
    }
    return out;
}

// Fed as the scenario runner feeds the same step. An ad that cannot be
// watched (an interstitial) is closed instead, and recorded so.
void feed(World& world, SoakInput& i) {
    ScenarioHooks& h = scenario_hooks();
    switch (i.kind) {
        case SoakInput::Kind::Ad:
            if (!h.ad(world, i.name).empty() && i.name == "watch") {
                i.name = "close";
                h.ad(world, i.name);
            }
            break;
        case SoakInput::Kind::Axis: h.set_axis(world, i.name, i.value); break;
        case SoakInput::Kind::Key: h.key(world, i.name, i.down); break;
        case SoakInput::Kind::Gamepad: h.gamepad_button(world, i.button, i.down); break;
        case SoakInput::Kind::Pointer: h.pointer(world, i.at, i.down); break;
    }
}

// The run in progress, for the sanitizer's last words: a crash still leaves
// its replay behind.
struct LiveRun {
    std::string level;
    std::uint32_t seed = 0;
    const std::vector<std::pair<long, SoakInput>>* inputs = nullptr;
    long frame = 0;  // the frame being stepped
    std::string path;
};
LiveRun* g_live = nullptr;

void write_file(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

#if defined(__SANITIZE_ADDRESS__)
void on_sanitizer_death() {
    if (!g_live || !g_live->inputs) return;
    write_file(g_live->path, replay_scenario(g_live->level, g_live->seed, *g_live->inputs, g_live->frame + 1,
                                             "soak of " + g_live->level + " seed " + std::to_string(g_live->seed) +
                                                 ": the sanitizer stopped the program in frame " +
                                                 std::to_string(g_live->frame + 1),
                                             ""));
    std::fprintf(stderr, "soak: %s seed %u: replay of the crashed run written to %s\n", g_live->level.c_str(),
                 g_live->seed, g_live->path.c_str());
}
#endif

// Where the run ended: the scene and, when there is one, where the hero stood.
std::string expect_hero(World& world) {
    std::string e = "{\"expect\": {\"scene\": " + json_string(world.system<SceneManager>().active_scene_name()) + "}}";
    Object* hero = world.find_by_scene_id("player");
    if (!hero || !find_animator(*hero)) return e;
    const Vec3 p = hero->transform().position();
    return e + ",\n    {\"expect\": {\"position\": [\"#player\", [" + number(p.x) + ", " + number(p.y) + ", " +
           number(p.z) + "]]}, \"tolerance\": 0.001},\n    {\"expect\": {\"state\": [\"#player\", " +
           json_string(current_animator_state(*hero)) + "]}}";
}

class Run {
public:
    Run(const SoakOptions& o, std::uint32_t seed, long budget, std::ostream& out)
        : o_(o), seed_(seed), budget_(budget), out_(out), player_(seed) {}

    // Frames stepped; a fault, if met, in `fault`.
    long play(std::optional<SoakFault>& fault, double soak_time, bool& load_failed) {
        auto world_owner = std::make_unique<World>();
        World& world = *world_owner;
        // As the scenario runner starts a scenario, step for step, so that
        // the replay plays the same game.
        set_prefs_path("");
        for (const auto& key : prefs().keys()) prefs().delete_key(key);
        world.seed_random(seed_);
        LogCapture capture(true);
        ScenarioHooks& h = scenario_hooks();
        if (h.prepare_world) h.prepare_world(world);
        if (h.set_reachable) h.set_reachable(world, true);
        if (h.set_ads) h.set_ads(world, "fill");
        auto& scenes = world.system<SceneManager>();
        bool loaded = false;
        scenes.on_scene_loaded = [&](const std::string&) {
            if (h.set_reachable) h.set_reachable(world, true);
            if (h.set_ads) h.set_ads(world, "fill");
            loaded = true;
        };
        const std::string err = scenes.load_now(o_.level);
        if (!err.empty()) {
            out_ << "soak: " << o_.level << ": cannot load: " << err << "\n";
            load_failed = true;
            return 0;
        }
        for (KeyPressUI* k : all_of<KeyPressUI>(world, true)) player_.add_key(k->key);
        for (PauseShortcut* p : all_of<PauseShortcut>(world, true)) player_.add_key(p->key);

        LiveRun live{o_.level, seed_, &inputs_, 0, replay_path()};
        g_live = &live;
        StuckWatch watch(o_.stuck_limit);
        // What the run covered, for the report: how far the hero went, how
        // often the level started again, how long the game stood paused.
        float min_x = std::numeric_limits<float>::max(), max_x = -std::numeric_limits<float>::max();
        std::set<std::string> states;
        int restarts = 0;
        long paused_frames = 0, paused_stretch = 0;
        std::size_t log_mark = 0;
        long frame = 0;
        for (; frame < budget_; ++frame) {
            if (world.quit_requested()) break;
            if (scenes.active_scene_name() != o_.level) {
                out_ << "soak: " << o_.level << " seed " << seed_ << ": left for \"" << scenes.active_scene_name()
                     << "\" after " << seconds(frame) << " s\n";
                break;
            }
            const bool paused = world.time().time_scale == 0;
            const AdsSystem* ads = world.find_system<AdsSystem>();
            const bool ad_showing = ads && ads->showing_ad();
            for (SoakInput& i : player_.next_frame(o_.dt, tap_targets(world), paused, ad_showing)) {
                feed(world, i);
                inputs_.emplace_back(frame, i);
            }
            live.frame = frame;
            loaded = false;
            world.step_frame(o_.dt);

            const auto& lines = capture.lines();
            for (; log_mark < lines.size(); ++log_mark) {
                if (lines[log_mark].level == LogLevel::Warning) {
                    const std::string& w = lines[log_mark].text;
                    if (warnings_.size() < 50 && std::find(warnings_.begin(), warnings_.end(), w) == warnings_.end())
                        warnings_.push_back(w);
                }
                if (lines[log_mark].level != LogLevel::Error) continue;
                const std::string& text = lines[log_mark].text;
                bool expected = false;
                for (const ExpectedError& e : expected_soak_errors())
                    if (text.find(e.fragment) != std::string::npos) {
                        expected = true;
                        expected_.push_back(text + " (" + e.why + ")");
                    }
                if (!expected && !fault) {
                    fault = make_fault("error line: " + text, frame + 1, soak_time);
                    write_replay(world, frame + 1, *fault,
                                 "{\"expect\": {\"log\": {\"contains\": " + json_string(text) + "}}}");
                }
            }
            if (fault) {
                ++frame;
                break;
            }

            if (loaded) {
                watch.reset();
                ++restarts;
            }
            Object* hero = world.find_by_scene_id("player");
            StuckSample s;
            s.player = hero != nullptr;
            if (hero) {
                s.position = hero->transform().position();
                s.state = current_animator_state(*hero);
                min_x = std::min(min_x, s.position.x);
                max_x = std::max(max_x, s.position.x);
                states.insert(s.state);
            }
            if (paused) ++paused_frames;
            // A pause that random taps (and Escape) cannot end: the screens
            // showing trap the player.
            paused_stretch = paused ? paused_stretch + 1 : 0;
            if (seconds(paused_stretch) > o_.paused_limit) {
                std::string what = "stuck paused: " + number(seconds(paused_stretch)) +
                                   " s at time scale 0 under random taps and Escape; buttons showing:";
                for (Button* b : all_of<Button>(world))
                    if (b->object().active_in_hierarchy()) what += " \"" + b->object().path() + "\"";
                fault = make_fault(what, frame + 1, soak_time);
                write_replay(world, frame + 1, *fault, "{\"expect\": {\"time_scale\": 0}}");
                ++frame;
                break;
            }
            s.move_input = player_.moving();
            s.hold = held_on_purpose(world, hero);
            if (watch.sample(s, o_.dt)) {
                std::ostringstream what;
                what << "stuck: the hero stood at (" << s.position.x << ", " << s.position.y << ", " << s.position.z
                     << ") in state \"" << s.state << "\" through " << watch.still_seconds()
                     << " s of move input";
                fault = make_fault(what.str(), frame + 1, soak_time);
                write_replay(world, frame + 1, *fault, "");
                ++frame;
                break;
            }
        }
        out_ << "soak: " << o_.level << " seed " << seed_ << ": " << seconds(frame) << " s, hero x " << min_x << " .. "
             << max_x << ", " << states.size() << " animator states, " << restarts << " restarts, "
             << seconds(paused_frames) << " s paused\n";
        if (o_.replay_every_run && !fault) {
            SoakFault none;
            none.seed = seed_;
            write_replay(world, frame, none, "");
        }
        g_live = nullptr;
        // Frees the world here, inside the run, so that what it leaks is the
        // leak checker's at exit and not hidden behind a live pointer.
        world_owner.reset();
        return frame;
    }

    const std::vector<std::string>& expected_errors() const { return expected_; }
    const std::vector<std::string>& warnings() const { return warnings_; }
    std::string replay_path() const {
        return o_.replay_dir + "/soak_" + o_.level + "_seed" + std::to_string(seed_) + ".scenario.json";
    }

private:
    double seconds(long frames) const { return static_cast<double>(frames) * o_.dt; }

    SoakFault make_fault(std::string what, long frames, double soak_time) const {
        SoakFault f;
        f.what = std::move(what);
        f.seed = seed_;
        f.run_time = seconds(frames);
        f.soak_time = soak_time + seconds(frames);
        f.replay = replay_path();
        return f;
    }

    void write_replay(World& world, long frames, const SoakFault& f, const std::string& extra) {
        std::string expectations = expect_hero(world);
        if (!extra.empty()) expectations += ",\n    " + extra;
        const std::string comment = "soak of " + o_.level + " seed " + std::to_string(seed_) + ", " +
                                    number(seconds(frames)) + " s of game time" +
                                    (f.what.empty() ? std::string() : ": " + f.what);
        write_file(replay_path(), replay_scenario(o_.level, seed_, inputs_, frames, comment, expectations));
    }

    const SoakOptions& o_;
    std::uint32_t seed_;
    long budget_;
    std::ostream& out_;
    RandomPlayer player_;
    std::vector<std::pair<long, SoakInput>> inputs_;
    std::vector<std::string> expected_;
    std::vector<std::string> warnings_;  // distinct warning lines, the first 50
};

}  // namespace

SoakReport run_soak(const SoakOptions& o, std::ostream& out) {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(on_sanitizer_death);
#endif
    SoakReport report;
    const long total = std::lround(o.minutes * 60.0 / o.dt);
    const std::uint32_t first_seed = level_seed(o.level, o.seed);
    out << "soak: " << o.level << ": " << o.minutes << " min of game time at dt " << o.dt << ", base seed " << o.seed
        << "\n" << std::flush;
    // A level that leaves at once (no hero, an exit under the start) would
    // spin through runs: every run plays at least a second.
    constexpr long kMinRunFrames = 60;
    while (report.frames < total) {
        const std::uint32_t seed = first_seed + static_cast<std::uint32_t>(report.runs);
        out << "soak: " << o.level << " run " << report.runs + 1 << " seed " << seed << "\n" << std::flush;
        Run run(o, seed, total - report.frames, out);
        std::optional<SoakFault> fault;
        bool load_failed = false;
        const long frames = run.play(fault, static_cast<double>(report.frames) * o.dt, load_failed);
        ++report.runs;
        if (load_failed) {
            SoakFault f;
            f.what = "the level does not load";
            f.seed = seed;
            report.faults.push_back(f);
            break;
        }
        report.frames += std::max(frames, std::min(kMinRunFrames, total - report.frames));
        for (const std::string& w : run.warnings())
            if (std::find(report.warnings.begin(), report.warnings.end(), w) == report.warnings.end())
                report.warnings.push_back(w);
        for (const std::string& e : run.expected_errors())
            if (std::find(report.expected_errors.begin(), report.expected_errors.end(), e) == report.expected_errors.end())
                report.expected_errors.push_back(e);
        if (fault) {
            out << "soak: FAULT in " << o.level << ", seed " << fault->seed << ", at " << fault->run_time
                << " s of game time into the run (" << fault->soak_time << " s into the soak): " << fault->what
                << "\n  replay: afus --scenario " << fault->replay << "\n" << std::flush;
            report.faults.push_back(*fault);
        }
    }
    for (const std::string& e : report.expected_errors) out << "soak: expected error line: " << e << "\n";
    // Warnings are no fault, but a designer may want to see what a long play says.
    for (const std::string& w : report.warnings) out << "soak: warning line: " << w.substr(0, 200) << "\n";
    out << "soak: " << o.level << ": " << report.runs << " runs, " << report.frames << " frames ("
        << static_cast<double>(report.frames) * o.dt << " s), " << report.faults.size() << " faults\n";
    return report;
}

}  // namespace afus
