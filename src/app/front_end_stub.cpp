// Stand-in used until the build has a window: says so plainly and runs the
// scene headless, so that nothing pretends to more than it does.
#include <iostream>

#include "app/front_end.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace afus {

int run_window(const std::string& scene) {
    std::cout << "afus: this build has no window front end yet; running the scene headless for 10 s of game time\n";
    World world;
    auto& scenes = world.system<SceneManager>();
    std::string err = scene.empty() ? scenes.load_now_by_index(0) : scenes.load_now(scene);
    if (!err.empty()) {
        std::cerr << err << "\n";
        return 2;
    }
    for (int i = 0; i < 600; ++i) world.step_frame(1.0f / 60.0f);
    std::cout << "afus: ran 600 frames of \"" << scenes.active_scene_name() << "\"; " << world.object_count()
              << " objects\n";
    return 0;
}

int run_screenshot(const std::string&, const std::string&, int) {
    std::cerr << "afus: this build has no renderer yet; --screenshot is unavailable\n";
    return 2;
}

}  // namespace afus
