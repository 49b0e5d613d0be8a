// The window front end: an SDL2 window with an OpenGL context that drives
// the world's frame loop.
//
// Each frame: window events become input (keys, mouse, touches, game
// controllers; fed to the input module for the next sampling), the world
// steps with the real frame time, the picture is presented, and the frame is
// paced by Time::vsync_count and Time::target_frame_rate (frame_pacing.h).
// F11 and Alt+Enter switch fullscreen (unless the settings keep the size);
// Ctrl+Q or closing the window ends run(). Every key, button and touch fed
// is also handed to WindowSettings::on_input. The window's drawable size in pixels
// is the renderer's output and the interface's screen size (high-DPI aware).
// Losing the focus pauses audio output and releases every held input.
//
// Without a display (no X server) opening fails with the reason; SDL's
// offscreen video driver gives a GL context anyway (WindowSettings::offscreen).
//
// Index: WindowInput, WindowSettings, GameWindow, render_frames_to_png.
//
// Include policy: the app includes window.h (frame_pacing.h for the pacing
// rules alone); sdl_input_local.h is private to the module, and no SDL type
// appears in a public header.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/render/render_quality.h"

namespace afus {

class AudioEngine;

// One piece of input the window handed to the input module, as it handed it:
// for a recorder of the session, or a tool key such as F5.
struct WindowInput {
    enum class Kind : std::uint8_t { Key, MouseButton, Touch, GamepadButton, GamepadAxis, ReleaseAll };
    Kind kind = Kind::Key;
    std::string_view key;  // Key: the input module's name ("Space", "F5")
    // The mouse button, the finger, the gamepad button, or the gamepad axis
    // (the input module's GamepadAxis order: LeftX, LeftY, RightX, RightY,
    // LeftTrigger, RightTrigger).
    int number = 0;
    bool down = false;  // touches: true as the finger lands, false as it lifts (moves are not reported)
    Vec2 position;      // mouse buttons and touches: pixels, origin bottom-left
    float value = 0;    // gamepad axes, as fed (sticks with y up)
};

struct WindowSettings {
    std::string title = "afus";
    int width = 1280;   // window size in screen units (pixels on a normal display)
    int height = 720;
    bool fullscreen = false;  // desktop-sized, borderless
    bool resizable = true;
    bool hidden = false;      // never shown (screenshots, benchmarks)
    bool offscreen = false;   // SDL's offscreen video driver: no display needed
    bool vsync_from_time = true;  // follow Time::vsync_count; false: never wait for vsync
    // Ask for OpenGL ES 3.0 first, as phones have it (desktop GL 3.3 core
    // otherwise, with ES as the fallback): checks the shaders on a desktop.
    bool prefer_gles = false;
    // Paused while the window lacks the focus, and advanced each frame with
    // the real frame time. May be null.
    AudioEngine* audio = nullptr;
    // Called when the focus comes or goes, after the audio is paused or resumed.
    std::function<void(bool has_focus)> on_focus_changed;
    // Called with every key, button and touch as it is fed to the input
    // module, and when the focus loss releases everything.
    std::function<void(const WindowInput&)> on_input;
    // Seconds; above 0, run_frame steps the world by exactly this much and
    // paces itself to it (a recorded session replays frame for frame).
    float fixed_frame_time = 0;
    // The window keeps the size it opened with: no resizing, no fullscreen
    // (a recorded session's pointer positions mean the same on replay).
    bool keep_size = false;
};

class GameWindow {
public:
    // Opens the window, makes its GL context and attaches it to the world's
    // RenderSystem. Null, with the reason in `error`, when it cannot.
    static std::unique_ptr<GameWindow> open(World& world, const WindowSettings& settings, std::string& error);
    ~GameWindow();
    // The window must close before its world is destroyed.
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // ---- the frame loop
    // One paced frame with the real frame time (or the fixed one, when the
    // settings give it). False once the window was closed or the world asked
    // to quit.
    bool run_frame();
    // One frame with a fixed frame time and no waiting (deterministic runs).
    bool run_frame_fixed(float dt);
    // Frames until closed or quit, or at most `max_frames` when not negative.
    void run(int max_frames = -1);

    // The three parts of a frame, for callers that read the picture before
    // it is presented.
    bool poll_events();  // false: the window was closed
    void step(float dt);
    void present();

    // ---- the window
    RenderSize drawable_size() const;  // pixels
    void set_fullscreen(bool on);
    bool is_fullscreen() const { return fullscreen_; }
    bool has_focus() const { return focused_; }
    std::string gl_description() const;
    World& world() { return world_; }

    // ---- game controllers
    int controller_count() const;
    // Rumbles every open controller: motor strengths 0..1, for `milliseconds`.
    // Does nothing without a controller or without rumble.
    void rumble(float low_frequency, float high_frequency, int milliseconds);

private:
    struct State;
    explicit GameWindow(World& world);
    // Event handlers take SDL_Event pointers: SDL stays out of this header.
    void handle_event(const void* sdl_event);
    void on_window_event(const void* sdl_event);
    void on_key(const void* sdl_event);
    void on_mouse(const void* sdl_event);
    void on_finger(const void* sdl_event);
    void on_controller_input(const void* sdl_event);
    void on_controller_device(const void* sdl_event);
    Vec2 window_to_pixels(int x, int y) const;
    void apply_pacing();
    void report(const WindowInput& input) const;

    World& world_;
    std::unique_ptr<State> state_;
    bool fullscreen_ = false;
    bool focused_ = true;
};

// Opens a hidden window on SDL's offscreen driver (unless SDL_VIDEODRIVER
// names another), runs `frames` frames of the world at 1/60 s each, and writes
// the last one to a PNG file. False, with the reason, on failure.
bool render_frames_to_png(World& world, int frames, const std::string& png_path, std::string& error,
                          RenderSize size = {1280, 720});

}  // namespace afus
