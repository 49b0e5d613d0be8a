// The small detectors that force a death state (or the hurt that ends in
// one), and the empty marker distonsMort.
//
// MortSoti and ColiderMortGHli force "agheliAmathe" again every frame or
// step their condition holds; forcing the state already playing leaves it
// where it is.
#pragma once

#include "hazards/death/game_overr.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace afus {

// ---------------------------------------------------------------- MortSoti
// A ray along its object's forward axis, each frame after animation: an
// object tagged "SotiMORT" within reach kills, and hides the jump control.
class MortSoti : public Component {
    AFUS_COMPONENT(MortSoti, Component)
    static void describe(Describe<MortSoti>& d);

    Ref<Animator> player;  // the player animator
    float dastons = 0;     // metres of ray; none until the scene sets it
    ObjectRef nnJumb;      // hidden on a kill
    LayerMask layermask;   // what the ray sees

    void late_update() override;
};

// ---------------------------------------------------------------- Morrrrrttt
// A death bound by the scene (an animation event, a button).
class Morrrrrttt : public Component {
    AFUS_COMPONENT(Morrrrrttt, Component)
    static void describe(Describe<Morrrrrttt>& d);

    Ref<Animator> player;  // the player animator

    void mortt();  // "agheliAmathe"
};

// ---------------------------------------------------------------- ColiderMortGHli
// The player staying in its volume dies, and the jump control goes.
// Leaving the volume undoes nothing.
class ColiderMortGHli : public Component {
    AFUS_COMPONENT(ColiderMortGHli, Component)
    static void describe(Describe<ColiderMortGHli>& d);

    Ref<Animator> PL;  // the player animator
    ObjectRef jumbbb;  // hidden on a kill

    void on_trigger_stay(Collider& other) override;
};

// ---------------------------------------------------------------- coliderMorrrtt
// A hurt volume that takes all the health: the player staying in it while
// it has health left loses 100, shows the hurt state "BLISII" with a sound,
// and GameOverr turns the empty health into "MORT". With `vv` and `player`
// the same GameOverr it strikes once.
class coliderMorrrtt : public Component {
    AFUS_COMPONENT(coliderMorrrtt, Component)
    static void describe(Describe<coliderMorrrtt>& d);

    static constexpr float kDamage = 100.0f;

    // ---- settings
    Ref<GameOverr> player;  // whose health is lowered
    Ref<GameOverr> vv;      // whose health (and dead flag) gates the strike
    Ref<Animator> pp;       // the player animator
    AssetRef ghosn;         // the hurt sound

    // ---- state
    Ref<AudioSource> _audioSource;  // its own object's, looked up on start

    void start() override;
    void on_trigger_stay(Collider& other) override;
};

// ---------------------------------------------------------------- distonsMort
// Placed by scenes as a marker; no fields and no behaviour.
class distonsMort : public Component {
    AFUS_COMPONENT(distonsMort, Component)
};

}  // namespace afus
