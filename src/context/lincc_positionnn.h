// linccPositionnn: while enabled, each frame after animation it makes the
// player a child of pp, keeping its world pose. Entricccc switches it on
// while the player stands in its volume; switching it off leaves the player
// where it is, still attached.
//
// linccPositionnn, in order:
//   settings     player, pp
//   phases       late_update
#pragma once

#include "platform/core/component.h"

namespace afus {

class linccPositionnn : public Component {
    AFUS_COMPONENT(linccPositionnn, Component)
    static void describe(Describe<linccPositionnn>& d);

    // ---- settings
    ObjectRef player;  // the player object
    ObjectRef pp;      // the carrier it is attached to

    // ---- phases
    void late_update() override;
};

}  // namespace afus
