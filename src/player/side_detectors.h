// Two level-object components that tell on which side of them the player is.
#pragma once

#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- PlayerRelativeSide
// Against the object's right axis as it was on start, flattened: later turns
// of the object do not change the answer. Quiet.
class PlayerRelativeSide : public Component {
    AFUS_COMPONENT(PlayerRelativeSide, Component)
    static void describe(Describe<PlayerRelativeSide>& d);

    ObjectRef player;      // the player's transform
    bool isRight = false;  // outputs, each frame
    bool isLeft = false;
    Vec3 initialRight;     // the object's axes on start
    Vec3 initialForward;

    void start() override;
    void update() override;
};

// ---------------------------------------------------------------- CheckPlayerSide
// Against the object's current right axis, with a dead band of ±0.1 of the
// dot product straight in front or behind. Logs its verdict every frame.
class CheckPlayerSide : public Component {
    AFUS_COMPONENT(CheckPlayerSide, Component)
    static void describe(Describe<CheckPlayerSide>& d);

    ObjectRef player;              // the player's transform
    bool isPlayerOnRight = false;  // outputs, each frame
    bool isPlayerOnLeft = false;

    void update() override;
};

}  // namespace afus
