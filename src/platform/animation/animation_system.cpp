#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animator.h"

namespace afus {

void AnimationSystem::add(Animator& a) {
    if (a.system_slot_ >= 0) return;
    a.system_slot_ = static_cast<int>(animators_.size());
    animators_.push_back(&a);
}

void AnimationSystem::remove(Animator& a) {
    if (a.system_slot_ < 0) return;
    // Slots empty now and close up later: removal may happen inside the pass
    // (an animation event disabling an animator).
    animators_[static_cast<std::size_t>(a.system_slot_)] = nullptr;
    a.system_slot_ = -1;
    has_holes_ = true;
    std::replace(evaluated_.begin(), evaluated_.end(), &a, static_cast<Animator*>(nullptr));
    if (!iterating_) compact();
}

void AnimationSystem::compact() {
    if (!has_holes_) return;
    std::erase(animators_, nullptr);
    for (std::size_t i = 0; i < animators_.size(); ++i) animators_[i]->system_slot_ = static_cast<int>(i);
    has_holes_ = false;
}

std::size_t AnimationSystem::animator_count() const {
    return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::animate(World& world, float dt) {
    iterating_ = true;
    evaluated_.clear();
    const float real_dt = world.time().unscaled_delta_time;
    // Animators enabled during the pass start next frame.
    const std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a || !a->is_active_and_enabled()) continue;
        a->evaluate(a->unscaled_time ? real_dt : dt);
        if (a->wants_ik_pass()) evaluated_.push_back(a);
    }
    // The IK pass sees every animator's pose of this frame.
    for (std::size_t i = 0; i < evaluated_.size(); ++i) {
        Animator* a = evaluated_[i];
        if (a && a->is_active_and_enabled()) a->run_ik_pass();
    }
    evaluated_.clear();
    iterating_ = false;
    compact();
}

void AnimationSystem::before_clear(World&) {
    for (Animator* a : animators_)
        if (a) a->system_slot_ = -1;
    animators_.clear();
    evaluated_.clear();
    has_holes_ = false;
}

}  // namespace afus
