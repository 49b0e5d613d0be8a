// The window front end: a real window with sound when the machine has a
// display, else a plain message and a headless run (never pretending to draw).
#include "app/front_end.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/command_line.h"
#include "app/video_glue.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_system.h"
#include "platform/core/content.h"
#include "platform/core/world.h"
#include "platform/device/reachability.h"
#include "platform/scene/scene_manager.h"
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
        std::string err = load_start_scene(scenes, scene);
        if (!err.empty()) {
            std::cerr << "afus: " << err << "\n";
            AudioSystem::install_shared_engine(nullptr);
            return 2;
        }
        WindowSettings settings;
        settings.audio = &audio;
        std::string why;
        auto window = GameWindow::open(world, settings, why);
        if (window) {
            window->run(frames.value_or(-1));
        } else {
            set_video_decoding(false);  // nothing shows pictures; later clips run on their clocks alone
            const int n = frames.value_or(600);
            std::cout << "afus: no window (" << why << "); running \"" << scenes.active_scene_name() << "\" headless for "
                      << n << " frames instead\n";
            for (int i = 0; i < n && !world.quit_requested(); ++i) world.step_frame(1.0f / 60.0f);
            std::cout << "afus: ran " << world.time().frame_count << " frames headless; " << world.object_count()
                      << " objects\n";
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
