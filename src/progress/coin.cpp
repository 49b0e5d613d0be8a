#include "progress/coin.h"

#include "platform/core/object.h"
#include "platform/physics/colliders.h"
#include "platform/prefs/prefs.h"
#include "player/contract/player_contract.h"
#include "progress/coin_manager.h"
#include "progress/keys/progress_keys.h"

namespace afus {

AFUS_DEFINE_COMPONENT(Coin)

void Coin::describe(Describe<Coin>& d) { AFUS_FIELD(d, coinID); }

void Coin::awake() { coinID = progress_keys::coin_key(transform().position()); }

// Managers register on creation, which runs for every object of a scene
// before any start, so a manager in this scene is already seen here.
void Coin::start() {
    if (CoinManager::Instance.get() && prefs().get_int(coinID, 0) == 1) object().set_active(false);
}

void Coin::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag(contract::tag::Player)) return;
    if (CoinManager* manager = CoinManager::Instance.get()) manager->CollectCoin(coinID);
    object().set_active(false);
}

}  // namespace afus
