/*
 * Owns the SDL window and its GL context and drives the world from them. open() starts SDL, tries
 * the context versions in turn and attaches the renderer; the destructor undoes whatever open()
 * had reached. A frame then polls events, steps the world at the current drawable size and
 * presents, with run_frame() measuring and pacing time on top. Events go through handle_event() to
 * small handlers that feed the input system and report the same input to the on_input callback.
 * The screenshot function at the end runs the same steps on a hidden window.
 */
#include "platform/window/window.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "platform/window/frame_pacing.h"
#include "platform/window/sdl_input_local.h"

#if AFUS_WINDOW_HAS_INPUT
#include "platform/input/input_system.h"
#endif
#if AFUS_WINDOW_HAS_AUDIO
#include "platform/audio/audio_engine.h"
#endif
#if AFUS_WINDOW_HAS_DEVICE
#include "platform/device/vibration.h"
#endif

namespace afus {

using Clock = std::chrono::steady_clock;

// What the window holds from SDL, plus the state of the frame loop. The destructor reads these
// fields to decide what to release, so a resource has to be recorded here as soon as it exists,
// and its field cleared if it is released early.
struct GameWindow::State {
    WindowSettings settings;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The SDL subsystems that really started; 0 means there is nothing to quit.
    Uint32 subsystems = 0;
    // Open controllers by SDL's instance id. The handles are owned here and closed on removal or
    // in the destructor.
    std::unordered_map<SDL_JoystickID, SDL_GameController*> controllers;
    std::unordered_map<SDL_FingerID, int> fingers;  // SDL's 64-bit ids to small, reused numbers
    FramePacing pacing{-1, 0};  // as applied; -1 forces the first application
    // When the latest run_frame() began; it means something only once started is true.
    Clock::time_point frame_start;
    bool started = false;
    // Set by a quit event or Ctrl+Q. The handlers only raise it; the frame loop notices it when it
    // asks whether to go on.
    bool closed = false;
};

namespace {

struct ContextVersion {
    int profile, major, minor;
    const char* name;
};

// Desktop GL 3.3 core first; phones and some drivers only give ES 3.0.
constexpr ContextVersion kContextVersions[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
};

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds only. The leak checker runs at exit, after SDL has
// unloaded the GL driver, and a stack through an unloaded library cannot be
// named: the driver's own leaks (tools/lsan.supp) would look like ours.
// Keeping its libraries mapped until exit lets the suppressions match.
void keep_gl_driver_mapped() {
    static constexpr std::string_view kDriverParts[] = {"_dri.so", "libgallium", "libLLVM",  "libglapi",
                                                        "libEGL",  "libGLX",     "libGL.so", "libGLdispatch",
                                                        "libgbm",  "libdrm"};
    // The names are copied during the walk and reopened after it. RTLD_NOLOAD makes sure nothing
    // new gets loaded, and RTLD_NODELETE is what pins a library that is already there.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) -> int {
            // A loaded object may come without a name, as the main program usually does.
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            for (std::string_view part : kDriverParts)
                if (name.find(part) != std::string_view::npos) {
                    static_cast<std::vector<std::string>*>(out)->emplace_back(name);
                    break;
                }
            // Any other value would end the walk before the remaining libraries were seen.
            return 0;
        },
        &names);
    // Outside the iteration: dlopen takes the loader's locks itself.
    for (const std::string& name : names) ::dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

std::string sdl_error() {
    // SDL returns an empty string when no error is set, which would leave a blank in the messages
    // built from this.
    const char* e = SDL_GetError();
    return e && *e ? e : "no reason given";
}

}  // namespace

GameWindow::GameWindow(World& world) : world_(world), state_(std::make_unique<State>()) {}

std::unique_ptr<GameWindow> GameWindow::open(World& world, const WindowSettings& settings, std::string& error) {
    // From here on an early return destroys this object, and the destructor releases just what
    // State has recorded by then.
    std::unique_ptr<GameWindow> w(new GameWindow(world));
    State& s = *w->state_;
    s.settings = settings;

    const char* chosen_driver = std::getenv("SDL_VIDEODRIVER");
    // A driver named in the environment wins over the offscreen setting; an empty variable counts
    // as unset.
    const bool force_offscreen = settings.offscreen && !(chosen_driver && *chosen_driver);
    // Without a display session SDL would probe Wayland last, and its client
    // library prints "XDG_RUNTIME_DIR is invalid" on its own; say it in our line.
    auto env_set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // Skipped when a driver was named or offscreen was asked for, since neither case depends on a
    // display session.
    if (!settings.offscreen && !env_set("SDL_VIDEODRIVER") && !env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY")) {
        error = "no display: neither $DISPLAY nor $WAYLAND_DISPLAY is set";
        return nullptr;
    }
    if (force_offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const int video = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Only this window asked for it; a later one in the same process picks its own driver.
    if (force_offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (video != 0) {
        error = "no display: SDL could not start a video driver (" + sdl_error() +
                "); SDL_VIDEODRIVER=offscreen draws without one";
        return nullptr;
    }
    // Without a display SDL falls back to its invisible offscreen driver; a
    // window nobody can see must not pass for one, unless that was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    if (invisible && !settings.offscreen && !(chosen_driver && *chosen_driver)) {
        // Given back by hand, because s.subsystems is filled in below and the destructor would not
        // know about these yet.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = std::string("no display: only SDL's invisible \"") + driver + "\" video driver is available";
        return nullptr;
    }
    s.subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    // Controllers are optional: a machine without them (or without access to
    // their devices) still gets a window.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) s.subsystems |= SDL_INIT_GAMECONTROLLER;

    // With high DPI allowed the drawable can have more pixels than the window has units, so sizes
    // for rendering come from drawable_size() and mouse positions go through window_to_pixels().
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    // keep_size overrides both the resizable and the fullscreen setting.
    if (settings.resizable && !settings.keep_size) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.fullscreen && !settings.keep_size) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string attempts;
    ContextVersion order[2] = {kContextVersions[0], kContextVersions[1]};
    if (settings.prefer_gles) std::swap(order[0], order[1]);
    // SDL wants the GL attributes set before the window is created, so each version gets a window
    // of its own. Reasons for failure pile up in attempts, joined by "; ", and are shown only if
    // no version works.
    for (const ContextVersion& v : order) {
        // Clears what the previous round asked for, so the second version starts from SDL's
        // defaults.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, v.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The 3D view has its own depth buffer; the window's picture needs none.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        s.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(settings.width, 1), std::max(settings.height, 1), flags);
        if (!s.window) {
            attempts += std::string(attempts.empty() ? "" : "; ") + v.name + ": window: " + sdl_error();
            continue;
        }
        s.context = SDL_GL_CreateContext(s.window);
        // Leaves the loop with both window and context set; a failed round ends with both null.
        if (s.context) break;
        attempts += std::string(attempts.empty() ? "" : "; ") + v.name + ": " + sdl_error();
        // The window was made for this version's attributes, so it goes before the next try.
        // Clearing the pointer also keeps the destructor from destroying it twice.
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    if (!s.context) {
        error = "no usable OpenGL context (" + attempts + ")";
        return nullptr;  // the destructor gives the subsystems back
    }
    SDL_GL_MakeCurrent(s.window, s.context);
#if defined(__SANITIZE_ADDRESS__)
    keep_gl_driver_mapped();
#endif
    // Mirrors the flag given to SDL above, so the first F11 switches the right way.
    w->fullscreen_ = settings.fullscreen && !settings.keep_size;

    // Attaching comes after the context has been made current, as GL calls act on the current
    // context of the thread. The size follows at once, so the renderer has it before the first
    // step.
    RenderSystem& render = world.system<RenderSystem>();
    if (!render.attach_gpu(error)) return nullptr;
    render.set_output_size(w->drawable_size());
#if AFUS_WINDOW_HAS_INPUT
    const RenderSize size = w->drawable_size();
    world.system<InputSystem>().set_screen_size({static_cast<float>(size.width), static_cast<float>(size.height)});
#endif
#if AFUS_WINDOW_HAS_DEVICE
    // The handler keeps a bare pointer. Moving the returned unique_ptr does not move the window
    // itself, and the destructor takes the handler away before the window is gone.
    GameWindow* self = w.get();
    set_vibration_handler([self] { self->rumble(0.7f, 0.7f, 250); });
#endif
    return w;
}

GameWindow::~GameWindow() {
    State& s = *state_;
#if AFUS_WINDOW_HAS_DEVICE
    // A window that never got a context never set the handler either, so it leaves the handler
    // alone.
    if (s.context) set_vibration_handler({});
#endif
    if (s.context) {
        // GL objects are deleted in whichever context is current, and another window may have made
        // its own current since. The renderer therefore lets go first, and the context is deleted
        // after it.
        SDL_GL_MakeCurrent(s.window, s.context);
        if (RenderSystem* render = world_.find_system<RenderSystem>()) render->detach_gpu();
        SDL_GL_DeleteContext(s.context);
    }
    // Controllers and window are closed while their subsystems still run; quitting those comes
    // last. SDL counts subsystem starts, so another window in the process keeps its own.
    for (auto& [id, c] : s.controllers) SDL_GameControllerClose(c);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.subsystems) SDL_QuitSubSystem(s.subsystems);
}

// ---------------------------------------------------------------- the frame loop

bool GameWindow::poll_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(&e);
    return !state_->closed;
}

// Size and pacing are read anew each frame, before the world runs, so a resize or a changed frame
// rate setting takes effect without an event of its own. Nothing is presented here, which lets a
// caller read the picture between step() and present().
void GameWindow::step(float dt) {
    const RenderSize size = drawable_size();
    world_.system<RenderSystem>().set_output_size(size);
#if AFUS_WINDOW_HAS_INPUT
    world_.system<InputSystem>().set_screen_size({static_cast<float>(size.width), static_cast<float>(size.height)});
#endif
    apply_pacing();
    world_.step_frame(dt);
#if AFUS_WINDOW_HAS_AUDIO
    // The audio engine moves by the same dt as the world, so a fixed frame time holds for both.
    if (state_->settings.audio) state_->settings.audio->advance(dt);
#endif
}

void GameWindow::present() { SDL_GL_SwapWindow(state_->window); }

bool GameWindow::run_frame() {
    // Events come before the step, so this frame already sees the input that was waiting.
    if (!poll_events()) return false;
    State& s = *state_;
    // Taken once and used twice: for the length of the last frame and as the start of this frame's
    // wait.
    const Clock::time_point now = Clock::now();
    // Above 0 it replaces the measured time, so each frame advances the world by the same amount
    // however long it took.
    const float fixed = s.settings.fixed_frame_time;
    // The first frame has no previous one to measure from.
    const float dt = fixed > 0 ? fixed : s.started ? std::chrono::duration<float>(now - s.frame_start).count() : 1.0f / 60.0f;
    s.started = true;
    s.frame_start = now;
    step(dt);
    present();
    // A fixed step is shown at its own pace, so the game runs at its speed
    // whatever the display's refresh.
    const double min_seconds = std::max<double>(s.pacing.min_frame_seconds, fixed);
    // The wait runs until a moment counted from the frame's start, so work is not added to it: at
    // 1/50 s, 12 ms of work leaves 8 ms of sleep. If the work took longer, sleep_until returns at
    // once.
    if (min_seconds > 0)
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(min_seconds)));
    return !world_.quit_requested() && !s.closed;
}

// The caller picks dt and the pace: nothing is measured and nothing sleeps here, though the swap
// interval still applies to present().
bool GameWindow::run_frame_fixed(float dt) {
    if (!poll_events()) return false;
    step(dt);
    present();
    return !world_.quit_requested() && !state_->closed;
}

void GameWindow::run(int max_frames) {
    // A negative max_frames runs until the window closes or the game quits; 0 runs no frame at
    // all.
    for (int frame = 0; max_frames < 0 || frame < max_frames; ++frame)
        if (!run_frame()) break;
}

void GameWindow::apply_pacing() {
    State& s = *state_;
    const Time& t = world_.time();
    // Without vsync_from_time the count passed is 0, which leaves pacing to the target frame rate
    // alone.
    const FramePacing wanted = frame_pacing(t.target_frame_rate, s.settings.vsync_from_time ? t.vsync_count : 0);
    if (wanted.swap_interval != s.pacing.swap_interval) {
        // Not every driver can skip refreshes; every refresh is the next best.
        if (SDL_GL_SetSwapInterval(wanted.swap_interval) != 0 && wanted.swap_interval > 1) SDL_GL_SetSwapInterval(1);
    }
    // The wish is stored, not what the driver accepted. A refused interval of 2 falls back to 1
    // and is not asked for again each frame, because the next comparison finds 2 already there.
    s.pacing = wanted;
}

// ---------------------------------------------------------------- the window

RenderSize GameWindow::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(state_->window, &w, &h);
    // Never below 1 x 1, so callers can divide by the size or allocate from it.
    return {std::max(w, 1), std::max(h, 1)};
}

void GameWindow::set_fullscreen(bool on) {
    // Holds for F11 and Alt+Enter as well, since on_key() comes through here.
    if (state_->settings.keep_size) return;
    // The window stays as it was; the game goes on.
    AFUS_FAIL_SOFT(SDL_SetWindowFullscreen(state_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0,
                   std::string("fullscreen could not be ") + (on ? "entered" : "left") + ": " + sdl_error());
    fullscreen_ = on;
}

std::string GameWindow::gl_description() const {
    const RenderSystem* render = world_.find_system<RenderSystem>();
    return render ? render->gpu_description() : std::string();
}

int GameWindow::controller_count() const { return static_cast<int>(state_->controllers.size()); }

void GameWindow::rumble(float low_frequency, float high_frequency, int milliseconds) {
    // Maps 0..1 to SDL's 16-bit range, so 0.7 gives 45874. The clamp comes first because
    // converting a float outside the target's range is undefined.
    auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    for (auto& [id, c] : state_->controllers)
        SDL_GameControllerRumble(c, strength(low_frequency), strength(high_frequency),
                                 static_cast<Uint32>(std::max(milliseconds, 0)));
}

// ---------------------------------------------------------------- events
// One small handler per kind of event; handle_event only routes.

void GameWindow::report(const WindowInput& input) const {
    if (state_->settings.on_input) state_->settings.on_input(input);
}

Vec2 GameWindow::window_to_pixels(int x, int y) const {
    // Window units to pixels, y from the bottom as the input module counts it.
    int window_w = 1, window_h = 1;
    // Asked each time, as the window can change size or move to a display of another density.
    SDL_GetWindowSize(state_->window, &window_w, &window_h);
    const RenderSize pixels = drawable_size();
    const float scale_x = static_cast<float>(pixels.width) / static_cast<float>(std::max(window_w, 1));
    const float scale_y = static_cast<float>(pixels.height) / static_cast<float>(std::max(window_h, 1));
    // The last pixel row is height - 1. In an 800 x 600 window with a 1600 x 1200 drawable, (100,
    // 0) at the top becomes (200, 1199).
    return Vec2{static_cast<float>(x) * scale_x, static_cast<float>(pixels.height) - 1 - static_cast<float>(y) * scale_y};
}

void GameWindow::handle_event(const void* sdl_event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
    switch (e.type) {
        case SDL_QUIT: state_->closed = true; break;
        case SDL_WINDOWEVENT: on_window_event(&e); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: on_key(&e); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: on_mouse(&e); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: on_finger(&e); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: on_controller_input(&e); break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED: on_controller_device(&e); break;
        default: break;
    }
}

void GameWindow::on_window_event(const void* sdl_event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
    // Size changes need no handling, as step() asks for the drawable size in each frame.
    if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST && e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED) return;
    focused_ = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
#if AFUS_WINDOW_HAS_AUDIO
    if (state_->settings.audio) state_->settings.audio->set_focus(focused_);
#endif
#if AFUS_WINDOW_HAS_INPUT
    // Keys let go while another window had the focus never arrive as releases.
    if (!focused_) {
        world_.system<InputSystem>().release_all();
        report({WindowInput::Kind::ReleaseAll});
    }
#endif
    if (state_->settings.on_focus_changed) state_->settings.on_focus_changed(focused_);
}

void GameWindow::on_key(const void* sdl_event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
    // Held keys repeat their press; the game gets one press and one release.
    if (e.key.repeat) return;
    const bool down = e.type == SDL_KEYDOWN;
    const SDL_Scancode code = e.key.keysym.scancode;
    // Taken from the modifier state of this event, so it is true for a release too while Alt is
    // still down.
    const bool alt_enter = code == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT);
    // Ctrl+Q quits like closing the window. Escape stays a game key ("Cancel":
    // menus go back with it, as phones do with their back button).
    if (down && code == SDL_SCANCODE_Q && (e.key.keysym.mod & KMOD_CTRL)) {
        state_->closed = true;
        return;
    }
    // Acts on the press alone, or the release would switch straight back. F11 goes on to the game
    // afterwards, as it has a key name.
    if (down && (code == SDL_SCANCODE_F11 || alt_enter)) set_fullscreen(!fullscreen_);
    if (alt_enter) return;  // the switch, not a Return for the game
#if AFUS_WINDOW_HAS_INPUT
    if (auto name = key_name_for_scancode(code)) {
        world_.system<InputSystem>().feed_key(*name, down);
        report({WindowInput::Kind::Key, *name, 0, down, {}});
    }
#endif
}

void GameWindow::on_mouse(const void* sdl_event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
#if AFUS_WINDOW_HAS_INPUT
    InputSystem& input = world_.system<InputSystem>();
    // Touches also arrive as mouse events; the finger events carry them.
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which != SDL_TOUCH_MOUSEID) input.feed_pointer_move(window_to_pixels(e.motion.x, e.motion.y));
        // Pointer moves go to the input system but are not reported to on_input.
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID) return;
    const int button = mouse_button_number(e.button.button);
    // Extra mouse buttons come back as -1 and are dropped.
    if (button >= 0) {
        const Vec2 at = window_to_pixels(e.button.x, e.button.y);
        input.feed_mouse_button(button, e.type == SDL_MOUSEBUTTONDOWN, at);
        report({WindowInput::Kind::MouseButton, {}, button, e.type == SDL_MOUSEBUTTONDOWN, at});
    }
#else
    static_cast<void>(e);
#endif
}

void GameWindow::on_finger(const void* sdl_event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
#if AFUS_WINDOW_HAS_INPUT
    State& s = *state_;
    auto it = s.fingers.find(e.tfinger.fingerId);
    if (it == s.fingers.end()) {
        if (e.type != SDL_FINGERDOWN) return;  // a finger that came down before the window saw it
        // Finds the smallest number no finger holds: with 0, 1 and 2 down and 1 lifted, the next
        // finger becomes 1. A finger keeps its number until it goes up.
        int id = 0;
        while (std::any_of(s.fingers.begin(), s.fingers.end(), [&](const auto& f) { return f.second == id; })) ++id;
        it = s.fingers.emplace(e.tfinger.fingerId, id).first;
    }
    const RenderSize pixels = drawable_size();
    // SDL gives touches as fractions of the window from the top left. In a 1600 x 1200 drawable
    // (0.25, 0.25) becomes (400, 900), y counted from the bottom.
    const Vec2 at{e.tfinger.x * static_cast<float>(pixels.width), (1 - e.tfinger.y) * static_cast<float>(pixels.height)};
    const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                             : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                      : TouchPhase::Moved;
    world_.system<InputSystem>().feed_touch(it->second, phase, at);
    // Only the start and the end of a touch are reported; moves reach the input system alone.
    if (phase != TouchPhase::Moved) report({WindowInput::Kind::Touch, {}, it->second, phase == TouchPhase::Began, at});
    // Erased last, since the lines above still read the number through the iterator.
    if (e.type == SDL_FINGERUP) s.fingers.erase(it);
#else
    static_cast<void>(e);
#endif
}

void GameWindow::on_controller_input(const void* sdl_event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
#if AFUS_WINDOW_HAS_INPUT
    InputSystem& input = world_.system<InputSystem>();
    if (e.type != SDL_CONTROLLERAXISMOTION) {
        const int number = gamepad_button_number(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (number >= 0) {
            input.feed_gamepad_button(number, e.type == SDL_CONTROLLERBUTTONDOWN);
            report({WindowInput::Kind::GamepadButton, {}, number, e.type == SDL_CONTROLLERBUTTONDOWN, {}});
        }
        return;
    }
    // SDL's range is lopsided: -32768 / 32767 lies just beyond -1, so the clamp brings it back.
    const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
    auto feed = [&](GamepadAxis axis, float value) {
        input.feed_gamepad_axis(axis, value);
        WindowInput fed{WindowInput::Kind::GamepadAxis, {}, static_cast<int>(axis), false, {}, value};
        report(fed);
    };
    // SDL's sticks count y downwards; ours count it up.
    switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: feed(GamepadAxis::LeftX, v); break;
        case SDL_CONTROLLER_AXIS_LEFTY: feed(GamepadAxis::LeftY, -v); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: feed(GamepadAxis::RightX, v); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: feed(GamepadAxis::RightY, -v); break;
        // A trigger runs from 0 to 1, so a value below rest counts as 0.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: feed(GamepadAxis::LeftTrigger, std::max(v, 0.0f)); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: feed(GamepadAxis::RightTrigger, std::max(v, 0.0f)); break;
        default: break;
    }
#else
    static_cast<void>(e);
#endif
}

void GameWindow::on_controller_device(const void* sdl_event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
    State& s = *state_;
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added controller SDL's which is a device index, for a removed one the instance
        // id. The map is keyed by the latter, so it is looked up from the opened handle.
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) return;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // SDL counts how often a controller is opened; closing the extra handle leaves the one in
        // the map open.
        if (!s.controllers.emplace(id, c).second) SDL_GameControllerClose(c);  // already open
        else log_message(std::string("window: game controller connected: ") + SDL_GameControllerName(c));
        return;
    }
    auto it = s.controllers.find(e.cdevice.which);
    if (it == s.controllers.end()) return;
    SDL_GameControllerClose(it->second);
    s.controllers.erase(it);
#if AFUS_WINDOW_HAS_INPUT
    // Buttons held on the lost controller would never be released. This lets go of the input of
    // all other devices too.
    world_.system<InputSystem>().release_all();
    report({WindowInput::Kind::ReleaseAll});
#endif
}

// ---------------------------------------------------------------- screenshots

bool render_frames_to_png(World& world, int frames, const std::string& png_path, std::string& error, RenderSize size) {
    if (frames < 1) {
        log_warning("screenshot: " + std::to_string(frames) + " frames asked for; rendering 1");
        frames = 1;
    }
    WindowSettings settings;
    settings.title = "afus screenshot";
    settings.width = size.width;
    settings.height = size.height;
    settings.hidden = true;
    settings.offscreen = true;
    settings.resizable = false;
    // With vertical sync off, and step() and present() called directly, no frame waits for
    // run_frame()'s timing.
    settings.vsync_from_time = false;
    std::unique_ptr<GameWindow> window = GameWindow::open(world, settings, error);
    if (!window) return false;
    std::vector<std::uint8_t> rgba;
    RenderSize read_size;
    bool read = false;
    for (int i = 0; i < frames; ++i) {
        // Called to keep SDL's queue moving; its result is not used, so a close request does not
        // cut the count short.
        window->poll_events();
        window->step(1.0f / 60.0f);
        // The picture is read before it is presented: afterwards the back
        // buffer's contents are undefined.
        if (i + 1 == frames) read = world.system<RenderSystem>().read_output_pixels(rgba, read_size);
        window->present();
    }
    if (!read) {
        error = "screenshot: the picture could not be read back from the GPU";
        return false;
    }
    // Four bytes per pixel and no padding between rows: a picture 640 wide has a stride of 2560.
    if (!stbi_write_png(png_path.c_str(), read_size.width, read_size.height, 4, rgba.data(), read_size.width * 4)) {
        error = "screenshot: cannot write \"" + png_path + "\"";
        return false;
    }
    return true;
}

}  // namespace afus
