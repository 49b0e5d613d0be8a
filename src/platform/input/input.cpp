/*
 * Passes one type, TouchJoystick, to the component registry as template argument.
 */
#include "platform/input/input.h"

namespace afus {

void register_input_components() { register_component<TouchJoystick>(); }

}  // namespace afus
