// CoinManager: one per level scene; holds the coins picked up since the last
// save volume and commits them when the player enters a SaveZone. A scene load
// before that discards the set with the manager, and the coins come back.
//
// CoinManager, in order:
//   class-wide   Instance (empty once its object is destroyed, so the next
//                scene's manager registers itself)
//   state        collectedCoinIDs
//   phases       awake (registers, or destroys its own object when another
//                manager is registered)
//   entry points CollectCoin, SaveCollectedCoins; query IsCoinAlreadyCollected
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace afus {

class CoinManager : public Component {
    AFUS_COMPONENT(CoinManager, Component)
    static void describe(Describe<CoinManager>& d);

    static Ref<CoinManager> Instance;

    // ---- state
    std::set<std::string, std::less<>> collectedCoinIDs;  // coin keys collected since the last save

    // ---- phases
    void awake() override;

    // ---- entry points
    void CollectCoin(std::string_view coinID);  // once per id
    // Writes 1 under every collected id, flushes once (even with nothing
    // collected), empties the set, then logs "تم حفظ الكوينات!".
    void SaveCollectedCoins();

    // ---- queries
    bool IsCoinAlreadyCollected(std::string_view coinID) const;  // stored, not merely collected
};

}  // namespace afus
