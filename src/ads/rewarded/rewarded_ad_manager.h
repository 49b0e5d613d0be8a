// RewardedAdManager: the one-reward rewarded ad of a game-over screen. A
// watched ad gives the lives back (3, stored at once) and restarts the level
// once the next ad has loaded, so that the restarted level has an ad to offer
// again; with no network the player stays on the game-over screen, where the
// restart button still works.
//
// One request runs at a time. A failed load is asked again after 2, 4 and 8
// real seconds (AdRetry), then not until ShowAd asks again: offline, pressing
// the button never piles up request chains. The reward is paid once per ad,
// only when the network reports it watched to the end.
//
// RewardedAdManager, in order:
//   settings     adUnitId (empty: the rewarded unit of content/ads/units.json)
//   state        rewardedAd, adReady, coinManager (first Sihaaa), sdkInitialized
//   phases       start, on_destroy
//   entry points ShowAd (buttons); LoadAd, RetryLoadAd, GrantRewardAndRestart
#pragma once

#include <memory>
#include <string>

#include "ads/ad_support.h"
#include "platform/ads/ads.h"
#include "platform/core/component.h"
#include "progress/sihaaa.h"

namespace afus {

class RewardedAdManager : public Component {
    AFUS_COMPONENT(RewardedAdManager, Component)
    static void describe(Describe<RewardedAdManager>& d);

    static constexpr float kInitRetrySeconds = 2.0f;
    static constexpr float kRestartDelay = 2.0f;  // real seconds after the reward

    // ---- settings
    std::string adUnitId;

    // ---- state
    std::shared_ptr<RewardedAd> rewardedAd;  // the ad ready to show, or the one showing
    bool adReady = false;
    Ref<Sihaaa> coinManager;
    bool sdkInitialized = false;

    // ---- phases
    void start() override;
    void on_destroy() override;

    // ---- entry points
    void ShowAd();
    void LoadAd();
    void RetryLoadAd();  // the next bounded retry, if any is left
    void GrantRewardAndRestart();

    // ---- queries
    bool is_loading() const { return loading_ != nullptr; }
    bool restart_pending() const { return restart_pending_; }
    int retries() const { return retry_.retries(); }

private:
    Sequence InitializeAdsWithRetry();
    Sequence retry_after(float real_seconds);
    Sequence restart_when_ready();
    void on_loaded();
    void on_load_failed(const AdError& error);
    void on_earned(int show);

    std::shared_ptr<RewardedAd> loading_;  // the request in flight
    // Shows are numbered: a reward pays only for the show it belongs to, once
    // (an address could be reused by a later ad).
    int shows_ = 0;
    int paid_show_ = 0;
    AdRetry retry_;
    SequenceHandle retry_sequence_;
    bool restart_pending_ = false;
    bool init_arrived_ = false;  // this attempt's initialisation callback came
};

}  // namespace afus
