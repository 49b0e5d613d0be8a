// CharicterControler: sizes the player's capsule for the animator state, and
// switches it off in the states whose moves pass through the level.
//
// Each late frame: a small capsule (height 0.02 m, radius 0.3 m, centre y
// 0.5 m) in the small-capsule states, the standing one (1.39 m, 0.14 m,
// 0.74 m) otherwise; the capsule of `playr` off in the capsule-off states and
// on in every other. The centre's x and z are left as the scene set them.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/physics/character_capsule.h"

namespace afus {

class CharicterControler : public Component {
    AFUS_COMPONENT(CharicterControler, Component)
    static void describe(Describe<CharicterControler>& d);

    // ---- settings
    ObjectRef playr;                    // the player object whose capsule is switched on and off
    Ref<CharacterCapsule> controller;   // own capsule, looked up on start when empty: the one resized
    Ref<Animator> PP;                   // the player animator

    // ---- phases
    void start() override;
    void late_update() override;

    // ---- entry points
    // Switches the capsule of `playr` off at once; the next late frame
    // switches it back on unless the state is a capsule-off state.
    void MorteControler();

private:
    CharacterCapsule* player_capsule() const;
};

}  // namespace afus
