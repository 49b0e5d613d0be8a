// The window front end, or its stand-in when the build has no window.
#pragma once

#include <string>

namespace afus {

// Plays `scene` (empty: the first scene of the build list) in a window until
// the player quits. Returns the exit code.
int run_window(const std::string& scene);
// Renders `frames` frames of `scene` offscreen and writes the image.
int run_screenshot(const std::string& scene, const std::string& png_path, int frames);

}  // namespace afus
