// SavePlayer: owns the player's saved position, one per level scene. A save
// point asks it to store where the player stands; on start it puts the player
// back there, so every death and restart resumes at the last save point.
//
// SavePlayer, in order:
//   settings     player
//   state        x, y, z (last saved or restored; 0 until then)
//   phases       start
//   entry points SavePosition (called by SavePoint)
//
// The position keys are one global position. Beside them we keep the scene
// that wrote it ("SavePlayerScene"): a position saved in Level1 is not applied
// to the first start of Level2. A position stored without that key (written
// before it existed) still applies everywhere, as it always did.
#pragma once

#include "platform/core/component.h"

namespace afus {

class SavePlayer : public Component {
    AFUS_COMPONENT(SavePlayer, Component)
    static void describe(Describe<SavePlayer>& d);

    // ---- settings
    ObjectRef player;  // moved on start, read by SavePosition; empty: a scene error, logged

    // ---- state
    float x = 0, y = 0, z = 0;

    // ---- phases
    void start() override;

    // ---- entry points
    // Writes the player's world position under the three position keys (and
    // the scene key) without flushing: the calling save point flushes once
    // after its own key, which makes all of them permanent together.
    void SavePosition();

    // ---- queries
    // The scene name written beside the position: the active build-list
    // scene, "" outside a scene manager.
    std::string scene_name() const;
};

}  // namespace afus
