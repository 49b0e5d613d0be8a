// Sihaaa: the lives counter, one per level scene. `forsa` is read by death
// and restart (game over at 0 or less) and written directly by rewards; any
// change is shown on the three life icons and stored ("MyInt", flushed) in
// the next frame.
//
// Sihaaa, in order:
//   settings     cr1, cr2, cr3 (life icons), panar, instichans (hidden when a life is spent)
//   state        forsa, lastForsa
//   phases       start, update
//   entry points nakseForsa (spend a life), forasThalatha (back to 3)
#pragma once

#include "platform/core/component.h"

namespace afus {

class Sihaaa : public Component {
    AFUS_COMPONENT(Sihaaa, Component)
    static void describe(Describe<Sihaaa>& d);

    // ---- settings
    ObjectRef cr1, cr2, cr3;
    ObjectRef panar, instichans;

    // ---- state
    int forsa = 0;      // lives left; read from the store on start (3 on a first run)
    int lastForsa = 0;  // the value last written to the store

    // ---- phases
    void start() override;
    void update() override;

    // ---- entry points
    void nakseForsa();
    void forasThalatha();

private:
    // cr1 from 1 life, cr2 from 2, cr3 at exactly 3.
    void refresh_icons();
};

}  // namespace afus
