#include "progress/coins.h"

#include "platform/core/object.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(coins)

void coins::describe(Describe<coins>& d) {
    AFUS_FIELD(d, coinss);
    AFUS_FIELD(d, cc);
}

void coins::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag(contract::tag::Player)) return;
    object().set_active(false);
    // The hub may sit on this coin, now hidden: it still plays (see SonCoinsSc).
    if (SonCoinsSc* hub = cc.get()) hub->sonCoins();
}

}  // namespace afus
