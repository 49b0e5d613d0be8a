// The window front end: a real window with sound when the machine has a
// display, else a plain message and a headless run (never pretending to draw).
#include "app/front_end.h"

#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "app/command_line.h"
#include "app/recorder.h"
#include "app/registry.h"
#include "app/scene_reload.h"
#include "app/video_glue.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_system.h"
#include "platform/core/content.h"
#include "platform/core/world.h"
#include "platform/device/reachability.h"
#include "platform/input/input_system.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"
#include "platform/video/video.h"
#include "platform/window/window.h"

namespace afus {

namespace {

bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A sound server's socket, or an ALSA playback device. Without either, SDL's
// probing only makes libasound print a page of errors before it gives up.
bool machine_has_sound_output() {
    if (env_set("SDL_AUDIODRIVER") || env_set("PULSE_SERVER") || env_set("AUDIODEV")) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        const std::string dir = run;
        if (exists(dir + "/pulse/native") || exists(dir + "/pipewire-0")) return true;
    }
    DIR* snd = ::opendir("/dev/snd");
    if (!snd) return false;
    bool playback = false;
    while (dirent* e = ::readdir(snd)) {
        std::string_view name = e->d_name;
        // pcmC0D0p: card 0, device 0, playback.
        if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') playback = true;
    }
    ::closedir(snd);
    return playback;
}

// Pictures are decoded only where they are shown: on from before the first
// scene loads (a clip that plays on start decodes from its first frame) to
// the end of the run, whichever way it ends. Headless runs leave it off.
class VideoDecodingOn {
public:
    VideoDecodingOn() { set_video_decoding(true); }
    ~VideoDecodingOn() { set_video_decoding(false); }
    VideoDecodingOn(const VideoDecodingOn&) = delete;
    VideoDecodingOn& operator=(const VideoDecodingOn&) = delete;
};

}  // namespace

bool offline_requested() {
    const char* v = std::getenv(kOfflineVariable);
    return v && *v && std::string_view(v) != "0";
}

std::string load_start_scene(SceneManager& scenes, const std::string& scene) {
    if (offline_requested()) {
        set_reachability_override(Reachability::NotReachable);
        std::cout << "afus: offline (" << kOfflineVariable << "): the game sees no network link\n";
    }
    std::string err = scene.empty() ? scenes.load_now_by_index(0) : scenes.load_now(scene);
    if (err.empty() || scene.empty() || err.find("is not in the build list") == std::string::npos) return err;
    std::string list_error;
    const std::vector<BuildEntry>* list = scenes.build_list(list_error);
    if (!list) return err;
    std::vector<std::string> names;
    for (const BuildEntry& e : *list) names.push_back(e.name);
    std::string out = err + "; the scenes are:";
    for (const std::string& n : names) out += " " + n;
    std::vector<std::string> near = nearest_names(scene, names);
    if (!near.empty()) out += "; did you mean \"" + near.front() + "\"?";
    return out;
}

int run_window(const std::string& scene, std::optional<int> frames) {
    WindowRun run;
    run.scene = scene;
    run.frames = frames;
    return run_window(run);
}

int run_window(const WindowRun& run) {
    std::optional<SessionRecorder> recorder;
    if (!run.record_path.empty()) {
        // Refused before anything runs: a recording lost at the end is worse.
        recorder.emplace(run.record_path, kScenarioScreen);
        if (std::string why = recorder->check_writable(); !why.empty()) {
            std::cerr << "afus: --record " << run.record_path << ": cannot write the recording: " << why << "\n";
            return 2;
        }
    }
    AudioOutput output = AudioOutput::Device;
    if (!machine_has_sound_output()) {
        std::cout << "afus: no sound card or sound server found; sound is off\n";
        output = AudioOutput::Headless;
    }
    // The engine outlives the world; the window closes before the world goes.
    AudioEngine audio(output, content_root());
    AudioSystem::install_shared_engine(&audio);
    int code = 0;
    {
        VideoDecodingOn decoding;
        World world;
        install_video_picture_source(world);
        auto& scenes = world.system<SceneManager>();
        RecordingStart start;
        if (recorder) {
            // The network the run sees is held for the whole run, as the replay holds it.
            // (as the replay names it: a link is a local network, none is none).
            start.reachable = !offline_requested() && is_reachable(network_reachability());
            set_reachability_override(start.reachable ? Reachability::ReachableViaLocalAreaNetwork
                                                      : Reachability::NotReachable);
            start.ads = run.ads;
            world.seed_random(start.seed);
            // The screen the replay's scene loads into: the window's, which it sets on opening.
            world.system<InputSystem>().set_screen_size(kScenarioScreen);
            world.system<UiSystem>().set_screen_size(kScenarioScreen);
            recorder->start(start);  // the stored values, before the scene's start code changes them
        }
        std::string err = load_start_scene(scenes, run.scene);
        if (!err.empty()) {
            std::cerr << "afus: " << err << "\n";
            AudioSystem::install_shared_engine(nullptr);
            return 2;
        }
        if (recorder) recorder->set_scene(scenes.active_scene_index() >= 0
                                              ? scenes.active_scene_name()
                                              : std::filesystem::absolute(scenes.active_scene_file()).string());
        std::optional<SceneReloader> reloader;
        if (run.hot_reload && !recorder) reloader.emplace(scenes);

        WindowSettings settings;
        settings.audio = &audio;
        GameWindow* shown = nullptr;
        if (recorder) {
            settings.fixed_frame_time = start.dt;
            settings.keep_size = true;
            settings.width = static_cast<int>(kScenarioScreen.x);
            settings.height = static_cast<int>(kScenarioScreen.y);
        }
        settings.on_input = [&](const WindowInput& in) {
            if (reloader && in.kind == WindowInput::Kind::Key && in.key == "F5" && in.down) reloader->request_reload();
            if (!recorder) return;
            const RenderSize size = shown ? shown->drawable_size() : RenderSize{1280, 720};
            const Vec2 screen{static_cast<float>(size.width), static_cast<float>(size.height)};
            switch (in.kind) {
                case WindowInput::Kind::Key: recorder->key(in.key, in.down); break;
                case WindowInput::Kind::GamepadButton: recorder->gamepad_button(in.number, in.down); break;
                case WindowInput::Kind::GamepadAxis: recorder->gamepad_axis(in.number, in.value); break;
                case WindowInput::Kind::MouseButton:
                case WindowInput::Kind::Touch:
                    // The primary pointer only: the left button or the first finger.
                    if (in.number == 0) recorder->pointer(in.position, in.down, screen);
                    break;
                case WindowInput::Kind::ReleaseAll: recorder->release_all(); break;
            }
        };
        std::string why;
        auto window = GameWindow::open(world, settings, why);
        shown = window.get();
        if (recorder)
            std::cout << "afus: recording to " << run.record_path
                      << " (fixed 1/60 s frames; the file is written when the game ends)\n";
        if (window) {
            const auto started = std::chrono::steady_clock::now();
            for (int frame = 0; !run.frames || frame < *run.frames; ++frame) {
                if (reloader) {
                    reloader->update(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
                    const RenderSize size = window->drawable_size();
                    reloader->overlay({static_cast<float>(size.width), static_cast<float>(size.height)},
                                      world.system<RenderSystem>().overlay_items());
                }
                const std::uint64_t before = world.time().frame_count;
                const bool go = window->run_frame();
                if (recorder && world.time().frame_count != before) recorder->frame_ran(world);
                if (!go) break;
            }
        } else {
            set_video_decoding(false);  // nothing shows pictures; later clips run on their clocks alone
            const int n = run.frames.value_or(600);
            std::cout << "afus: no window (" << why << "); running \"" << scenes.active_scene_name() << "\" headless for "
                      << n << " frames instead\n";
            for (int i = 0; i < n && !world.quit_requested(); ++i) {
                world.step_frame(start.dt);
                if (recorder) recorder->frame_ran(world);
            }
            std::cout << "afus: ran " << world.time().frame_count << " frames headless; " << world.object_count()
                      << " objects\n";
        }
        window.reset();
        if (recorder) {
            if (recorder->write(world, err))
                std::cout << "afus: recorded " << recorder->frames() << " frames to " << run.record_path
                          << " (replay: afus --scenario " << run.record_path << ")\n";
            else {
                std::cerr << "afus: --record: " << err << "\n";
                code = 1;
            }
        }
    }
    AudioSystem::install_shared_engine(nullptr);
    return code;
}

int run_screenshot(const std::string& scene, const std::string& png_path, int frames) {
    VideoDecodingOn decoding;
    World world;
    // Each frame waits for the pictures due, so a given frame is the same image every run.
    install_video_picture_source(world, PictureSync::Exact);
    auto& scenes = world.system<SceneManager>();
    std::string err = load_start_scene(scenes, scene);
    if (!err.empty()) {
        std::cerr << "afus: " << err << "\n";
        return 2;
    }
    if (!render_frames_to_png(world, frames, png_path, err)) {
        std::cerr << "afus: screenshot failed: " << err << "\n";
        return 1;
    }
    std::cout << "afus: wrote " << png_path << " after " << frames << " frames of \"" << scenes.active_scene_name()
              << "\"\n";
    return 0;
}

}  // namespace afus
