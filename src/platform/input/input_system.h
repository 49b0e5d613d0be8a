// Input: the devices (keyboard, mouse, touch screen, gamepad), the device
// axes and buttons built from them, and the virtual input layer whose named
// axes the on-screen joystick feeds.
//
// Feeding. The window front end, the scenario runner and tests call the
// feed_* functions at any time; everything fed takes effect at the next
// frame's sampling (frame loop step 1), in the order fed. A key pressed and
// released between two samplings reads as pressed and released in that one
// frame; a finger that touches and lifts between two samplings is reported
// as Began in one frame and Ended in the next, so touch code sees both.
//
// Coordinates. Pointer positions (mouse, touches) are screen pixels with the
// origin at the bottom-left corner, x right, y up, as mainstream engines
// report pointer positions. A front end whose window system counts y from
// the top flips it: y = height - 1 - window_y.
//
// Axes. Device axes come from the keyboard and the gamepad sticks (never
// from the on-screen joystick):
//   "Horizontal"   A/D, Left/Right arrows, left stick x (and the d-pad)
//   "Vertical"     S/W, Down/Up arrows, left stick y (and the d-pad)
//   "Horizontal1"  J/L, right stick x
//   "Vertical1"    K/I, right stick y
// Virtual axes of the same names read the on-screen joystick and scripted
// values as well: the raw virtual value is whichever of device, on-screen
// and scripted is largest in magnitude. Any other name is a virtual axis fed
// only by joysticks and scripts. Each axis reads raw (-1..1, as fed) or
// smoothed: the smoothed value moves towards the raw one at kAxisSensitivity
// per real second and snaps to 0 when the raw value is 0 or changes sign.
// Smoothing advances by the previous frame's real time (the best estimate at
// sampling time).
//
// Index: Key and key names, TouchPhase/Touch, GamepadAxis, InputSystem
//        (feeding, keys, mouse and primary pointer, touches, gamepad, axes,
//        device buttons).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/world.h"

namespace afus {

struct PointerSample;  // platform/ui/ui_system.h

// ---------------------------------------------------------------- keys
enum class Key : std::uint8_t {
    Space,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Left, Right, Up, Down,
    LeftShift, RightShift, Escape, Return, Tab,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "Space", "A".."Z", "0".."9", "Left", "Right", "Up", "Down", "LeftShift",
// "RightShift", "Escape", "Return", "Tab", "F1".."F12" (exact case).
std::optional<Key> key_from_name(std::string_view name);
const char* key_name(Key key);

// ---------------------------------------------------------------- touches
enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = 0;
    Vec2 position;  // pixels, origin bottom-left
    Vec2 delta;     // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// ---------------------------------------------------------------- gamepad
// Sticks: -1..1, x right and y UP (a front end whose device reports y down
// negates it). Triggers: 0 released .. 1 fully pressed.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Gamepad buttons by number (the physical mapping is in README.md):
// 0 south, 1 east, 2 west, 3 north, 4 left shoulder, 5 right shoulder,
// 6 back, 7 start, 8 left stick, 9 right stick, 10..13 d-pad up, down,
// left, right. 14..19 are accepted for pads with more buttons.
inline constexpr int kGamepadButtonCount = 20;

// Sticks read 0 inside this dead zone and are rescaled outside it, so a
// resting stick's drift never moves anything.
inline constexpr float kGamepadStickDeadZone = 0.19f;
// Smoothed axes move by this much per real second.
inline constexpr float kAxisSensitivity = 3.0f;

// ---------------------------------------------------------------- devices
// Which kind of device the player used last (see last_used_device).
enum class InputDevice : std::uint8_t { None, Keyboard, Mouse, Touch, Gamepad };

// ---------------------------------------------------------------- InputSystem
class InputSystem : public WorldSystem {
public:
    static constexpr int frame_order = system_order::input;
    explicit InputSystem(World& world);
    ~InputSystem() override;

    // ---- feeding (takes effect at the next sampling)
    // Unknown names log one warning per name and are ignored.
    void feed_key(std::string_view key_name, bool down);
    // button: 0 left, 1 right, 2 middle.
    void feed_mouse_button(int button, bool down, Vec2 position);
    void feed_pointer_move(Vec2 position);
    void feed_touch(int finger_id, TouchPhase phase, Vec2 position);
    void feed_gamepad_button(int number, bool down);
    void feed_gamepad_axis(GamepadAxis axis, float value);
    // Everything up, sticks centred: the window lost the focus.
    void release_all();
    // The window's size in pixels (default 1920 x 1080).
    void set_screen_size(Vec2 size);
    // Scripted value of a virtual axis, held until changed (scenario "axis" steps).
    void set_virtual_axis(std::string_view name, float value);
    // The on-screen joystick's value of a virtual axis; takes effect at once.
    void set_on_screen_axis(std::string_view name, float value);

    // ---- keys
    bool key_held(Key key) const { return keys_[index(key)].held; }
    bool key_pressed(Key key) const { return keys_[index(key)].pressed; }    // this frame
    bool key_released(Key key) const { return keys_[index(key)].released; }  // this frame

    // ---- mouse and the primary pointer
    bool mouse_button_held(int button) const;
    bool mouse_button_pressed(int button) const;
    bool mouse_button_released(int button) const;
    Vec2 mouse_position() const { return mouse_position_; }
    // The first touch, else the mouse's left button.
    bool primary_pointer_pressed() const;   // this frame
    bool primary_pointer_held() const;
    bool primary_pointer_released() const;  // this frame
    Vec2 primary_pointer_position() const;

    // ---- touches (in the order the fingers came down)
    int touch_count() const { return static_cast<int>(touches_.size()); }
    std::span<const Touch> touches() const { return touches_; }
    // A default touch (finger -1) when out of range.
    Touch touch(int i) const;

    // ---- gamepad
    bool gamepad_button_held(int number) const;
    bool gamepad_button_pressed(int number) const;   // this frame
    bool gamepad_button_released(int number) const;  // this frame
    float gamepad_axis(GamepadAxis axis) const;      // dead zone applied to sticks

    // ---- axes
    float axis_raw(std::string_view name) const;  // virtual
    float axis(std::string_view name) const;      // virtual, smoothed
    float device_axis_raw(std::string_view name) const;
    float device_axis(std::string_view name) const;  // smoothed

    // ---- device buttons
    // "Jump" (Space, gamepad 0), "Submit" (Return, gamepad 0),
    // "Cancel" (Escape, gamepad 1); unknown names read false.
    bool device_button_held(std::string_view name) const;
    bool device_button_pressed(std::string_view name) const;
    bool device_button_released(std::string_view name) const;

    // ---- devices
    // The device of the last input applied at sampling: a key or gamepad
    // button going down, a stick or trigger leaving its dead zone, the mouse
    // moving or clicking, a finger landing or moving. Releases and scripted
    // axes change nothing. The on-screen controls fade while it is the
    // keyboard or the gamepad.
    InputDevice last_used_device() const { return last_device_; }

    Vec2 screen_size() const { return screen_size_; }

    // ---- frame loop
    void begin_frame(World& world) override;

private:
    struct ButtonState {
        bool held = false, pressed = false, released = false;
        void begin_frame() { pressed = released = false; }
        void set(bool down) {
            if (down && !held) pressed = true;
            if (!down && held) released = true;
            held = down;
        }
    };
    struct TrackedTouch {
        Touch touch;
        bool end_next_frame = false;  // began and ended between two samplings
        TouchPhase deferred_phase = TouchPhase::Ended;
        Vec2 deferred_position;
    };
    struct Axis {
        std::string name;
        int device = -1;  // index into device_axes_, or -1: joystick and script only
        float on_screen = 0;
        float scripted = 0;
        float smoothed = 0;
    };
    struct DeviceAxis {
        const char* name;
        float raw = 0;
        float smoothed = 0;
    };
    enum class EventKind : std::uint8_t { Key, MouseButton, PointerMove, Touch, GamepadButton, GamepadAxis, ReleaseAll };
    struct Pending {
        EventKind kind;
        int code = 0;  // key, button, finger or axis
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
        Vec2 position;
        float value = 0;
    };

    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    void sample();
    void apply(const Pending& e);
    void apply_touch(int finger, TouchPhase phase, Vec2 position);
    void compute_device_axes();
    void smooth_axes(float dt);
    void send_to_interface(World& world);
    Axis* find_axis(std::string_view name);
    const Axis* find_axis(std::string_view name) const;
    Axis& axis_for(std::string_view name);
    float stick(GamepadAxis axis) const;

    World& world_;
    std::vector<Pending> pending_;
    std::array<ButtonState, kKeyCount> keys_{};
    std::array<ButtonState, 3> mouse_{};
    std::array<ButtonState, kGamepadButtonCount> gamepad_{};
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> gamepad_axes_{};
    Vec2 mouse_position_;
    bool mouse_present_ = false;  // moved or pressed at least once
    std::vector<TrackedTouch> tracked_;
    std::vector<Touch> touches_;
    std::array<DeviceAxis, 4> device_axes_;
    std::vector<Axis> axes_;
    Vec2 screen_size_ = {1920, 1080};
    InputDevice last_device_ = InputDevice::None;
    std::uint64_t sampled_frame_ = ~std::uint64_t{0};
    void warn_once(std::string message) const;
    mutable std::vector<std::string> warned_;
    std::vector<PointerSample> pointer_samples_;  // handed to the interface each frame
};

}  // namespace afus
