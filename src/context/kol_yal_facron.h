// KolYalFacron: answers Achee by restarting a countdown of its own. Nothing
// reads the countdown; play depends on the animator's "Achhe" that
// RayCastAche sets. It is kept so scenes that place it load and answer.
//
// KolYalFacron, in order:
//   phases       update
//   messages     Achee
#pragma once

#include "platform/core/component.h"

namespace afus {

class KolYalFacron : public Component {
    AFUS_COMPONENT(KolYalFacron, Component)
    static void describe(Describe<KolYalFacron>& d);

    // ---- phases
    void update() override;

    // ---- messages
    void Achee();

    // Seconds of scaled time left since the last Achee (0 when idle).
    float remaining() const { return remaining_; }

private:
    static constexpr float kCountdown = 1.0f;
    float remaining_ = 0;
};

}  // namespace afus
