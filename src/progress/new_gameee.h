// NewGAMEEE: the main menu's two buttons. A new game changes no stored key,
// so it resumes at the last save point with used save points, saved coins and
// barrels gone and the stored lives kept. It loads the level whose save point
// wrote the saved position (the saved position is only applied there), or
// `loadLevel` when no position is saved or its level is not in the build list.
//
// NewGAMEEE, in order:
//   settings     loadLevel
//   entry points NewGamee (2 scaled seconds, then the load), QuitGame (1 scaled
//                second, then quit). Both wait in scaled time: at time scale
//                0 they never complete, so the menu runs at time scale 1.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace afus {

class NewGAMEEE : public Component {
    AFUS_COMPONENT(NewGAMEEE, Component)
    static void describe(Describe<NewGAMEEE>& d);

    // ---- settings
    std::string loadLevel;  // build-list name (or path) of the scene a new game loads

    // ---- entry points (scene-bound)
    void NewGamee();
    void QuitGame();

    // ---- queries
    // The scene a new game loads now (see above).
    std::string scene_to_load();

private:
    Sequence load_after(float seconds);
    Sequence quit_after(float seconds);
};

}  // namespace afus
