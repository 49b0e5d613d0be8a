// LevelExit: the way out of a level. Placed on a trigger volume at the exit
// (a gate the player walks through), it waits for a collider tagged
// `playerTag`; then it shows `message` (the "level complete" panel), hides
// `hideOnExit` (the on-screen controls), and `delay` seconds of scaled time
// later loads the next scene.
//
// The next scene is `nextScene` when set, else the one after this scene in
// the build list. When that scene is not in the build list (the level after
// this one is not built yet, or this is the last scene) it logs why and
// loads the first scene of the build list instead, so the game always goes
// on. Reaching the exit twice starts one load.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace afus {

class LevelExit : public Component {
    AFUS_COMPONENT(LevelExit, Component)
    static void describe(Describe<LevelExit>& d);

    // ---- settings
    std::string playerTag = "Player";   // who may leave the level
    ObjectRef message;                  // shown on arrival; empty: none
    std::vector<ObjectRef> hideOnExit;  // hidden on arrival (empty entries skipped)
    float delay = 2;                    // scaled seconds from arrival to the load
    std::string nextScene;              // build-list name; empty: the next entry of the build list

    // ---- state
    bool reached = false;  // set on arrival, never cleared (the load rebuilds the scene)

    // ---- events
    void on_trigger_enter(Collider& other) override;

    // ---- entry points (scene-bound)
    // What arriving does, for a button or a script that ends the level.
    void Finish();

    // ---- queries
    // The build-list name that arrival loads now, after falling back to the
    // first scene; `why` gets the reason for a fallback ("" otherwise).
    std::string scene_to_load(std::string& why);

private:
    Sequence leave();
};

}  // namespace afus
