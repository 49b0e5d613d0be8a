// RewardAdController: a rewarded ad whose reward the asking button chooses,
// and its two button front ends, RewardAdUI and SomeOtherScript.
//
// Rewards, by the key held from the request until the reward arrives:
//   "life_bonus"       lives back to 3; a dead player's level restarts 2 s later
//   "ammo_pack"        20 more fireballs
//   "coin_multiplier"  the top banner held back for 3 minutes (the game keeps
//                      no coin total, so this is the bonus that stands for it)
// Every grant is stored and flushed at once: the game-over reload right after
// keeps it. A reward is paid once per ad watched to the end; an ad closed
// early or failing to show pays nothing, and its key is dropped.
//
// One request runs at a time; a failed load is asked again after 2, 4 and 8
// real seconds (AdRetry), then not until a button asks again.
//
// RewardAdController, in order:
//   settings     adUnitId (empty: the rewarded unit of content/ads/units.json),
//                playerAttack (not used), uuh (the player's GameOverr; empty:
//                the scene's first)
//   state        rewardedAd, rewardKey, isAdReady, coinManager (first Sihaaa),
//                NnAds (first BannerAdManager)
//   entry points ShowLifeBonusAd, ShowAmmoPackAd, ShowCoinMultiplierAd,
//                ShowAdWithReward, RestartAfterDelay; LoadRewardedAd,
//                HandleAdClosed, HandleUserEarnedReward, GrantRewardAndRestart
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ads/ad_support.h"
#include "ads/banner_ad_manager.h"
#include "platform/ads/ads.h"
#include "platform/core/component.h"
#include "player/attack/player_attack_3d.h"
#include "progress/sihaaa.h"

namespace afus {

class RewardAdController : public Component {
    AFUS_COMPONENT(RewardAdController, Component)
    static void describe(Describe<RewardAdController>& d);

    static constexpr std::string_view kLifeBonus = "life_bonus";
    static constexpr std::string_view kAmmoPack = "ammo_pack";
    static constexpr std::string_view kCoinMultiplier = "coin_multiplier";
    static constexpr float kLifeRestartDelay = 2.0f;  // real seconds
    static constexpr float kRestartDelay = 2.5f;      // real seconds

    // ---- settings
    std::string adUnitId;
    Ref<PlayerAttack3D> playerAttack;  // kept for the scenes that set it; the reward finds the shooter itself
    // The player's GameOverr (read by class name: see rewards.h).
    Ref<Component> uuh;

    // ---- state
    std::shared_ptr<RewardedAd> rewardedAd;  // the ad ready to show, or the one showing
    std::string rewardKey;
    bool isAdReady = false;
    Ref<Sihaaa> coinManager;
    Ref<BannerAdManager> NnAds;

    // ---- phases
    void start() override;
    void on_destroy() override;

    // ---- entry points (buttons)
    void ShowLifeBonusAd();
    void ShowAmmoPackAd();
    void ShowCoinMultiplierAd();
    void ShowAdWithReward(const std::string& rewardType);
    void RestartAfterDelay();

    // ---- internal steps (named for the scenes and tests)
    void LoadRewardedAd();
    void HandleAdClosed();
    void HandleUserEarnedReward(const AdReward& reward);
    void GrantRewardAndRestart();

    // ---- queries
    bool is_loading() const { return loading_ != nullptr; }
    int retries() const { return retry_.retries(); }

private:
    void on_loaded();
    void on_load_failed(const AdError& error);
    Sequence retry_after(float real_seconds);
    Sequence life_restart();
    Sequence restart_sequence();

    std::shared_ptr<RewardedAd> loading_;  // the request in flight
    // Shows are numbered: a reward pays only for the show it belongs to, once
    // (an address could be reused by a later ad).
    int shows_ = 0;
    int paid_show_ = 0;
    AdRetry retry_;
    SequenceHandle retry_sequence_;
};

// Buttons bound to a chosen controller.
class RewardAdUI : public Component {
    AFUS_COMPONENT(RewardAdUI, Component)
    static void describe(Describe<RewardAdUI>& d);

    Ref<RewardAdController> adController;

    void RequestExtraLife();
    void RequestAmmo();
    void RequestDoubleCoins();

private:
    void request(std::string_view key);
};

// Buttons bound to the scene's first controller.
class SomeOtherScript : public Component {
    AFUS_COMPONENT(SomeOtherScript, Component)
    static void describe(Describe<SomeOtherScript>& d);

    Ref<RewardAdController> adController;

    void start() override;

    void OnButton1Click();
    void OnButton2Click();
    void OnButton3Click();

private:
    RewardAdController* controller();
};

}  // namespace afus
