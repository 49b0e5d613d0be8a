/*
 * Places its object on a circle by computing the position afresh from the angle each frame, so it
 * follows a centre that moves. start() has to come first, as it measures the radius and the Z that
 * update() uses.
 */
#include "objects/platforms/rotating_platform.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RotatingPlatform)

void RotatingPlatform::describe(Describe<RotatingPlatform>& d) {
    AFUS_FIELD(d, centerPoint);
    AFUS_FIELD(d, rotationSpeed);
    AFUS_FIELD(d, radius);
    AFUS_FIELD(d, angle);
    AFUS_FIELD(d, fixedZ);
}

void RotatingPlatform::start() {
    const Vec3 here = transform().position();
    fixedZ = here.z;
    if (Object* centre = centerPoint.get()) {
        const Vec3 c = centre->transform().position();
        // Depth is left out: offsets of 3 in X and 4 in Y give a radius of 5 at any Z distance.
        radius = std::hypot(here.x - c.x, here.y - c.y);
    }
}

void RotatingPlatform::update() {
    Object* centre = centerPoint.get();
    if (!centre) return;
    angle += rotationSpeed * world().time().delta_time;
    const Vec3 c = centre->transform().position();
    const float a = angle * kDegToRad;
    transform().set_position({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius, fixedZ});
}

}  // namespace afus
