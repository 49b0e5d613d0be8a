// barmillll: a breakable barrel. The sword's hit (razzz) breaks it at once:
// its colliders go, its animator plays "1", a sound plays and 0.2 s later one
// random item drops out. The break becomes permanent only when the player
// enters a zoneee volume (SaveAndDestroy); a scene load before that brings
// the barrel back whole. Its key is "barrel_" + its object name.
//
// barmillll, in order:
//   settings     Player, dropTemplates, spawnPoint, audioSource, spawnSound
//   state        currentSpawned, saveKey, isBroken
//   phases       start (destroys a saved barrel)
//   entry points razzz (the sword), SaveAndDestroy (zoneee)
#pragma once

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

class barmillll : public Component {
    AFUS_COMPONENT(barmillll, Component)
    static void describe(Describe<barmillll>& d);

    // ---- settings
    Ref<Animator> Player;                // the barrel's own animator; forced into "1" on breaking
    std::vector<ObjectRef> dropTemplates;  // one is picked uniformly; empty: nothing drops
    ObjectRef spawnPoint;                // where the drop appears; empty: the barrel itself
    Ref<AudioSource> audioSource;        // with spawnSound, played once on breaking
    AssetRef spawnSound;

    // ---- state
    ObjectRef currentSpawned;  // the drop now in the scene; empty when none
    std::string saveKey;       // set on start
    bool isBroken = false;

    // ---- phases
    void start() override;

    // ---- entry points
    void razzz();           // a second hit does nothing
    void SaveAndDestroy();  // unbroken barrels ignore it

private:
    Sequence drop(float delay);
    Sequence watch_drop();
};

}  // namespace afus
