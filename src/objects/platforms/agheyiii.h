// agheyiii: a platform that gives way under the player. The first touch of
// a "Player" collider on its trigger volume sets it falling at 18 m/s and
// destroys it 2 s later; it does not come back (until the scene reloads).
//
// agheyiii, in order:
//   state        uu (falling)
//   phases       late_update (the fall), trigger enter
#pragma once

#include "platform/core/component.h"

namespace afus {

class agheyiii : public Component {
    AFUS_COMPONENT(agheyiii, Component)
    static void describe(Describe<agheyiii>& d);

    static constexpr float kFallSpeed = 18.0f;  // m/s, scaled time
    static constexpr float kLifetime = 2.0f;    // s after the first touch

    bool uu = false;

    void late_update() override;
    void on_trigger_enter(Collider& other) override;
};

}  // namespace afus
