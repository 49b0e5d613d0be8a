// BranchTrap: a branch that drops fast, waits at the bottom, rises slowly and
// waits at the top, for ever. targetObject (the deadly part) is shown from
// the moment the branch starts to fall until it starts to rise.
//
// BranchTrap, in order:
//   settings  moveDistance (2 m), downSpeed (5 m/s), upSpeed (1 m/s),
//             waitTimeAtBottom (1 s), waitTimeAtTop (1 s), targetObject,
//             downSound, upSound (clips), audioSource
//   state     startPos, downPos (world), goingDown (true), waitTimer (0 s)
//   phases    start, update
//
// Both ends count as reached within 0.01 m. A wait of 0 turns the branch
// round in the frame it arrives, so it moves off again in the next one.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

class BranchTrap : public Component {
    AFUS_COMPONENT(BranchTrap, Component)
    static void describe(Describe<BranchTrap>& d);

    // ---- settings
    float moveDistance = 2.0f;      // metres below the start
    float downSpeed = 5.0f;         // m/s
    float upSpeed = 1.0f;           // m/s
    float waitTimeAtBottom = 1.0f;  // seconds
    float waitTimeAtTop = 1.0f;     // seconds
    ObjectRef targetObject;
    AssetRef downSound;  // as the branch leaves the top
    AssetRef upSound;    // as it leaves the bottom
    Ref<AudioSource> audioSource;  // its own object's when empty

    // ---- state
    Vec3 startPos{};
    Vec3 downPos{};
    bool goingDown = true;
    float waitTimer = 0.0f;

    // ---- phases
    void start() override;
    void update() override;

private:
    // Moves towards `end`; true once the branch is there and has waited `wait`.
    bool travel(Vec3 end, float speed, float wait);
    void play(const AssetRef& clip);
};

}  // namespace afus
