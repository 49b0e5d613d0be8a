// Zones that catch a jumping player: each waits for the player's body in its
// volume while the player animator plays one of its arming states (mostly
// the running jump "sotiRun" and the standing one "Edelsoti"), then puts the
// player into a fixed pose and forces the state that plays the catch.
//
// Stays-zones act on every physics step the player is inside. Their forced
// state is not one of their arming states, so they act once per jump: after
// the move has taken over, the zone leaves the player alone.
//
// Index: SOTIIISPIII, SotiColider, SotiAKANNN, sotiSpisyal, SOTIIIIIIHHH,
//        sotiPotoo, T3ANGGGECHEpIKI.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/ui/button.h"

namespace afus {

class PlayerMovement;
class NnSotii;

// ---------------------------------------------------------------- SOTIIISPIII: catch into "A3YOYA9sOTI"
// Also arms from the chained jump and from the held-X hang.
class SOTIIISPIII : public Component {
    AFUS_COMPONENT(SOTIIISPIII, Component)
    static void describe(Describe<SOTIIISPIII>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> PL;
    Vec3 pos;                 // world metres, applied 0.01 s after the catch
    float X = 0, Y = 0, Z = 0;  // snap rotation, degrees

    // ---- events (physics step)
    void on_trigger_stay(Collider& other) override;
};

// ---------------------------------------------------------------- SotiColider: catch into "AyiSor"
// The widest arming set: also from the machine launch and the wall moves.
class SotiColider : public Component {
    AFUS_COMPONENT(SotiColider, Component)
    static void describe(Describe<SotiColider>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> PL;
    Vec3 pos;                 // world metres, applied 0.01 s after the catch
    float X = 0, Y = 0, Z = 0;  // snap rotation, degrees

    // ---- events (physics step)
    void on_trigger_stay(Collider& other) override;
};

// ---------------------------------------------------------------- SotiAKANNN: ledge catch facing right
// Catches only a player facing right, and not while a box sits on the ledge
// (its box detector `yy`). The hang point is taken from the zone and from a
// height marker, so the same zone fits any ledge height.
class SotiAKANNN : public Component {
    AFUS_COMPONENT(SotiAKANNN, Component)
    static void describe(Describe<SotiAKANNN>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> PL;
    ObjectRef Rochi;          // height marker: the hang is 0.1 m above it
    Ref<PlayerMovement> jj;   // source of the facing-right flag `rr`
    Ref<NnSotii> yy;          // box detector on the ledge

    // ---- events (physics step)
    void on_trigger_stay(Collider& other) override;
};

// ---------------------------------------------------------------- sotiSpisyal: catch onto a moving box
// The height follows `box`, less the 67.3 m/s it falls in one physics step,
// so the player lands where the box will be after the step.
class sotiSpisyal : public Component {
    AFUS_COMPONENT(sotiSpisyal, Component)
    static void describe(Describe<sotiSpisyal>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> PL;
    ObjectRef box;            // reference point for the snap height
    Vec3 pos;                 // world metres: X and Z of the snap
    float X = 0, Y = 0, Z = 0;  // snap rotation, degrees

    // ---- events (physics step)
    void on_trigger_stay(Collider& other) override;
};

// ---------------------------------------------------------------- SOTIIIIIIHHH: catch beside a box
// Snaps 4.5 m behind and 2.5 m below the reference point `box`.
class SOTIIIIIIHHH : public Component {
    AFUS_COMPONENT(SOTIIIIIIHHH, Component)
    static void describe(Describe<SOTIIIIIIHHH>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> PL;
    ObjectRef box;            // reference point for the snap position
    float X = 0, Y = 0, Z = 0;  // snap rotation, degrees

    // ---- events (physics step)
    void on_trigger_stay(Collider& other) override;
};

// ---------------------------------------------------------------- sotiPotoo: catch into "SobAsalom"
// Snaps onto the world depth plane z = 0; leaving the volume drops the
// player into the fall "sotiIri", whatever it is doing.
class sotiPotoo : public Component {
    AFUS_COMPONENT(sotiPotoo, Component)
    static void describe(Describe<sotiPotoo>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> PL;
    Vec3 pos;                 // world metres: X and Y of the snap (Z is 0)
    float X = 0, Y = 0, Z = 0;  // snap rotation, degrees

    // ---- events (physics step)
    void on_trigger_stay(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

// ---------------------------------------------------------------- T3ANGGGECHEpIKI: hang released by the button
// Entering in a jump hangs the player at `pos` ("a3yoya9HAJA"); the
// on-screen button lets go ("sotiIri") wherever the player is by then. No
// gamepad alternative: the scene binds the button only.
class T3ANGGGECHEpIKI : public Component {
    AFUS_COMPONENT(T3ANGGGECHEpIKI, Component)
    static void describe(Describe<T3ANGGGECHEpIKI>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> PL;
    Vec3 pos;                 // world metres
    Ref<Button> Button1;      // its click is bound to Button1Clicked on start

    // ---- phases and events
    void start() override;
    void on_trigger_enter(Collider& other) override;

    // ---- entry points
    void Button1Clicked();
};

}  // namespace afus
