/*
 * Copies poses from one object to others anew each frame and keeps no state between frames, so an
 * empty reference just skips that move.
 */
#include "objects/platforms/followers.h"

#include "platform/core/object.h"

namespace afus {

AFUS_DEFINE_COMPONENT(FollowCube)
AFUS_DEFINE_COMPONENT(DualFollowPoints)

void FollowCube::describe(Describe<FollowCube>& d) { AFUS_FIELD(d, target); }

void FollowCube::late_update() {
    Object* followed = target.get();
    if (!followed) return;
    const Transform& t = followed->transform();
    transform().set_position_and_rotation(t.position(), t.rotation());
}

void DualFollowPoints::describe(Describe<DualFollowPoints>& d) {
    AFUS_FIELD(d, box);
    AFUS_FIELD(d, rightPoint);
    AFUS_FIELD(d, leftPoint);
    AFUS_FIELD(d, rightOffset);
    AFUS_FIELD(d, leftOffset);
    AFUS_FIELD(d, fixedY);
}

void DualFollowPoints::update() {
    Object* followed = box.get();
    if (!followed) return;
    const Vec3 at = followed->transform().position();
    const Quat turn = followed->transform().rotation();
    auto place = [&](const ObjectRef& point, Vec3 offset) {
        Object* o = point.get();
        if (!o) return;
        // Turning the offset first keeps each point on its own side of the box: with the box at
        // (10, 5, 0) turned 180 degrees about y, the right point lands at (9.5, 2, 0).
        const Vec3 r = turn * offset;
        o->transform().set_position({at.x + r.x, fixedY, at.z + r.z});
    };
    place(rightPoint, rightOffset);
    place(leftPoint, leftOffset);
}

}  // namespace afus
