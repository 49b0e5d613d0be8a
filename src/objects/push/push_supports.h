// Small supports of the push-and-drag objects.
//
// Index: coliderziiizz (push-mode colliders), zizzKhafaaa (handle lock),
// limitPosition (X limits while pushing), AzizAfos (marker).
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- coliderziiizz
// Its object's character capsule and box collider exist for the player only
// while it pushes or pulls ("dhagar"). Each frame after animation.
class coliderziiizz : public Component {
    AFUS_COMPONENT(coliderziiizz, Component)
    static void describe(Describe<coliderziiizz>& d);

    Ref<Animator> player;  // the player animator

    void late_update() override;
};

// ---------------------------------------------------------------- zizzKhafaaa
// Holds Player at the handle's X every frame, unconditionally.
class zizzKhafaaa : public Component {
    AFUS_COMPONENT(zizzKhafaaa, Component)
    static void describe(Describe<zizzKhafaaa>& d);

    ObjectRef Player;
    ObjectRef poinDhagar;

    void update() override;
};

// ---------------------------------------------------------------- limitPosition
// While the player stays in its volume pushing or pulling, its X is kept
// within [limitGouch, limitDarwat] (the lower bound applied first).
class limitPosition : public Component {
    AFUS_COMPONENT(limitPosition, Component)
    static void describe(Describe<limitPosition>& d);

    ObjectRef player;
    Ref<Animator> PL;        // the player animator
    float limitGouch = 0;    // world X, left bound
    float limitDarwat = 0;   // world X, right bound

    void on_trigger_stay(Collider& other) override;
};

// ---------------------------------------------------------------- AzizAfos
// A marker without behaviour.
class AzizAfos : public Component {
    AFUS_COMPONENT(AzizAfos, Component)
};

}  // namespace afus
