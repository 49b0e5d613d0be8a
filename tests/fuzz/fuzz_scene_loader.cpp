// Any bytes given to the scene loader must give a scene or one error message:
// never a crash, a hang or undefined behaviour. Every component the program
// registers is known, so inputs reach the real fields and setters, and a
// scene that parses is built and run for a few frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/registry.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scene_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        afus::set_log_to_stderr(false);
        afus::register_all_components();
        afus::set_content_root(AFUS_CONTENT_DIR);
        return true;
    }();
    (void)once;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto scene = afus::parse_scene(text, "fuzz.scene.json", error);
    if (scene) {
        // A scene that parses must also build, run and unload.
        afus::World world;
        world.system<afus::SceneManager>().load_parsed(*scene, "fuzz");
        for (int i = 0; i < 3; ++i) world.step_frame(0.02f);
    } else if (error.empty()) {
        __builtin_trap();  // a refusal must say why
    }
    return 0;
}
