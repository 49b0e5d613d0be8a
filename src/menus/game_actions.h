// GameActions: the pause menu's buttons. Each operation is a scene-bound
// entry point of one button (no argument) and sets the time scale as its row
// says, in this order:
//
//   ExitGame            quit; log "Game Closed"; time scale 1
//   RestartScene        reload the active scene; time scale 1
//   HideObject          hide objectToHide (if set); time scale 1
//   ShowObjectAndPause  show objectToShow (if set); time scale 0
//   BackToMainMenu      time scale 1; load "muno"
//   ResumeGame          time scale 1; hide objectToShow (if set)
//
// Pausing is the time scale at 0: physics, scaled waits and motion scaled by
// frame time stop, the interface keeps answering. Every way out of the pause
// sets it back to 1; a scene load does too (the scene manager starts every
// scene at 1), so the rows that load also cover a load that fails and leaves
// this scene running.
#pragma once

#include "platform/core/component.h"

namespace afus {

class GameActions : public Component {
    AFUS_COMPONENT(GameActions, Component)
    static void describe(Describe<GameActions>& d);

    // ---- settings (empty references are skipped)
    ObjectRef objectToHide;  // the panel HideObject hides
    ObjectRef objectToShow;  // the pause panel: ShowObjectAndPause shows it, ResumeGame hides it

    // ---- entry points (scene-bound)
    void ExitGame();
    void RestartScene();
    void HideObject();
    void ShowObjectAndPause();
    void BackToMainMenu();
    void ResumeGame();
};

// The main menu's scene, which BackToMainMenu loads.
inline constexpr const char* kMainMenuScene = "muno";

}  // namespace afus
