// GameOverr: the player's health and dead flag, one per level on the player.
//
// Other components hold a scene reference to it: they lower or raise `Vida`
// and test `matt` before acting on the player. Each frame after animation it
// turns the player animator being in a death state into the death display,
// and health below 1 into the death "MORT". The scene binds the end of the
// death to GameOver (the game-over screen and an interstitial).
//
// GameOverr, in order:
//   settings     BloodPlayer, GameOvers, music, player, controll, objtrue, Hide, AdsInstichan
//   state        Vida, matt
//   phases       start, late_update
//   entry points GameOver, bommmb
#pragma once

#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/ui/graphic.h"

namespace afus {

class GameOverr : public Component {
    AFUS_COMPONENT(GameOverr, Component)
    static void describe(Describe<GameOverr>& d);

    static constexpr float kFullHealth = 100.0f;

    // ---- settings
    Ref<Image> BloodPlayer;         // the health bar: fill amount = Vida / 100
    ObjectRef GameOvers;            // the game-over screen, shown by GameOver
    ObjectRef music;                // the level music object, hidden by GameOver
    Ref<Animator> player;           // the player animator
    Ref<Image> controll;            // the on-screen control image, switched off by the death display
    std::vector<ObjectRef> objtrue; // shown by the death display, in list order
    std::vector<ObjectRef> Hide;    // hidden by the death display, in list order
    // The advertising component whose ShowInterstitialAd GameOver calls. Any
    // component answering that name will do, so a level may point it at
    // whichever ad component it carries; an empty one shows no ad.
    Ref<Component> AdsInstichan;

    // ---- state
    float Vida = kFullHealth;  // health; capped at 100 after animation, no lower cap
    bool matt = false;         // dead: set once the player animator is in a death state, never cleared

    // ---- phases
    void start() override;
    void late_update() override;

    // ---- entry points (bound by the scene)
    // The game-over screen and the music off first, then the interstitial:
    // a missing or silent ad component can never keep the screen (and its
    // restart button) away.
    void GameOver();
    void bommmb() {}  // bound by animation events; does nothing

    // ---- queries
    // The health component of the player that `collider_object` belongs to:
    // on that object or an ancestor (a collider on a child of the player).
    static GameOverr* of_player(Object& collider_object);

private:
    void show_health() const;
    void apply_death_display() const;
};

}  // namespace afus
