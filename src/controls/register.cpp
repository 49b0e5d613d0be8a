#include "controls/register.h"

#include "controls/button_hold_detector.h"
#include "controls/gamepad_bridges.h"
#include "controls/key_press_ui.h"
#include "controls/touch_controls_fade.h"
#include "controls/touch_zone_left.h"

namespace afus {

void register_controls_components() {
    register_component<TouchZoneLeft>();
    register_component<PS3XPressUI>();
    register_component<PS3CirclePressUI>();
    register_component<PS3PointerUIPress>();
    register_component<R1PressUI>();
    register_component<R2TriggerButtonClick>();
    register_component<IgnoreJoystickNavigation>();
    register_component<ButtonHoldDetector>();
    register_component<KeyPressUI>();
    register_component<TouchControlsFade>();
}

}  // namespace afus
