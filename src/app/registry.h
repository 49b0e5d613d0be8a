// Wires every module into the program: component registration (so scene
// files can name them) and the scenario runner's hooks.
#pragma once

namespace afus {

void register_all_components();
void install_scenario_hooks();

}  // namespace afus
