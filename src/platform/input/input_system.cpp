/*
 * Turns raw device events into key, button, touch and axis state that stays steady for a frame.
 * The feed methods queue events; sample() applies them in arrival order, once per frame, and
 * begin_frame() then hands pointers to the interface and smooths the axes. Those two steps read
 * the raw device axes that sample() has just computed, so it must run first. Named axes lay
 * on-screen and scripted values over the device's, and the strongest wins. The reading methods
 * change nothing but the list of warnings already given.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/ui_system.h"

namespace afus {

// ---------------------------------------------------------------- key names

namespace {

// Indexed by the numeric value of Key, so the order must match the enumerators. A missing name
// would leave a null pointer for key_from_name() to compare with.
constexpr const char* kKeyNames[kKeyCount] = {
    "Space",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "Escape", "Return", "Tab",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

// The gamepad's d-pad buttons, folded into the movement axes.
constexpr int kDpadUp = 10, kDpadDown = 11, kDpadLeft = 12, kDpadRight = 13;

// Indices into device_axes_; the constructor lists the axis names in this same order.
enum DeviceAxisIndex { kHorizontal, kVertical, kHorizontal1, kVertical1 };

struct DeviceButtonBinding {
    const char* name;
    Key key;
    int gamepad_button;
};
// Jump and Submit share gamepad button 0, so one press of it reports both.
constexpr DeviceButtonBinding kDeviceButtons[] = {
    {"Jump", Key::Space, 0},
    {"Submit", Key::Return, 0},
    {"Cancel", Key::Escape, 1},
};

const DeviceButtonBinding* find_device_button(std::string_view name) {
    for (const auto& b : kDeviceButtons)
        if (name == b.name) return &b;
    return nullptr;
}

// NaN is the one value that differs from itself. It becomes 0 here, because the comparisons inside
// clamp would let it through.
float clamp_unit(float v) { return v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

// The value of larger magnitude: two sources of one axis never add up past
// what either would give alone.
float stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

// Moves current towards target by at most step and lands on it exactly, without overshoot. With
// step 0.25 and target 1, 0 becomes 0.25, 0.5, 0.75, 1. If the target turns to -1 at 0.75, the
// next value is -0.25, not 0.5.
float smooth_towards(float current, float target, float step) {
    if (target == 0) return 0;  // released: snap
    if (current != 0 && (current > 0) != (target > 0)) current = 0;  // reversed: through zero at once
    if (std::abs(target - current) <= step) return target;
    return current + (target > current ? step : -step);
}

}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* key_name(Key key) {
    auto i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kKeyNames[i] : "?";
}

// ---------------------------------------------------------------- InputSystem

InputSystem::InputSystem(World& world)
    : world_(world),
      device_axes_{{{"Horizontal"}, {"Vertical"}, {"Horizontal1"}, {"Vertical1"}}} {
    // Gives each device axis a named axis of the same name, so these four can be read before any
    // joystick or script sets them. The index in device leads back to the raw device value.
    for (int i = 0; i < 4; ++i) {
        Axis& a = axes_.emplace_back();
        a.name = device_axes_[static_cast<std::size_t>(i)].name;
        a.device = i;
    }
}

InputSystem::~InputSystem() = default;

void InputSystem::warn_once(std::string message) const {
    // The whole text is the key: two unknown names give a warning each, while one name polled
    // every frame gives a single line.
    if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
    log_warning(message);
    warned_.push_back(std::move(message));
}

// ---- feeding

void InputSystem::feed_key(std::string_view name, bool down) {
    std::optional<Key> key = key_from_name(name);
    if (!key) {
        warn_once("input: unknown key \"" + std::string(name) + "\" ignored (names: Space, A..Z, 0..9, Left, "
                  "Right, Up, Down, LeftShift, RightShift, Escape, Return, Tab, F1..F12)");
        return;
    }
    pending_.push_back({.kind = EventKind::Key, .code = static_cast<int>(*key), .down = down});
}

void InputSystem::feed_mouse_button(int button, bool down, Vec2 position) {
    // apply() uses the code of a queued event as an array index without checking it, so keys,
    // buttons and gamepad axes must be refused here, before they are queued.
    if (button < 0 || button > 2) {
        warn_once("input: mouse button " + std::to_string(button) + " ignored (0 left, 1 right, 2 middle)");
        return;
    }
    pending_.push_back({.kind = EventKind::MouseButton, .code = button, .down = down, .position = position});
}

void InputSystem::feed_pointer_move(Vec2 position) {
    pending_.push_back({.kind = EventKind::PointerMove, .position = position});
}

void InputSystem::feed_touch(int finger_id, TouchPhase phase, Vec2 position) {
    // A finger id needs no range check: it is compared with other ids and never used as an index.
    pending_.push_back({.kind = EventKind::Touch, .code = finger_id, .phase = phase, .position = position});
}

void InputSystem::feed_gamepad_button(int number, bool down) {
    if (number < 0 || number >= kGamepadButtonCount) {
        warn_once("input: gamepad button " + std::to_string(number) + " ignored (0.." +
                  std::to_string(kGamepadButtonCount - 1) + ")");
        return;
    }
    pending_.push_back({.kind = EventKind::GamepadButton, .code = number, .down = down});
}

void InputSystem::feed_gamepad_axis(GamepadAxis axis, float value) {
    auto i = static_cast<int>(axis);
    if (i < 0 || i >= static_cast<int>(GamepadAxis::Count)) {
        warn_once("input: gamepad axis " + std::to_string(i) + " ignored");
        return;
    }
    pending_.push_back({.kind = EventKind::GamepadAxis, .code = i, .value = value});
}

void InputSystem::release_all() { pending_.push_back({.kind = EventKind::ReleaseAll}); }

void InputSystem::set_screen_size(Vec2 size) {
    // Written as a negated test so that NaN is refused along with zero and negative sizes.
    if (!(size.x > 0 && size.y > 0)) return;  // minimised: keep the last real size
    screen_size_ = size;
    // At once, so that layout queries made before the next frame see it.
    world_.system<UiSystem>().set_screen_size(size);
}

// Creates the axis if the name is new. The value then holds from frame to frame, and ReleaseAll
// does not clear it; writing 0 lets go.
void InputSystem::set_virtual_axis(std::string_view name, float value) { axis_for(name).scripted = clamp_unit(value); }

void InputSystem::set_on_screen_axis(std::string_view name, float value) {
    // Kept apart from the scripted value, so a joystick at rest that writes 0 does not cancel what
    // a script has set.
    axis_for(name).on_screen = clamp_unit(value);
}

// ---- sampling

void InputSystem::begin_frame(World& world) {
    sample();
    send_to_interface(world);
    // Unscaled time keeps the axes responding while game time is slowed or stopped.
    smooth_axes(world.time().unscaled_delta_time);
}

void InputSystem::sample() {
    std::uint64_t frame = world_.time().frame_count;
    // A second pass in the same frame would erase lifted fingers before anyone had seen them.
    // Events fed after the first pass stay queued for the next frame.
    if (frame == sampled_frame_) return;
    sampled_frame_ = frame;

    for (auto& k : keys_) k.begin_frame();
    for (auto& b : mouse_) b.begin_frame();
    for (auto& b : gamepad_) b.begin_frame();

    // Lifted fingers are reported for one frame, then gone.
    std::erase_if(tracked_, [](const TrackedTouch& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (TrackedTouch& t : tracked_) {
        // Delivers the lift that apply_touch() held back. A tap that starts and ends before the
        // sampling of frame 10 reads Began in frame 10 and Ended in frame 11, and is gone in frame
        // 12.
        if (t.end_next_frame) {
            t.touch.delta = t.deferred_position - t.touch.position;
            t.touch.position = t.deferred_position;
            t.touch.phase = t.deferred_phase;
            t.end_next_frame = false;
        } else {
            // The starting point for a finger that stays down: without an event in this frame it
            // reads Stationary with no movement. Events applied below build on these values.
            t.touch.delta = {};
            t.touch.phase = TouchPhase::Stationary;
        }
    }

    // apply() must not feed events itself, since growing pending_ would upset this loop.
    for (const Pending& e : pending_) apply(e);
    pending_.clear();

    // tracked_ keeps the order in which fingers came down, so touches_.front() is the oldest one,
    // which the primary pointer methods rely on.
    touches_.clear();
    for (const TrackedTouch& t : tracked_) touches_.push_back(t.touch);
    compute_device_axes();
}

void InputSystem::apply(const Pending& e) {
    switch (e.kind) {
        case EventKind::Key:
            keys_[static_cast<std::size_t>(e.code)].set(e.down);
            // Only a press claims the device. Letting go of a key after changing to the gamepad
            // does not switch back to the keyboard.
            if (e.down) last_device_ = InputDevice::Keyboard;
            break;
        case EventKind::MouseButton:
            // A click carries its own position, so it lands correctly even when no move came
            // before it.
            mouse_position_ = e.position;
            mouse_present_ = true;
            mouse_[static_cast<std::size_t>(e.code)].set(e.down);
            last_device_ = InputDevice::Mouse;
            break;
        case EventKind::PointerMove:
            mouse_position_ = e.position;
            mouse_present_ = true;
            last_device_ = InputDevice::Mouse;
            break;
        case EventKind::Touch:
            apply_touch(e.code, e.phase, e.position);
            if (e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved) last_device_ = InputDevice::Touch;
            break;
        case EventKind::GamepadButton:
            gamepad_[static_cast<std::size_t>(e.code)].set(e.down);
            if (e.down) last_device_ = InputDevice::Gamepad;
            break;
        case EventKind::GamepadAxis: {
            auto axis = static_cast<GamepadAxis>(e.code);
            bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
            float v = clamp_unit(e.value);
            // Triggers are held to 0..1, sticks keep their sign. The value is stored without the
            // dead zone, which stick() applies on reading.
            gamepad_axes_[static_cast<std::size_t>(e.code)] = trigger ? std::max(v, 0.0f) : v;
            // A resting stick drifts inside its dead zone; that is nobody playing.
            if (std::abs(v) > kGamepadStickDeadZone) last_device_ = InputDevice::Gamepad;
            break;
        }
        case EventKind::ReleaseAll:
            for (auto& k : keys_) k.set(false);
            for (auto& b : mouse_) b.set(false);
            for (auto& b : gamepad_) b.set(false);
            gamepad_axes_.fill(0);
            // apply_touch() adds no entry for an ending phase, so calling it while walking
            // tracked_ is sound. A finger still down that began in this same sampling keeps Began
            // for now and reads Canceled in the next frame.
            for (TrackedTouch& t : tracked_)
                if (t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled)
                    apply_touch(t.touch.finger_id, TouchPhase::Canceled, t.touch.position);
            break;
    }
}

void InputSystem::apply_touch(int finger, TouchPhase phase, Vec2 position) {
    TrackedTouch* t = nullptr;
    // Ended touches stay listed for a frame but are skipped, so a finger id used again in that
    // frame starts a new touch instead of reviving the old one.
    for (TrackedTouch& c : tracked_)
        if (c.touch.finger_id == finger && c.touch.phase != TouchPhase::Ended &&
            c.touch.phase != TouchPhase::Canceled)
            t = &c;
    bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    if (!t) {
        if (ending) return;  // never seen going down: nothing to end
        // A move without a touch-down (a lost event) starts the touch.
        TrackedTouch& n = tracked_.emplace_back();
        // Whatever phase arrived, a new touch reads Began, so each touch opens with a press.
        n.touch = {finger, position, {}, TouchPhase::Began};
        return;
    }
    if (t->end_next_frame) {
        // Already lifted in this sampling; a further move only shifts where it ends.
        t->deferred_position = position;
        return;
    }
    if (ending && t->touch.phase == TouchPhase::Began) {
        // Touched and lifted between two samplings: keep the touch-down
        // for this frame and report the lift in the next.
        t->end_next_frame = true;
        t->deferred_phase = phase;
        t->deferred_position = position;
        return;
    }
    Vec2 old = t->touch.position;
    // Adds up, because several moves can arrive in one frame: from 10 to 14 and then to 11 gives 4
    // - 3 = 1, the distance from where the frame began.
    t->touch.delta += position - old;
    t->touch.position = position;
    // A finger that moves in the frame it came down still reads Began, or the press would be lost;
    // its position and delta are updated all the same.
    if (ending)
        t->touch.phase = phase;
    else if (t->touch.phase != TouchPhase::Began && (position != old || phase == TouchPhase::Moved))
        t->touch.phase = TouchPhase::Moved;
}

float InputSystem::stick(GamepadAxis axis) const {
    float v = gamepad_axes_[static_cast<std::size_t>(axis)];
    float a = std::abs(v);
    if (a <= kGamepadStickDeadZone) return 0;
    // Stretches what lies beyond the dead zone over 0..1, so the value grows from 0 instead of
    // jumping at the edge. With a dead zone of 0.2, an input of 0.6 would give 0.4 / 0.8 = 0.5.
    float scaled = (a - kGamepadStickDeadZone) / (1.0f - kGamepadStickDeadZone);
    return v > 0 ? std::min(scaled, 1.0f) : -std::min(scaled, 1.0f);
}

void InputSystem::compute_device_axes() {
    auto keys = [](bool negative, bool positive) {
        // Opposite directions held together cancel to 0, which leaves the axis to the stick.
        return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
    };
    auto held = [this](Key k) { return key_held(k); };
    auto pad = [this](int b) { return gamepad_[static_cast<std::size_t>(b)].held; };
    // On equal strength the keys win, as stronger() takes its second argument only when it is
    // strictly larger: D held with the stick fully left gives 1.
    device_axes_[kHorizontal].raw =
        stronger(keys(held(Key::A) || held(Key::Left) || pad(kDpadLeft), held(Key::D) || held(Key::Right) || pad(kDpadRight)),
                 stick(GamepadAxis::LeftX));
    device_axes_[kVertical].raw =
        stronger(keys(held(Key::S) || held(Key::Down) || pad(kDpadDown), held(Key::W) || held(Key::Up) || pad(kDpadUp)),
                 stick(GamepadAxis::LeftY));
    device_axes_[kHorizontal1].raw = stronger(keys(held(Key::J), held(Key::L)), stick(GamepadAxis::RightX));
    device_axes_[kVertical1].raw = stronger(keys(held(Key::K), held(Key::I)), stick(GamepadAxis::RightY));
}

void InputSystem::smooth_axes(float dt) {
    // A negative time step counts as 0. Axes then hold their value, though a released one still
    // snaps to 0.
    float step = kAxisSensitivity * std::max(dt, 0.0f);
    for (DeviceAxis& d : device_axes_) d.smoothed = smooth_towards(d.smoothed, d.raw, step);
    for (Axis& a : axes_) {
        // Must combine the sources as axis_raw() does, or axis() would settle on a different value
        // than axis_raw() reports.
        float raw = stronger(stronger(a.device >= 0 ? device_axes_[static_cast<std::size_t>(a.device)].raw : 0.0f,
                                      a.on_screen),
                             a.scripted);
        a.smoothed = smooth_towards(a.smoothed, raw, step);
    }
}

void InputSystem::send_to_interface(World& world) {
    UiSystem* ui = world.find_system<UiSystem>();
    if (!ui) return;
    pointer_samples_.clear();
    for (const Touch& t : touches_) {
        PointerSample& s = pointer_samples_.emplace_back();
        s.pointer_id = t.finger_id;
        s.position = t.position;
        // A touch has one phase per frame, so its sample is never both pressed and released; the
        // held-back lift of a quick tap arrives as a sample of its own.
        s.pressed = t.phase == TouchPhase::Began;
        s.released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        s.is_touch = true;
    }
    if (mouse_present_) {
        PointerSample& s = pointer_samples_.emplace_back();
        s.pointer_id = kMousePointerId;
        s.position = mouse_position_;
        // Only the left button reaches the interface.
        s.pressed = mouse_[0].pressed;
        s.released = mouse_[0].released;
    }
    UiFrameInput in;
    in.screen_size = screen_size_;
    in.pointers = pointer_samples_;
    // Taken from the devices alone and unsmoothed, so the on-screen joystick and scripted axes do
    // not move the interface's selection.
    in.move = {device_axes_[kHorizontal].raw, device_axes_[kVertical].raw};
    in.submit = device_button_pressed("Submit");
    in.real_time = world.time().unscaled_time;
    ui->process_input(in);
}

// ---- reading

InputSystem::Axis* InputSystem::find_axis(std::string_view name) {
    for (Axis& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

const InputSystem::Axis* InputSystem::find_axis(std::string_view name) const {
    for (const Axis& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

// Finds or creates. Setters come through here, so setting a new name makes it readable; the
// reading methods use find_axis() and warn instead of adding an axis.
InputSystem::Axis& InputSystem::axis_for(std::string_view name) {
    if (Axis* a = find_axis(name)) return *a;
    Axis& a = axes_.emplace_back();
    a.name = std::string(name);
    return a;
}

float InputSystem::axis_raw(std::string_view name) const {
    const Axis* a = find_axis(name);
    if (!a) {
        warn_once("input: no axis \"" + std::string(name) + "\" (reads 0 until a joystick or script sets it)");
        return 0;
    }
    // Combined when asked, so a value set earlier in this frame already counts here, while axis()
    // shows it only after the next begin_frame().
    float device = a->device >= 0 ? device_axes_[static_cast<std::size_t>(a->device)].raw : 0.0f;
    return stronger(stronger(device, a->on_screen), a->scripted);
}

float InputSystem::axis(std::string_view name) const {
    const Axis* a = find_axis(name);
    if (!a) {
        warn_once("input: no axis \"" + std::string(name) + "\" (reads 0 until a joystick or script sets it)");
        return 0;
    }
    return a->smoothed;
}

// Leaves out on-screen and scripted values, so it tells what the hardware alone is doing.
float InputSystem::device_axis_raw(std::string_view name) const {
    for (const DeviceAxis& d : device_axes_)
        if (name == d.name) return d.raw;
    warn_once("input: no device axis \"" + std::string(name) + "\" (Horizontal, Vertical, Horizontal1, Vertical1)");
    return 0;
}

float InputSystem::device_axis(std::string_view name) const {
    for (const DeviceAxis& d : device_axes_)
        if (name == d.name) return d.smoothed;
    warn_once("input: no device axis \"" + std::string(name) + "\" (Horizontal, Vertical, Horizontal1, Vertical1)");
    return 0;
}

bool InputSystem::mouse_button_held(int button) const {
    return button >= 0 && button < 3 && mouse_[static_cast<std::size_t>(button)].held;
}
bool InputSystem::mouse_button_pressed(int button) const {
    return button >= 0 && button < 3 && mouse_[static_cast<std::size_t>(button)].pressed;
}
bool InputSystem::mouse_button_released(int button) const {
    return button >= 0 && button < 3 && mouse_[static_cast<std::size_t>(button)].released;
}

bool InputSystem::primary_pointer_pressed() const {
    // While any touch is listed the mouse is ignored, and only the oldest finger counts: a second
    // finger coming down is not a primary press.
    if (!touches_.empty()) return touches_.front().phase == TouchPhase::Began;
    return mouse_[0].pressed;
}

bool InputSystem::primary_pointer_held() const {
    // True in the frame of the lift too, as the ended touch is still listed, so held and released
    // can both be true for a finger.
    if (!touches_.empty()) return true;
    return mouse_[0].held;
}

bool InputSystem::primary_pointer_released() const {
    if (!touches_.empty())
        return touches_.front().phase == TouchPhase::Ended || touches_.front().phase == TouchPhase::Canceled;
    return mouse_[0].released;
}

Vec2 InputSystem::primary_pointer_position() const {
    return touches_.empty() ? mouse_position_ : touches_.front().position;
}

Touch InputSystem::touch(int i) const {
    // An index out of range gives a touch with finger id -1 instead of reading past the list.
    if (i < 0 || i >= touch_count()) return Touch{.finger_id = -1};
    return touches_[static_cast<std::size_t>(i)];
}

bool InputSystem::gamepad_button_held(int number) const {
    return number >= 0 && number < kGamepadButtonCount && gamepad_[static_cast<std::size_t>(number)].held;
}
bool InputSystem::gamepad_button_pressed(int number) const {
    return number >= 0 && number < kGamepadButtonCount && gamepad_[static_cast<std::size_t>(number)].pressed;
}
bool InputSystem::gamepad_button_released(int number) const {
    return number >= 0 && number < kGamepadButtonCount && gamepad_[static_cast<std::size_t>(number)].released;
}

float InputSystem::gamepad_axis(GamepadAxis axis) const {
    // A negative value turns into a huge one when made unsigned, so one comparison covers both
    // ends.
    auto i = static_cast<std::size_t>(axis);
    if (i >= gamepad_axes_.size()) return 0;
    if (axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger) return gamepad_axes_[i];
    return stick(axis);
}

bool InputSystem::device_button_held(std::string_view name) const {
    const DeviceButtonBinding* b = find_device_button(name);
    // An unknown name reads false without a warning, unlike an unknown axis.
    return b && (key_held(b->key) || gamepad_button_held(b->gamepad_button));
}
bool InputSystem::device_button_pressed(std::string_view name) const {
    const DeviceButtonBinding* b = find_device_button(name);
    return b && (key_pressed(b->key) || gamepad_button_pressed(b->gamepad_button));
}
bool InputSystem::device_button_released(std::string_view name) const {
    const DeviceButtonBinding* b = find_device_button(name);
    // Each source counts by itself: letting go of the key while the gamepad button stays down
    // makes the button both released and held.
    return b && (key_released(b->key) || gamepad_button_released(b->gamepad_button));
}

}  // namespace afus
