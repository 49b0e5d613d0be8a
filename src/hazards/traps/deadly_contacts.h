// Contact traps that kill the player themselves, through the player
// animator and the level's GameOverr:
//
//   fanmortttt    player enters, alive with health left: fan sound, "bommmmb"
//   bombbb        player enters, not dead: explosion sound and blast shown,
//                 "bommmmb", the bomb hidden
//   Thakkefatttt  player enters: health -100 (GameOverr then forces "MORT";
//                 none once the player is dead), the trap animator into "2",
//                 its strike sound
//
// Every reference may be empty; that step is then skipped. Without its
// GameOverr a trap cannot tell a dead player from a live one: it logs the
// scene error and springs all the same, since that is what it was placed for.
#pragma once

#include "hazards/death/game_overr.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "progress/sound_hubs.h"

namespace afus {

// ---- fanmortttt: a fan blade's volume
class fanmortttt : public Component {
    AFUS_COMPONENT(fanmortttt, Component)
    static void describe(Describe<fanmortttt>& d);

    Ref<Animator> PL;      // the player animator
    Ref<GameOverr> ll;
    Ref<SonCoinsSc> son;   // the player's sound board

    void on_trigger_enter(Collider& other) override;
};

// ---- bombbb: a bomb that goes off under the player
class bombbb : public Component {
    AFUS_COMPONENT(bombbb, Component)
    static void describe(Describe<bombbb>& d);

    Ref<Animator> PL;      // the player animator
    ObjectRef booom;       // the explosion, shown
    Ref<SonCoinsSc> son;
    ObjectRef Objbooom;    // the bomb, hidden
    Ref<GameOverr> rr;

    void on_trigger_enter(Collider& other) override;
};

// ---- Thakkefatttt: a trap that strikes the player for all its health
class Thakkefatttt : public Component {
    AFUS_COMPONENT(Thakkefatttt, Component)
    static void describe(Describe<Thakkefatttt>& d);

    // ---- settings
    Ref<GameOverr> ss;
    Ref<Animator> thakhefatt;  // the trap's animator
    AssetRef atack;            // clip
    float Volume = 1.0f;       // of atack, 0..1

    // ---- state
    Ref<AudioSource> audioSource;  // its own object's, found on start

    void start() override;
    void on_trigger_enter(Collider& other) override;

    static constexpr float kDamage = 100.0f;
};

}  // namespace afus
