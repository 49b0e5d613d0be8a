// ScreenKey: an on-screen button standing in for one key of the keyboard,
// for the pieces of a level that read a key and nothing else (Level8's
// bellows read T, its wall basket W). Bound to a Button, its press puts the
// key down and its release lets it go, as a real key would; a key still
// down when the button goes away (the controls hidden by a death, the scene
// ending) is let go as well, so it never stays stuck. A press while the key
// is already down, or in the frame it went up, is ignored: on a button that
// the key itself presses (KeyPressUI) the key would otherwise press itself
// again and again.
#pragma once

#include "platform/core/component.h"
#include "platform/input/input_system.h"

namespace afus {

class ScreenKey : public Component {
    AFUS_COMPONENT(ScreenKey, Component)
    static void describe(Describe<ScreenKey>& d);

    // ---- settings
    Key key = Key::T;
    // ---- state
    bool held = false;  // this button holds the key down

    // ---- phases
    void on_disable() override;
    // ---- entry points (scene-bound: the button's press and release)
    void Press();
    void Release();
};

}  // namespace afus
