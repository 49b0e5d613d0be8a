// The window front end, or its stand-in when the build has no window, and the
// start-up steps every front end shares.
#pragma once

#include <optional>
#include <string>

namespace afus {

class SceneManager;

// Loads the scene the program starts with: `scene` by build-list name or path,
// or the first scene of the build list when empty. Returns "" or the error; a
// name that is not in the build list gets the list and the nearest names.
// With AFUS_OFFLINE set (by --offline or by hand) the game first loses its
// network link, and says so in one line.
std::string load_start_scene(SceneManager& scenes, const std::string& scene);

// Plays `scene` (empty: the first scene of the build list) in a window until
// the player quits, or for `frames` frames when given. Returns the exit code.
// A machine without a sound card or sound server gets one line saying sound
// is off, instead of the sound library's probing errors.
// AFUS_OFFLINE is set to something other than "" or "0".
bool offline_requested();

int run_window(const std::string& scene, std::optional<int> frames = std::nullopt);

struct WindowRun {
    std::string scene;          // empty: the first scene of the build list
    std::optional<int> frames;  // stop after this many; else until the player quits
    // Writes the session as a scenario file when the window closes or the
    // game quits (afus --record FILE); the run then steps at a fixed 1/60 s
    // in a window of the scenario screen's size, and the open scene's file
    // is not watched (a replay cannot follow an edited level).
    std::string record_path;
    std::string ads = "fill";  // as --ads set it, for the recording
    // Saving the open scene's file, or F5, reloads the level (scene_reload.h).
    bool hot_reload = true;
};
int run_window(const WindowRun& run);
// Renders `frames` frames of `scene` offscreen and writes the image.
int run_screenshot(const std::string& scene, const std::string& png_path, int frames);

}  // namespace afus
