// KeyPressUI: a desktop keyboard's stand-in for a finger on one on-screen
// button (Space on the jump button), so keyboard play goes through the same
// bindings as touch and gamepad play. Our own addition for desktop builds.
#pragma once

#include <optional>
#include <string>

#include "controls/gamepad_bridges.h"
#include "platform/input/input_system.h"

namespace afus {

class KeyPressUI : public Component {
    AFUS_COMPONENT(KeyPressUI, Component)
    static void describe(Describe<KeyPressUI>& d);

    // ---- settings
    std::string key = "Space";  // a key name as the input module spells it
    ObjectRef targetButton;     // the on-screen button object; empty: nothing is sent

    // ---- phases
    void start() override;
    void update() override;

private:
    std::optional<Key> key_;  // resolved on start; an unknown name is logged once and does nothing
    GamepadTap tap_;
};

}  // namespace afus
