// AdManager: the general ad component of a level. On start it creates the
// top banner and loads it, and loads one interstitial (shown at game over,
// ShowInterstitialAd) and one rewarded ad (ShowRewardedAd, whose reward
// shows `tt` and loads `loadLevel`). It never reloads a shown interstitial by
// itself: a second game over in the same scene finds none unless
// LoadInterstitialAd was called. Nothing here pauses the game.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/ads.h"
#include "platform/core/component.h"

namespace afus {

class AdManager : public Component {
    AFUS_COMPONENT(AdManager, Component)
    static void describe(Describe<AdManager>& d);

    // ---- settings
    // The unit of LoadAd (when no banner exists yet), LoadInterstitialAd and
    // LoadRewardedAd. Empty: the unit of content/ads/units.json for the kind
    // being loaded (one id cannot serve three formats on a real network).
    std::string adUnitId;
    ObjectRef tt;           // shown when a rewarded ad pays out
    std::string loadLevel;  // loaded when a rewarded ad pays out; empty: none

    // ---- state
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<InterstitialAd> interstitial;  // kept for scenes that name it; not used
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::shared_ptr<RewardedAd> rewardedAd;

    // ---- phases
    void start() override;
    void on_destroy() override;

    // ---- entry points
    void ShowInterstitialAd();  // game over
    void LoadInterstitialAd();
    void LoadRewardedAd();
    void ShowRewardedAd();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewarded();
    void LoadAd();
    void DestroyAd();

    // ---- queries
    bool interstitial_ready() const { return interstitialAd && interstitialAd->can_show(); }
    bool rewarded_ready() const { return rewardedAd && rewardedAd->can_show(); }

private:
    void load_interstitial(const std::string& unit);
    void load_rewarded(const std::string& unit);
    std::string unit_or(const std::string& settings_unit) const;

    // Requests in flight; they become interstitialAd / rewardedAd on success.
    std::shared_ptr<InterstitialAd> loading_interstitial_;
    std::shared_ptr<RewardedAd> loading_rewarded_;
};

}  // namespace afus
