// SavePoint: a trigger volume that, when the player walks in, stores the
// player's position through the level's SavePlayer and then disappears for
// good: its used mark "SavePoint_" + savePointID hides it on every later start.
//
// SavePoint, in order:
//   settings  pp (the level's SavePlayer)
//   state     savePointID (object name + "_" + position text, on creation)
//   phases    awake, start
//   events    trigger enter (colliders tagged "Player" only)
#pragma once

#include <string>

#include "platform/core/component.h"
#include "progress/save_player.h"

namespace afus {

class SavePoint : public Component {
    AFUS_COMPONENT(SavePoint, Component)
    static void describe(Describe<SavePoint>& d);

    // ---- settings
    // Empty is a scene error: logged on entry, and the save point stays armed
    // rather than being marked used with no position behind it.
    Ref<SavePlayer> pp;

    // ---- state
    std::string savePointID;

    // ---- phases
    void awake() override;
    void start() override;

    // ---- events
    void on_trigger_enter(Collider& other) override;
};

}  // namespace afus
