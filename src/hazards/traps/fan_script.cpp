/*
 * Turns an object by rate times frame time, so the spin does not depend on the frame rate: 180
 * degrees/s over 0.02 s is 3.6 degrees.
 */
#include "hazards/traps/fan_script.h"

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(FanScript)

void FanScript::describe(Describe<FanScript>& d) {
    AFUS_FIELD(d, spinSpeed);
    AFUS_FIELD(d, spinSpeed1);
    AFUS_FIELD(d, spinSpeed2);
}

void FanScript::update() {
    const float dt = world().time().delta_time;
    transform().rotate_local(Vec3{spinSpeed2, spinSpeed1, spinSpeed} * dt);
}

}  // namespace afus
