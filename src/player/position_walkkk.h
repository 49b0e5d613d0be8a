// PositionWalkkk: the scripted carrier of one level. When the carrier and
// the player stand in their start windows it takes the player along +x at
// 0.06 m per frame until the carrier passes x = 197.
//
// The window bounds are part of that level's layout, not settings. The speed
// is per frame, not scaled by time.
#pragma once

#include "platform/core/component.h"

namespace afus {

class PositionWalkkk : public Component {
    AFUS_COMPONENT(PositionWalkkk, Component)
    static void describe(Describe<PositionWalkkk>& d);

    // ---- settings
    ObjectRef ziz;            // the carrier
    ObjectRef player;         // the player object

    // ---- state
    float speed = 0;          // metres per frame along world x
    bool playerAdo = false;   // the player rides the carrier

    void late_update() override;
};

}  // namespace afus
