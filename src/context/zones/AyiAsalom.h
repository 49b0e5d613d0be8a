// AyiAsalom: a move started by the hand button.
//
// Answers the message `Afus` of the hand-button probe: from ground
// locomotion ("Blend Tree") it turns the player to the snap rotation,
// forces the state named by `NomAnimation` and moves the player to `pos`
// 0.01 s later.
#pragma once

#include <string>

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

class AyiAsalom : public Component {
    AFUS_COMPONENT(AyiAsalom, Component)
    static void describe(Describe<AyiAsalom>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> PL;
    Vec3 pos;                   // world metres, applied 0.01 s after the press
    float X = 0, Y = 0, Z = 0;  // snap rotation, degrees
    std::string NomAnimation;   // name of the state to force

    // ---- messages
    void Afus();
};

}  // namespace afus
