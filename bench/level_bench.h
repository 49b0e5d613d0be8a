// What every level benchmark starts with: the program's own components, a
// quiet log, preferences kept in memory (a benchmark must not touch the
// player's saves), the scenarios' phone-sized screen, and the level loaded.
// "" or the loader's refusal.
#pragma once

#include <string>

#include "app/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"

namespace afus {

inline std::string load_level_for_bench(World& world, const char* level, Vec2 screen = {1280, 720}) {
    register_all_components();
    set_log_to_stderr(false);
    set_prefs_path("");
    world.system<InputSystem>().set_screen_size(screen);
    world.system<UiSystem>().set_screen_size(screen);
    return world.system<SceneManager>().load_now(level);
}

// Runs right for `half_period` frames, then left as long, over and over: a
// hero shuttling on its start ground, turns included. `steer` only sets the
// stick (for benchmarks that step the frame themselves); `step` also runs
// one frame.
struct BenchShuttle {
    float stick = 1.0f;
    int half_period = 90;
    int frame = 0;
    void steer(World& world) {
        if (frame % half_period == 0)
            world.system<InputSystem>().set_virtual_axis("Horizontal", (frame / half_period) % 2 ? -stick : stick);
        ++frame;
    }
    void step(World& world, float dt) {
        steer(world);
        world.step_frame(dt);
    }
};

}  // namespace afus
