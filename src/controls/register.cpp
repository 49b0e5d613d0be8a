/*
 * Registers the component types of the controls, with one call for each type.
 */
#include "controls/register.h"

#include "controls/button_hold_detector.h"
#include "controls/button_scaler.h"
#include "controls/expand_menu.h"
#include "controls/gamepad_bridges.h"
#include "controls/key_press_ui.h"
#include "controls/scrollbar_resetter.h"
#include "controls/timed_hide.h"
#include "controls/touch_controls_fade.h"
#include "controls/touch_zone_left.h"
#include "controls/ui_button_size.h"

namespace afus {

// The template argument is the class itself, so its header must be included above. A new controls
// component therefore needs both an include and a line here before a scene file can name it.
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
    // Button feedback and sizing.
    register_component<ButtonScaler>();
    register_component<ButtonScalerManager>();
    // These two belong together: the manager stores the chosen button size and the applier reads
    // it.
    register_component<UIButtonSizeManager>();
    register_component<UIButtonSizeApplier>();
    // The expandable menu and timed hiding.
    register_component<ExpandMenu>();
    register_component<TimedHide>();
    register_component<ScrollbarResetter>();
}

}  // namespace afus
