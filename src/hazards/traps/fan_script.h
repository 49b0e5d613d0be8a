// FanScript: a blade spinning at constant rates about its own axes.
//
// FanScript, in order:
//   settings  spinSpeed (z), spinSpeed1 (y), spinSpeed2 (x), degrees/s
//   phases    update
//
// Mind the order: spinSpeed2 turns it about x and spinSpeed about z.
#pragma once

#include "platform/core/component.h"

namespace afus {

class FanScript : public Component {
    AFUS_COMPONENT(FanScript, Component)
    static void describe(Describe<FanScript>& d);

    // ---- settings (degrees per second)
    float spinSpeed = 0.0f;   // about z
    float spinSpeed1 = 0.0f;  // about y
    float spinSpeed2 = 0.0f;  // about x

    // ---- phases
    void update() override;
};

}  // namespace afus
