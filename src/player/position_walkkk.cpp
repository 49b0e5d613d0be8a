#include "player/position_walkkk.h"

#include "platform/core/object.h"

namespace afus {

AFUS_DEFINE_COMPONENT(PositionWalkkk)

void PositionWalkkk::describe(Describe<PositionWalkkk>& d) {
    AFUS_FIELD(d, ziz);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, speed);
    AFUS_FIELD(d, playerAdo);
}

void PositionWalkkk::late_update() {
    Object* carrier = ziz.get();
    Object* p = player.get();
    if (!carrier || !p) return;

    carrier->transform().translate({speed, 0, 0});
    if (playerAdo) {
        p->set_parent(carrier, true);
        speed = 0.06f;
    } else {
        // Only let go of a ride we gave: a player that another carrier holds
        // (a moving platform) must stay with it.
        if (p->parent() == carrier) p->set_parent(nullptr, true);
        speed = 0;
    }

    const float cx = carrier->transform().position().x;
    const float px = p->transform().position().x;
    if (cx > 197.0f && playerAdo) playerAdo = false;
    if (cx > 178.5047f && cx < 196.9f && px > 178.3534f && px < 180.4469f) playerAdo = true;
}

}  // namespace afus
