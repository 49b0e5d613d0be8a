#include "hazards/traps/rotating_fan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RotatingFan)

namespace {

// Equal within a relative 1e-6, and never closer than 8 of the smallest
// positive floats, so that two zeros count as equal.
bool approximately(float a, float b) {
    const float tiny = 8.0f * std::numeric_limits<float>::denorm_min();
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), tiny);
}

}  // namespace

void RotatingFan::describe(Describe<RotatingFan>& d) {
    AFUS_FIELD(d, rotationRange);
    AFUS_FIELD(d, rotationSpeed);
    AFUS_FIELD(d, startAngle);
    AFUS_FIELD(d, targetAngle);
    AFUS_FIELD(d, rotatingForward);
}

void RotatingFan::start() {
    startAngle = transform().euler_angles().z;
    targetAngle = startAngle + rotationRange;
}

void RotatingFan::update() {
    const float current = transform().euler_angles().z;
    // (-180, 180]: repeat() gives [0, 360), and only what exceeds 180 goes negative.
    float delta = repeat(targetAngle - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    const float step = rotationSpeed * world().time().delta_time;
    float z = (-step < delta && delta < step) ? targetAngle : current + step * sign(delta);

    if (approximately(z, targetAngle)) {
        rotatingForward = !rotatingForward;
        targetAngle = rotatingForward ? startAngle + rotationRange : startAngle - rotationRange;
    }
    transform().set_euler_angles({0, 0, z});
}

}  // namespace afus
