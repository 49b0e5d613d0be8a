// The window front end: a real window with sound when the machine has a
// display, else a plain message and a headless run (never pretending to draw).
#include "app/front_end.h"

#include <iostream>

#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_system.h"
#include "platform/core/content.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/window/window.h"

namespace afus {

static std::string load_first(SceneManager& scenes, const std::string& scene) {
    return scene.empty() ? scenes.load_now_by_index(0) : scenes.load_now(scene);
}

int run_window(const std::string& scene) {
    // The engine outlives the world; the window closes before the world goes.
    AudioEngine audio(AudioOutput::Device, content_root());
    AudioSystem::install_shared_engine(&audio);
    int code = 0;
    {
        World world;
        auto& scenes = world.system<SceneManager>();
        std::string err = load_first(scenes, scene);
        if (!err.empty()) {
            std::cerr << err << "\n";
            AudioSystem::install_shared_engine(nullptr);
            return 2;
        }
        WindowSettings settings;
        settings.audio = &audio;
        std::string why;
        auto window = GameWindow::open(world, settings, why);
        if (window) {
            window->run();
        } else {
            std::cout << "afus: no window (" << why << "); running \"" << scenes.active_scene_name()
                      << "\" headless for 10 s of game time instead\n";
            for (int i = 0; i < 600 && !world.quit_requested(); ++i) world.step_frame(1.0f / 60.0f);
            std::cout << "afus: ran 600 frames headless; " << world.object_count() << " objects\n";
        }
    }
    AudioSystem::install_shared_engine(nullptr);
    return code;
}

int run_screenshot(const std::string& scene, const std::string& png_path, int frames) {
    World world;
    auto& scenes = world.system<SceneManager>();
    std::string err = load_first(scenes, scene);
    if (!err.empty()) {
        std::cerr << err << "\n";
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
