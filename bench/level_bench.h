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

}  // namespace afus
