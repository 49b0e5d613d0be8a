// The two sound hubs: one audio source on their own object and a few clips
// that coins, pickups, traps and animation events ask them to play once.
//
// Both take `audioSource` from their own object on start, or at the first
// call when that comes before their start (a hub on an object that was never
// active). A hub whose source cannot play because its object has just been
// hidden (a coin that carries its own hub hides before the sound) plays the
// clip at the source's position instead, so picking up a coin is never silent.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

// Plays `clip` once at `volume` through `source` (found on `hub`'s object when
// empty). Shared by both hubs.
void play_hub_sound(Component& hub, Ref<AudioSource>& source, const AssetRef& clip, float volume);

// ---- SonCoinsSc: coins, pickups, the bomb and the fan
class SonCoinsSc : public Component {
    AFUS_COMPONENT(SonCoinsSc, Component)
    static void describe(Describe<SonCoinsSc>& d);

    // ---- settings
    AssetRef coinsss, ache, booomm, fannnn;  // clips
    float footStepsVolumeWalk = 1.0f;        // volume of booomm and fannnn, 0..1
    float sonCwins = 1.0f;                   // volume of coinsss and ache, 0..1

    // ---- state
    Ref<AudioSource> audioSource;  // on this object

    // ---- phases
    void start() override;

    // ---- entry points
    void sonCoins();  // coinsss at sonCwins
    void Aache();     // ache at sonCwins
    void bomebb();    // booomm at footStepsVolumeWalk
    void faneee();    // fannnn at footStepsVolumeWalk
};

// ---- sonNowarrr: three clips for animation events, at full volume
class sonNowarrr : public Component {
    AFUS_COMPONENT(sonNowarrr, Component)
    static void describe(Describe<sonNowarrr>& d);

    // ---- settings
    AssetRef Attack, blise, mort;      // clips
    float footStepsVolumeWalk = 1.0f;  // kept for the scenes that set it; nothing reads it

    // ---- state
    Ref<AudioSource> audioSource;  // on this object

    // ---- phases
    void start() override;

    // ---- entry points (scene-bound)
    void sonCoins();  // Attack
    void Aache();     // blise
    void bomebb();    // mort
};

}  // namespace afus
