// The animation module's entry points for the program and its tools.
//
//   register_animation_components()   makes Animator and PoseRig known to scene files
//   force_animator_state(...)         the scenario runner's "play" step
//   current_animator_state(...)       the scenario runner's "state" check
//   forget_animation_warnings()       reports already given, forgotten
//
// The public headers: animator.h (the component), pose_rig.h (limbs from
// pose hints), animation_controller.h (controllers), animation_system.h (the
// frame-loop phase). animation_local.h is the module's own and is never
// included from outside this folder.
//
// Include policy, for every file of the module: a file includes first its own
// header (or, when it implements part of a class, that class's header), then
// standard headers, then other libraries' (nlohmann-json only in
// controller_parser.cpp), then ours by their path from src/, each group in
// alphabetical order. A header includes what it uses and forward-declares
// what it only names by reference or pointer.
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
