// The attack flags: an animation clip or the scene drives `attack`, and each
// frame after animation the flag shows on animator cc as state "2" (on) or
// "1" (off). SwordDamage deals damage only while BoolAttackPP's flag is on.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- BoolAttackPP
// settings cc; state attack; phases late_update
class BoolAttackPP : public Component {
    AFUS_COMPONENT(BoolAttackPP, Component)
    static void describe(Describe<BoolAttackPP>& d);

    Ref<Animator> cc;     // shows the flag; empty: nothing is shown
    bool attack = false;  // read by SwordDamage

    void late_update() override;
};

// ---------------------------------------------------------------- BoolAttack
// The same on a thrown or spawned object that stays in the play plane and
// removes itself: settings cc; state attack; phases late_update; entry
// points mmm (an animation event: destroy the object 6 s later).
class BoolAttack : public Component {
    AFUS_COMPONENT(BoolAttack, Component)
    static void describe(Describe<BoolAttack>& d);

    static constexpr float kPlaneZ = -1.929991f;  // world Z it is held at
    static constexpr float kLifetime = 6.0f;       // seconds after mmm

    Ref<Animator> cc;
    bool attack = false;

    void late_update() override;
    void mmm();
};

}  // namespace afus
