/*
 * Registers the animation components and lets a caller force or read an animator's state by name.
 * Forcing and reading both go through find_animator, so they act on the same Animator for a given
 * object.
 */
#include "platform/animation/animation.h"

#include "platform/animation/animator.h"
#include "platform/animation/pose_rig.h"
#include "platform/core/check.h"
#include "platform/core/object.h"

namespace afus {

void register_animation_components() {
    register_component<Animator>();
    register_component<PoseRig>();
}

Animator* find_animator(const Object& object) {
    if (auto* a = object.get_component<Animator>()) return a;
    return object.get_component_in_children<Animator>();
}

bool force_animator_state(Object& object, std::string_view state) {
    Animator* a = find_animator(object);
    // The null check has to come first, because the controller check dereferences the pointer.
    AFUS_FAIL_SOFT(a, "\"" + object.name() + "\" has no Animator to play \"" + std::string(state) + "\" on", false);
    AFUS_FAIL_SOFT(a->controller(),
                   "the Animator on \"" + object.name() + "\" has no controller to play \"" + std::string(state) + "\" on",
                   false);
    if (!a->has_state(state)) {
        // play() reports the missing state itself.
        a->play(state);
        return false;
    }
    a->play(state);
    return true;
}

std::string current_animator_state(const Object& object) {
    const Animator* a = find_animator(object);
    // No animator reads as an empty name, so callers need no null check.
    return a ? a->current_state_name() : std::string();
}

}  // namespace afus
