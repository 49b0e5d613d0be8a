// What changes the player's health outside the death detectors: a hurt
// volume that takes 100 (blisiPlayer) and an energy pickup (plusEnirj).
// GameOverr turns health below 1 into "MORT" and cuts anything above 100.
#pragma once

#include "hazards/death/game_overr.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "progress/sound_hubs.h"

namespace afus {

// ---------------------------------------------------------------- blisiPlayer
// The player entering its volume loses 100 and shows the hurt state
// "BLISII" (from full health that is the end: "MORT" follows).
class blisiPlayer : public Component {
    AFUS_COMPONENT(blisiPlayer, Component)
    static void describe(Describe<blisiPlayer>& d);

    static constexpr float kDamage = 100.0f;

    Ref<GameOverr> bb;        // the player's health
    Ref<Animator> PLAYER;     // the player animator

    void on_trigger_enter(Collider& other) override;
};

// ---------------------------------------------------------------- plusEnirj
// An energy pickup: taken once per scene load by the player entering it;
// it hides itself, adds `Plus` to the health and rings the pickup sound.
class plusEnirj : public Component {
    AFUS_COMPONENT(plusEnirj, Component)
    static void describe(Describe<plusEnirj>& d);

    Ref<GameOverr> pluseEnj;  // the player's health
    float Plus = 0;           // health added
    Ref<SonCoinsSc> cc;       // the sound board whose Aache rings

    void on_trigger_enter(Collider& other) override;
};

}  // namespace afus
