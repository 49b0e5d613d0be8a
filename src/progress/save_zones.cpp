/*
 * Both handlers let only the player through and then hand the work over: one to the shared coin
 * manager, the other to each active barrel found in the world at that moment.
 */
#include "progress/save_zones.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"
#include "progress/barmillll.h"
#include "progress/coin_manager.h"

namespace afus {

AFUS_DEFINE_COMPONENT(SaveZone)
AFUS_DEFINE_COMPONENT(zoneee)

void SaveZone::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag(contract::tag::Player)) return;
    if (CoinManager* manager = CoinManager::Instance.get()) manager->SaveCollectedCoins();
}

void zoneee::on_trigger_enter(Collider& other) {
    if (!other.object().compare_tag(contract::tag::Player)) return;
    log_message("🚩 اللاعب دخل منطقة الحفظ");
    // Filled anew on each entry, so barrels activated since the last visit are included.
    std::vector<barmillll*> barrels;
    world().find_all_of_type(barrels);  // active objects only; unbroken ones ignore the call
    for (barmillll* barrel : barrels) barrel->SaveAndDestroy();
}

}  // namespace afus
