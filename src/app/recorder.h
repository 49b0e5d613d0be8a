// Recording a played session as a scenario file (afus --record FILE).
//
// The window front end hands the recorder every key, gamepad button, mouse
// button and touch it feeds the input module, and tells it when a frame has
// run; at the end the recorder writes a scenario (tests/scenarios/README.md)
// that starts the same scene with the same seed, stored values, network and
// ads, feeds the same input before the same frames and expects the scene and
// the player's position the run ended with. The session must run at the
// fixed frame time written in the file (the window does so while recording).
//
// What the scenario format cannot say is left out: mouse moves and finger
// drags (only presses and releases of the primary pointer are kept, as
// pointer_down / pointer_up), other fingers, the right and middle mouse
// buttons. Gamepad sticks and triggers are kept as "axis" steps of the names
// below, which the replay feeds to the gamepad; the four named axes are kept
// as scripted values whenever the keyboard and gamepad do not explain them
// (the on-screen joystick), which the replay reads the same way.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/json_value.h"

namespace afus {

class World;

// The "axis" step names of the gamepad's sticks and triggers, in the input
// module's GamepadAxis order: "gamepad.LeftX", "gamepad.LeftY",
// "gamepad.RightX", "gamepad.RightY", "gamepad.LeftTrigger",
// "gamepad.RightTrigger" (sticks -1..1 with y up, triggers 0..1).
inline constexpr int kRecordedGamepadAxes = 6;
const char* gamepad_axis_step_name(int axis);
// The axis of such a name, or -1 for any other name.
int gamepad_axis_of_step_name(std::string_view name);

// How the run started: what the replay must set before its first frame.
struct RecordingStart {
    std::string scene;  // a build-list name, or a file path
    float dt = 1.0f / 60.0f;
    std::uint32_t seed = 12345;
    bool reachable = true;
    std::string ads = "fill";
    // Every stored value at the start; the replay's store starts empty in
    // memory and takes these.
    Json prefs = Json::object();
};

class SessionRecorder {
public:
    // `screen_size`: the replay's screen in pixels; pointer positions are
    // scaled to it from the size the window reports with each press.
    SessionRecorder(std::string path, Vec2 screen_size);

    // "" or why `path` cannot be written (a folder that does not exist or
    // refuses a new file, a path that names a folder). Checked by creating
    // and removing a scratch file beside it, so the run is refused before it
    // starts rather than losing the recording at its end.
    std::string check_writable() const;

    // The world as the run starts (before its first frame): stored values
    // come from the process's preferences store.
    void start(const RecordingStart& start);
    // The scene the replay starts, once the run has loaded it.
    void set_scene(std::string scene) { start_.scene = std::move(scene); }

    // ---- input fed before the coming frame
    void key(std::string_view name, bool down);
    void gamepad_button(int number, bool down);
    // A stick or trigger (GamepadAxis order) moved to `value`.
    void gamepad_axis(int axis, float value);
    // The primary pointer (left mouse button or first finger), in pixels of a
    // screen of `screen` size, origin bottom-left.
    void pointer(Vec2 position, bool down, Vec2 screen);
    // The window lost the focus: everything held goes up.
    void release_all();

    // One frame ran with what was fed since the previous one.
    void frame_ran(World& world);

    // The scenario so far, ending with the expectations of `world` as it is.
    Json scenario(World& world) const;
    // Writes it to the path, atomically (a scratch file beside it, then a
    // rename). False with the reason when it cannot.
    bool write(World& world, std::string& error) const;

    int frames() const { return frames_; }
    const std::string& path() const { return path_; }

private:
    struct PointerState {
        bool down = false;
        Vec2 at;
    };
    void add_step(Json step);
    void flush_run();

    std::string path_;
    Vec2 screen_;
    RecordingStart start_;
    Json steps_ = Json::array();
    Json pending_ = Json::array();  // fed since the last frame
    int run_ = 0;                   // frames since the last fed step
    int frames_ = 0;
    std::vector<std::string> keys_held_;
    std::array<bool, 32> pad_held_{};
    PointerState pointer_;
    std::array<float, 4> scripted_{};  // the axis values the replay holds
    std::array<float, kRecordedGamepadAxes> pad_axes_fed_{};  // as the window last fed them
    std::array<float, kRecordedGamepadAxes> pad_axes_{};      // as the replay has them
};

// The scratch file's path beside `path` (same folder, so the rename stays on
// one file system).
std::string scratch_path_for(const std::string& path);

}  // namespace afus
