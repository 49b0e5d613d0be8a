#include "controls/touch_zone_left.h"

namespace afus {

AFUS_DEFINE_COMPONENT(TouchZoneLeft)

void TouchZoneLeft::describe(Describe<TouchZoneLeft>& d) { AFUS_FIELD(d, joystick); }

// Direct calls, not deliveries: the joystick sits elsewhere on the screen and
// must hear the zone's finger whether or not that finger is over it.
void TouchZoneLeft::on_pointer_down(const PointerEventData& event) {
    if (TouchJoystick* j = joystick.get()) j->on_pointer_down(event);
}

void TouchZoneLeft::on_drag(const PointerEventData& event) {
    if (TouchJoystick* j = joystick.get()) j->on_drag(event);
}

void TouchZoneLeft::on_pointer_up(const PointerEventData& event) {
    if (TouchJoystick* j = joystick.get()) j->on_pointer_up(event);
}

}  // namespace afus
