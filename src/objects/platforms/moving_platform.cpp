#include "objects/platforms/moving_platform.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(MovingPlatform)

void MovingPlatform::describe(Describe<MovingPlatform>& d) {
    AFUS_FIELD(d, moveDirection);
    AFUS_FIELD(d, speed);
    AFUS_FIELD(d, distance);
    AFUS_FIELD(d, startPos);
    AFUS_FIELD(d, lastPos);
    d.property("velocity", &MovingPlatform::get_velocity, &MovingPlatform::set_velocity);
}

void MovingPlatform::start() {
    startPos = transform().position();
    lastPos = startPos;
}

float MovingPlatform::offset_at(double t) const {
    // A zero (or negative) span has no cycle to wrap into: it stands still
    // instead of producing NaN from t / 0.
    if (!(distance > 0)) return 0.0f;
    const double span = 2.0 * static_cast<double>(distance);
    const double scaled = t * static_cast<double>(speed);
    double m = scaled - span * std::floor(scaled / span);
    m = std::fmin(std::fmax(m, 0.0), span);
    return static_cast<float>(distance - std::fabs(m - distance));
}

void MovingPlatform::update() {
    const Vec3 direction = moveDirection.length() < 0.00001f ? Vec3{} : moveDirection.normalized();
    const Vec3 position = startPos + direction * offset_at(world().time().time);
    transform().set_position(position);
    // A paused frame has no time to divide by: the platform is still.
    const float dt = world().time().delta_time;
    velocity_ = dt > 0 ? (position - lastPos) / dt : Vec3{};
    lastPos = position;
}

}  // namespace afus
