// Followers: objects that copy another's pose.
//
// FollowCube, in order:
//   settings     target
//   phases       late_update (after animation, so it sees the target's
//                final pose of the frame)
//
// DualFollowPoints, in order:
//   settings     box, rightPoint, leftPoint, rightOffset (0.5, 0.5, 0),
//                leftOffset (-0.5, 0.5, 0) (both turned with the box),
//                fixedY 2 m (the points' height, whatever the box's)
//   phases       update
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

// ---------------------------------------------------------------- FollowCube: a copy of the target's world pose
class FollowCube : public Component {
    AFUS_COMPONENT(FollowCube, Component)
    static void describe(Describe<FollowCube>& d);

    ObjectRef target;

    void late_update() override;
};

// ---------------------------------------------------------------- DualFollowPoints: two points kept beside a box
class DualFollowPoints : public Component {
    AFUS_COMPONENT(DualFollowPoints, Component)
    static void describe(Describe<DualFollowPoints>& d);

    ObjectRef box;
    ObjectRef rightPoint;
    ObjectRef leftPoint;
    Vec3 rightOffset{0.5f, 0.5f, 0};
    Vec3 leftOffset{-0.5f, 0.5f, 0};
    float fixedY = 2.0f;

    void update() override;
};

}  // namespace afus
