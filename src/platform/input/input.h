// Input in one include: devices, device axes and buttons, the virtual input
// layer and the on-screen joystick. See input_system.h for coordinates and
// axis rules, README.md for the gamepad's button numbers.
//
// Include policy: game code includes input.h or the component's own header
// (input_system.h, touch_joystick.h).
#pragma once

#include "platform/input/input_system.h"
#include "platform/input/touch_joystick.h"

namespace afus {

// Makes the input components known to scene files by name.
void register_input_components();

}  // namespace afus
