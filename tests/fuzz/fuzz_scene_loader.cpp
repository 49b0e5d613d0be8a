// Any bytes given to the scene loader must give a scene or one error message:
// never a crash, a hang or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scene_manager.h"
#include "scene_test_components.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        afus::set_log_to_stderr(false);
        afus::register_component<afus::test::Probe>();
        afus::register_component<afus::test::Marker>();
        afus::set_content_root(AFUS_TEST_DATA_DIR "/platform/scene/content");
        return true;
    }();
    (void)once;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto scene = afus::parse_scene(text, "fuzz.scene.json", error);
    if (scene) {
        // A scene that parses must also build.
        afus::World world;
        (void)world;
    } else if (error.empty()) {
        __builtin_trap();  // a refusal must say why
    }
    return 0;
}
