/*
 * Turns live input into a list of scenario steps and writes it as a file the scenario runner can
 * replay. Input calls only queue steps or note stick values; frame_ran moves them into the step
 * list ahead of the frame that saw them, and counts quiet frames into one "run" step. start must
 * come before the first input, since it clears the lists and takes the stored values. scenario
 * builds the document from a copy of the steps plus closing expectations, and write puts it on
 * disk through a scratch file.
 */
#include "app/recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"

namespace afus {

namespace {

namespace fs = std::filesystem;

// Same order as scripted_, which is indexed alongside it.
constexpr const char* kAxisNames[4] = {"Horizontal", "Vertical", "Horizontal1", "Vertical1"};
// The position in this table is the axis number, which the replay casts to GamepadAxis, so the
// order must follow that enum.
constexpr const char* kGamepadAxisNames[kRecordedGamepadAxes] = {"gamepad.LeftX",       "gamepad.LeftY",
                                                                 "gamepad.RightX",      "gamepad.RightY",
                                                                 "gamepad.LeftTrigger", "gamepad.RightTrigger"};
// Metres: the replay is the same run, so only rounding between builds can move the player.
constexpr double kPositionTolerance = 0.01;

std::string errno_text(int error) { return std::strerror(error); }

// {"key": value}, spelled out: a braced list would leave the JSON library
// to guess between an object and an array.
Json one(const std::string& key, Json value) {
    Json o = Json::object();
    o[key] = std::move(value);
    return o;
}

// A bare file name has no parent path: "run.json" gives ".", the current folder.
std::string folder_of(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Pixels rounded to a tenth: positions stay readable and a press lands on
// the same element on replay.
double tenth(float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; }

// Each value is wrapped with its type, such as {"int": 3}, which is the form the scenario runner's
// setup accepts under "prefs".
Json prefs_snapshot() {
    Json out = Json::object();
    for (const PrefsEntry& e : prefs().entries()) {
        switch (e.type) {
            case PrefsType::Int: out[e.key] = one("int", e.int_value); break;
            case PrefsType::Float: out[e.key] = one("float", static_cast<double>(e.float_value)); break;
            case PrefsType::String: out[e.key] = one("string", e.string_value); break;
        }
    }
    return out;
}

// write may take fewer bytes than asked, so the loop goes on from `done`; a call interrupted by a
// signal is tried again.
bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

const char* gamepad_axis_step_name(int axis) {
    return axis >= 0 && axis < kRecordedGamepadAxes ? kGamepadAxisNames[axis] : "";
}

int gamepad_axis_of_step_name(std::string_view name) {
    for (int i = 0; i < kRecordedGamepadAxes; ++i)
        if (name == kGamepadAxisNames[i]) return i;
    return -1;
}

std::string scratch_path_for(const std::string& path) { return path + ".tmp-" + std::to_string(::getpid()); }

SessionRecorder::SessionRecorder(std::string path, Vec2 screen_size) : path_(std::move(path)), screen_(screen_size) {}

std::string SessionRecorder::check_writable() const {
    if (path_.empty()) return "no file named";
    struct stat st;
    // A path that does not exist yet is fine and falls through to the scratch file test. An
    // existing one must be a regular file, since write replaces it by rename.
    if (::stat(path_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return "\"" + path_ + "\" is a folder";
        if (!S_ISREG(st.st_mode)) return "\"" + path_ + "\" is not a regular file";
    }
    const std::string scratch = scratch_path_for(path_);
    // O_EXCL makes this fail if the scratch name is already taken, so the check never opens and
    // then deletes a file it did not create.
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return "cannot create a file in " + folder_of(path_) + ": " + errno_text(errno);
    ::close(fd);
    ::unlink(scratch.c_str());
    return {};
}

// Resets everything a former recording left, so that the steps begin from nothing held and centred
// sticks. The caller's `prefs` are replaced by a snapshot of the store.
void SessionRecorder::start(const RecordingStart& start) {
    start_ = start;
    start_.prefs = prefs_snapshot();
    pad_axes_fed_.fill(0);
    pad_axes_.fill(0);
    steps_ = Json::array();
    pending_ = Json::array();
    run_ = frames_ = 0;
    keys_held_.clear();
    pad_held_.fill(false);
    pointer_ = {};
    scripted_.fill(0);
}

// ---------------------------------------------------------------- input

void SessionRecorder::key(std::string_view name, bool down) {
    auto it = std::find(keys_held_.begin(), keys_held_.end(), name);
    // A press of a key already held, or a release of one that is not, changes
    // nothing in the game: left out.
    if (down == (it != keys_held_.end())) return;
    if (down) keys_held_.emplace_back(name);
    else keys_held_.erase(it);
    pending_.push_back(one(down ? "key_down" : "key_up", std::string(name)));
}

void SessionRecorder::gamepad_button(int number, bool down) {
    // Numbers outside the 32 tracked buttons are dropped; the runner's gamepad steps take the same
    // range, 0 to 31.
    if (number < 0 || number >= static_cast<int>(pad_held_.size())) return;
    bool& held = pad_held_[static_cast<std::size_t>(number)];
    if (held == down) return;
    held = down;
    pending_.push_back(one(down ? "gamepad_down" : "gamepad_up", number));
}

void SessionRecorder::gamepad_axis(int axis, float value) {
    // Only the value a frame samples matters: the last one fed before it.
    if (axis >= 0 && axis < kRecordedGamepadAxes) pad_axes_fed_[static_cast<std::size_t>(axis)] = value;
}

void SessionRecorder::pointer(Vec2 position, bool down, Vec2 screen) {
    if (pointer_.down == down) return;
    // Scales from the window to the replay's screen. With a 1280 x 720 replay and a 2560 x 1440
    // window, a press at (640, 360) is kept as (320, 180). A zero window size leaves the position
    // as it came, which avoids dividing by zero.
    const Vec2 at{screen.x > 0 ? position.x * screen_.x / screen.x : position.x,
                  screen.y > 0 ? position.y * screen_.y / screen.y : position.y};
    pointer_ = {down, at};
    pending_.push_back(one(down ? "pointer_down" : "pointer_up", Json::array({tenth(at.x), tenth(at.y)})));
}

// key gets a copy of each name, because it erases the held entry and uses the name afterwards for
// the step.
void SessionRecorder::release_all() {
    while (!keys_held_.empty()) key(std::string(keys_held_.back()), false);
    for (int b = 0; b < static_cast<int>(pad_held_.size()); ++b) gamepad_button(b, false);
    pad_axes_fed_.fill(0);  // the input module centres the sticks too
    // Queued directly, not through pointer: the kept position is already in replay pixels and must
    // not be scaled again.
    if (pointer_.down) {
        pointer_.down = false;
        pending_.push_back(one("pointer_up", Json::array({tenth(pointer_.at.x), tenth(pointer_.at.y)})));
    }
}

// ---------------------------------------------------------------- frames

void SessionRecorder::flush_run() {
    // Closes the count of quiet frames. Three frames, a key press and one more frame become "run"
    // 3, "key_down", "run" 1.
    if (run_ > 0) steps_.push_back(one("run", run_));
    run_ = 0;
}

void SessionRecorder::add_step(Json step) {
    flush_run();
    steps_.push_back(std::move(step));
}

// Order matters: queued steps and changed axes go in before the frame is counted, so the replay
// feeds them ahead of that same frame. The first step added closes the previous run.
void SessionRecorder::frame_ran(World& world) {
    for (Json& step : pending_) add_step(std::move(step));
    pending_ = Json::array();
    Json axes = Json::object();
    for (std::size_t i = 0; i < pad_axes_.size(); ++i) {
        // Sticks are compared with what the replay already holds, so an unmoved stick adds no
        // step.
        if (pad_axes_fed_[i] == pad_axes_[i]) continue;
        pad_axes_[i] = pad_axes_fed_[i];
        axes[kGamepadAxisNames[i]] = static_cast<double>(pad_axes_[i]);
    }
    // The value the frame read; a replay holds it as the scripted value
    // unless the keys and gamepad it replays give it already.
    const InputSystem& input = world.system<InputSystem>();
    for (int i = 0; i < 4; ++i) {
        const float raw = input.axis_raw(kAxisNames[i]);
        // When the devices alone explain the reading, the scripted value is 0 and the replayed
        // keys and sticks produce it again. Otherwise the whole reading is kept as scripted.
        const float scripted = raw == input.device_axis_raw(kAxisNames[i]) ? 0.0f : raw;
        if (scripted == scripted_[static_cast<std::size_t>(i)]) continue;
        scripted_[static_cast<std::size_t>(i)] = scripted;
        axes[kAxisNames[i]] = static_cast<double>(scripted);
    }
    if (!axes.empty()) add_step(one("axis", std::move(axes)));
    ++run_;
    ++frames_;
}

// ---------------------------------------------------------------- the file

Json SessionRecorder::scenario(World& world) const {
    // Works on a copy and leaves run_ alone, so a recording can go on after this call.
    Json steps = steps_;
    if (run_ > 0) steps.push_back(one("run", run_));
    const std::string& scene = world.system<SceneManager>().active_scene_name();
    steps.push_back(one("expect", one("scene", scene)));
    // Without a "#player" object the scenario expects the scene alone.
    if (Object* player = find_object_by_address(world, "#player")) {
        const Vec3 p = player->transform().position();
        const Json at = Json::array({static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)});
        Json step = one("expect", one("position", Json::array({"#player", at})));
        // The tolerance sits beside "expect" in the step, which is where the runner looks for it.
        step["tolerance"] = kPositionTolerance;
        steps.push_back(std::move(step));
    }
    Json out = Json::object();
    out["scene"] = start_.scene;
    // The float the run stepped by, written so that it reads back as the same float.
    out["dt"] = static_cast<double>(start_.dt);
    out["seed"] = start_.seed;
    out["reachable"] = start_.reachable;
    out["ads"] = start_.ads;
    out["prefs"] = start_.prefs;
    out["steps"] = std::move(steps);
    return out;
}

bool SessionRecorder::write(World& world, std::string& error) const {
    const Json s = scenario(world);
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", &utc);
    std::string text;
    text += "// Recorded by afus --record on " + std::string(when) + ": " + std::to_string(frames_) + " frames of " +
            Json(start_.scene).dump() + " at a fixed frame time.\n";
    text += "// Replay: afus --scenario FILE. The replay's store starts empty in memory and takes \"prefs\",\n"
            "// every value stored when the run began. Pointer positions are pixels of the replay's " +
            std::to_string(static_cast<int>(screen_.x)) + " x " + std::to_string(static_cast<int>(screen_.y)) +
            "\n// screen, origin bottom-left; mouse moves and drags are not kept.\n";
    text += "{ \"scene\": " + s["scene"].dump() + ",\n";
    // Written field by field to fix their order and to give each step its own line.
    for (const char* field : {"dt", "seed", "reachable", "ads", "prefs"})
        text += "  \"" + std::string(field) + "\": " + s[field].dump() + ",\n";
    text += "  \"steps\": [\n";
    const Json& steps = s["steps"];
    // scenario always adds a scene expectation, so the list is not empty and its last step closes
    // the array and the object.
    for (std::size_t i = 0; i < steps.size(); ++i)
        text += "    " + steps[i].dump() + (i + 1 < steps.size() ? ",\n" : " ] }\n");

    const std::string scratch = scratch_path_for(path_);
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot create " + scratch + ": " + errno_text(errno);
        return false;
    }
    // The bytes are synced before the rename, so that the final name is not switched to a file
    // whose contents have not reached the disk. The reason is built before close and unlink can
    // change errno.
    if (!write_all(fd, text) || ::fsync(fd) != 0) {
        error = "cannot write " + scratch + ": " + errno_text(errno);
        ::close(fd);
        ::unlink(scratch.c_str());
        return false;
    }
    // rename replaces the old file in one step; if it fails, the earlier recording stays as it
    // was.
    if (::close(fd) != 0 || ::rename(scratch.c_str(), path_.c_str()) != 0) {
        error = "cannot replace " + path_ + ": " + errno_text(errno);
        ::unlink(scratch.c_str());
        return false;
    }
    return true;
}

}  // namespace afus
