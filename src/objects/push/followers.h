// Objects that follow the player while it pushes: attached by the push
// probe's message Ouiziz for one frame at a time, or copying the player's X.
//
// Index: ZizNouvou, AzizObj, ZizzzObjjctttt (message-driven: attach on
// Ouiziz in the frame step, detach each frame after animation); ZizHaja,
// LockPositone, linkPosition (grab followers, each frame after animation).
#pragma once

#include "context/tast_aziz.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "player/player_movement.h"

namespace afus {

// ---------------------------------------------------------------- ZizNouvou
// Carries BoxZiz on the player between the frame's Ouiziz and the late step;
// otherwise BoxZiz rests, turned (90, 0, -180), at Z -0.676.
class ZizNouvou : public Component {
    AFUS_COMPONENT(ZizNouvou, Component)
    static void describe(Describe<ZizNouvou>& d);

    static constexpr float kCarriedZ = -0.976f;  // metres of world Z while carried
    static constexpr float kRestZ = -0.676f;

    ObjectRef player;
    ObjectRef BOX;              // whose X the player takes
    ObjectRef BoxZiz;           // what is carried
    float rotation = 0;         // degrees of yaw given to the player
    Ref<Animator> pllayer;      // the player animator

    void late_update() override;
    void Ouiziz();              // only in "dhagar"
};

// ---------------------------------------------------------------- AzizObj
// A crate that hangs on `pp` while the probe hits it; its own animator shows
// "2" while the push button holds it and "1" otherwise. Its angle from the
// player picks the facing on each Ouiziz.
class AzizObj : public Component {
    AFUS_COMPONENT(AzizObj, Component)
    static void describe(Describe<AzizObj>& d);

    static constexpr float kRestZ = -1.04f;  // metres of world Z

    ObjectRef player;           // the player's transform
    ObjectRef pp;               // what it attaches to
    Ref<TastAziz> tt;           // the push probe: tuchi
    float AAngle = 0;           // state: degrees between the player's back and this object's position vector
    Ref<PlayerMovement> ss;     // facing-right flag rr, written on Ouiziz
    Ref<Animator> box;          // this crate's animator: "1" free, "2" held

    void late_update() override;
    void Ouiziz();
};

// ---------------------------------------------------------------- ZizzzObjjctttt
class ZizzzObjjctttt : public Component {
    AFUS_COMPONENT(ZizzzObjjctttt, Component)
    static void describe(Describe<ZizzzObjjctttt>& d);

    static constexpr float kHold = 2.7f;     // metres of X between the player and this object
    static constexpr float kBoxZ = -0.9f;    // metres of world Z for BoxZiz

    ObjectRef playerACTOR;
    ObjectRef BoxZiz;
    Ref<Animator> pllayer;
    Ref<PlayerMovement> coti;

    void late_update() override;
    void Ouiziz();              // only in "dhagar"
};

// ---------------------------------------------------------------- ZizHaja
// Grabbed with the hand button (Afus in "Blend Tree"): "ziz" takes the player
// into "dhagar", and `ziz` follows the player's X at Distons until the player,
// still in "dhagar", gets farther than ifDestans from it.
class ZizHaja : public Component {
    AFUS_COMPONENT(ZizHaja, Component)
    static void describe(Describe<ZizHaja>& d);

    Ref<Animator> PL;           // the player animator
    ObjectRef player;
    ObjectRef ziz;              // what follows
    Vec3 ss;                    // state: where ziz was last put
    float Distons = 0;          // metres of X from the player to ziz
    bool ActivZiz = false;      // state: grabbed
    float DistancePlayer = 0;   // state: metres from PlarDs to ziz
    ObjectRef PlarDs;           // measured from
    float ifDestans = 0;        // metres: the release distance
    float rotation = 0;         // degrees of yaw given to the player

    void late_update() override;
    void Afus();
};

// ---------------------------------------------------------------- LockPositone
// `ziz` always at the player's X plus Distons.
class LockPositone : public Component {
    AFUS_COMPONENT(LockPositone, Component)
    static void describe(Describe<LockPositone>& d);

    ObjectRef player;
    ObjectRef ziz;
    Vec3 ss;                    // state: where ziz was last put
    float Distons = 0;          // metres of X

    void late_update() override;
};

// ---------------------------------------------------------------- linkPosition
// Rides on the player while it pushes with the stick deflected.
class linkPosition : public Component {
    AFUS_COMPONENT(linkPosition, Component)
    static void describe(Describe<linkPosition>& d);

    ObjectRef player;           // the player's transform
    Ref<Animator> pp;           // the player animator

    void late_update() override;
};

}  // namespace afus
