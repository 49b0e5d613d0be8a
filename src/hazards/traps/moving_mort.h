// MovingMort: a crusher bobbing straight up and down about where it starts,
// moveDistance each way; it slams down faster than it climbs and thuds at
// the bottom. The harm is done by a death detector on it.
//
// MovingMort, in order:
//   settings  moveDistance (3 m), speedUp (2 m/s), speedDown (3 m/s),
//             hitBottomSound (clip), audioSource (its own, added on start
//             when the object has none)
//   state     startY, topY, bottomY (world y), goingDown (true)
//   phases    start, update
//   entry     SetSpeedUp(m/s), SetSpeedDown(m/s) (scene-bound)
//
// x and z are never touched.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace afus {

class MovingMort : public Component {
    AFUS_COMPONENT(MovingMort, Component)
    static void describe(Describe<MovingMort>& d);

    // ---- settings
    float moveDistance = 3.0f;  // metres above and below the start
    float speedUp = 2.0f;       // m/s
    float speedDown = 3.0f;     // m/s
    AssetRef hitBottomSound;
    Ref<AudioSource> audioSource;

    // ---- state
    float startY = 0.0f;
    float topY = 0.0f;
    float bottomY = 0.0f;
    bool goingDown = true;

    // ---- phases
    void start() override;
    void update() override;

    // ---- entry points (scene-bound)
    void SetSpeedUp(float newSpeedUp) { speedUp = newSpeedUp; }
    void SetSpeedDown(float newSpeedDown) { speedDown = newSpeedDown; }
};

}  // namespace afus
