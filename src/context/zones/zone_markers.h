// The supporting pieces of the zones: a box detector, the "sob" parameter
// zone and two marker components without behaviour that scenes place to
// label objects.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- NnSotii: is a box in the volume?
// Read directly by SotiAKANNN, which must not catch the player while a box
// sits where the player would hang.
class NnSotii : public Component {
    AFUS_COMPONENT(NnSotii, Component)
    static void describe(Describe<NnSotii>& d);

    // ---- state
    bool nnsoti = false;  // set when a collider tagged "Box" enters, cleared when one leaves

    // ---- events
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

// ---------------------------------------------------------------- boolll: "sob" follows the player's presence
class boolll : public Component {
    AFUS_COMPONENT(boolll, Component)
    static void describe(Describe<boolll>& d);

    // ---- settings
    Ref<Animator> tt;  // receives the bool parameter "sob"

    // ---- events
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

// ---------------------------------------------------------------- SobAsalom: marker, no behaviour
class SobAsalom : public Component {
    AFUS_COMPONENT(SobAsalom, Component)
};

// ---------------------------------------------------------------- sotiiiiiii: marker, no behaviour
class sotiiiiiii : public Component {
    AFUS_COMPONENT(sotiiiiiii, Component)
};

}  // namespace afus
