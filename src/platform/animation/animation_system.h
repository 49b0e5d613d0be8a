// The animation phase of the frame loop (step 6): every enabled animator on
// an active object advances, takes its transitions, fires its events and
// applies its root motion; then the inverse-kinematics pass runs for the
// animators whose layers ask for it.
#pragma once

#include <vector>

#include "platform/core/world.h"

namespace afus {

class Animator;

class AnimationSystem : public WorldSystem {
public:
    static constexpr int frame_order = system_order::animation;
    explicit AnimationSystem(World&) {}

    void animate(World& world, float dt) override;
    void before_clear(World& world) override;

    std::size_t animator_count() const;

private:
    friend class Animator;
    void add(Animator& animator);
    void remove(Animator& animator);
    void compact();

    std::vector<Animator*> animators_;  // null slots wait for compact()
    std::vector<Animator*> evaluated_;  // this frame's, for the IK pass
    bool iterating_ = false;
    bool has_holes_ = false;
};

}  // namespace afus
