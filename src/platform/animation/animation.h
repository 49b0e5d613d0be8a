// The animation module's entry points for the program and its tools.
//
//   register_animation_components()   makes Animator known to scene files
//   force_animator_state(...)         the scenario runner's "play" step
//   current_animator_state(...)       the scenario runner's "state" check
//
// The component itself is in animator.h, controllers in
// animation_controller.h, the frame-loop phase in animation_system.h.
#pragma once

#include <string>
#include <string_view>

namespace afus {

class Object;
class Animator;

void register_animation_components();

// The animator of `object`: its own first one, else the first on an active
// descendant. Null when there is none.
Animator* find_animator(const Object& object);

// Forces a base-layer state by name, as components do (no cross-fade; the
// current state keeps playing). False, with one logged line, when the object
// has no animator or the animator has no such state.
bool force_animator_state(Object& object, std::string_view state);

// The base-layer state's name, or "" when the object has no animator.
std::string current_animator_state(const Object& object);

// An animation event that no component receives is reported once per
// program run (per controller, state, method and object name), across scene
// reloads. Tests and tools that reload edited content forget them here.
void forget_animation_warnings();

}  // namespace afus
