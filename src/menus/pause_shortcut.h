// PauseShortcut: the desktop's way to the pause panel. Escape or the
// gamepad's start button presses the on-screen pause button while the panel
// is hidden, and its resume button while the panel shows, so every path goes
// through the buttons' own bindings (GameActions). Our own addition for
// desktop builds; the touch screen uses the buttons themselves.
//
//   settings  key ("Escape"), gamepadButton (7, start), pauseButton,
//             resumeButton, panel, blockedBy
//   phases    start: resolves the key name (an unknown one is logged once
//             and only the gamepad button works); each frame: a press of
//             either, while nothing of blockedBy shows, presses the button
//             for the panel's state. Opening the panel selects the resume
//             button, so the arrows, Return and the gamepad work the panel.
//
// It runs each frame whatever the time scale: input and the interface keep
// working while the game is paused. A button that is hidden or not
// interactable is not pressed (a level-complete or game-over screen may hide
// the pause button).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/input/input_system.h"

namespace afus {

class PauseShortcut : public Component {
    AFUS_COMPONENT(PauseShortcut, Component)
    static void describe(Describe<PauseShortcut>& d);

    // ---- settings
    std::string key = "Escape";       // a key name as the input module spells it
    int gamepadButton = 7;            // by number (platform/input/README.md); 7 is start
    ObjectRef pauseButton;            // pressed while the panel is hidden
    ObjectRef resumeButton;           // pressed while the panel shows
    ObjectRef panel;                  // the pause panel
    std::vector<ObjectRef> blockedBy; // while any of these shows, the shortcut does nothing
                                      // (a settings screen over the panel, a game-over screen)

    // ---- phases
    void start() override;
    void update() override;

private:
    bool blocked() const;
    std::optional<Key> key_;
};

}  // namespace afus
