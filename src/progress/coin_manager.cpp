/*
 * Gathers coin keys in memory and turns them into stored marks in one batch. CollectCoin touches
 * the set alone, so until SaveCollectedCoins runs, IsCoinAlreadyCollected does not see a new
 * pickup.
 */
#include "progress/coin_manager.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "progress/keys/progress_keys.h"

namespace afus {

AFUS_DEFINE_COMPONENT(CoinManager)

Ref<CoinManager> CoinManager::Instance;

void CoinManager::describe(Describe<CoinManager>& d) {
    d.method("SaveCollectedCoins", &CoinManager::SaveCollectedCoins);
}

void CoinManager::awake() { register_unique_instance(Instance, *this); }

void CoinManager::CollectCoin(std::string_view coinID) {
    if (!collectedCoinIDs.contains(coinID)) collectedCoinIDs.emplace(coinID);
}

void CoinManager::SaveCollectedCoins() {
    PrefsStore& store = prefs();
    for (const std::string& id : collectedCoinIDs) store.set_int(id, 1);
    progress_keys::flush_progress();  // one write for the whole batch
    // Emptied whatever the flush returned: the marks are already in the store, which keeps them
    // for its next flush.
    collectedCoinIDs.clear();
    log_message("تم حفظ الكوينات!");
}

bool CoinManager::IsCoinAlreadyCollected(std::string_view coinID) const { return prefs().get_int(coinID, 0) == 1; }

}  // namespace afus
