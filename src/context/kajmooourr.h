// kajmooourr: carries the player while the linking probe keeps meeting it.
// On sotiLinc it takes the player as a child (keeping its world pose); each
// frame after animation it lets go again, so the player rides it only in
// frames whose late step attaches it after the release.
//
// kajmooourr, in order:
//   settings     player (empty: the first object tagged "Player")
//   phases       late_update
//   messages     sotiLinc
#pragma once

#include "platform/core/component.h"

namespace afus {

class kajmooourr : public Component {
    AFUS_COMPONENT(kajmooourr, Component)
    static void describe(Describe<kajmooourr>& d);

    // ---- settings
    ObjectRef player;

    // ---- phases
    void late_update() override;

    // ---- messages
    void sotiLinc();

private:
    Object* the_player() const;
};

}  // namespace afus
