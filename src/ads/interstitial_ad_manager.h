// InterstitialAdManager: the level's interstitial for its ad zones. It keeps
// one interstitial loaded (the first load 2 s of scaled time after the ads
// network is ready), shows it when a zone (ChoWiNSTICHANSS) or a button asks,
// and loads the next one after each showing.
//
// The game is paused (time scale 0) while the ad covers the screen, unless
// `Nnpause` is set, and runs again at the scale it had as soon as the ad
// closes or fails to show: a paused game under a closed ad with no pause
// panel would look hung. A failed load is asked again after 2, 4 and 8 real
// seconds (AdRetry), then not until the next ShowAd. One load runs at a time,
// so a player walking in and out of a zone asks the network once.
#pragma once

#include <memory>
#include <string>

#include "ads/ad_support.h"
#include "platform/ads/ads.h"
#include "platform/core/component.h"

namespace afus {

class InterstitialAdManager : public Component {
    AFUS_COMPONENT(InterstitialAdManager, Component)
    static void describe(Describe<InterstitialAdManager>& d);

    // ---- settings
    // Empty: the interstitial unit of content/ads/units.json (taken on start).
    std::string adUnitId;
    bool Nnpause = false;  // set: showing an ad does not pause the game

    // ---- state
    std::shared_ptr<InterstitialAd> interstitialAd;  // the ad ready to show, or the one showing

    // ---- phases
    void start() override;
    void on_destroy() override;

    // ---- entry points
    void ShowAd();     // ChoWiNSTICHANSS, buttons
    void NnnnPause();  // sets Nnpause (scene-bound)
    void LoadAd();     // also the delayed self-call after the network is ready
    void PauseGame();  // when the ad opens
    void ResumeGame(); // when it closes or fails to show

    // ---- queries
    bool is_ready() const { return interstitialAd && interstitialAd->can_show(); }
    bool is_loading() const { return loading_ != nullptr; }
    bool paused_by_ad() const { return paused_; }
    int retries() const { return retry_.retries(); }

private:
    void on_loaded();
    void on_load_failed(const AdError& error);
    Sequence retry_after(float real_seconds);

    std::shared_ptr<InterstitialAd> loading_;  // the request in flight
    AdRetry retry_;
    SequenceHandle retry_sequence_;
    bool paused_ = false;
    float scale_before_pause_ = 1;
};

}  // namespace afus
