// Wires every module into the program: component registration (so scene
// files can name them) and the scenario runner's hooks.
#pragma once

#include "platform/core/math.h"

namespace afus {

// Scenarios see a fixed landscape phone-sized screen, so that pointer
// positions in scenario files mean the same on every machine.
inline constexpr Vec2 kScenarioScreen{1280, 720};

void register_all_components();
void install_scenario_hooks();

}  // namespace afus
