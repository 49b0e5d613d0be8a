// AdsSampleConsole: the ads sample's buttons call it; it drives one banner,
// one interstitial and one rewarded ad through the ads interface and writes
// every callback to the log and to a Text, newest last.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/ads/ads.h"
#include "platform/core/component.h"

namespace afus {

class Text;

class AdsSampleConsole : public Component {
    AFUS_COMPONENT(AdsSampleConsole, Component)
    static void describe(Describe<AdsSampleConsole>& d);

    // ---- settings
    Ref<Text> console;  // shows the last `lines` callbacks
    int lines = 8;
    bool banner_on_start = false;  // loads the banner on start, as a level's ad component does

    // ---- state
    int rewards_earned = 0;

    // ---- phases
    void start() override;
    void on_destroy() override;

    // ---- entry points (bound to buttons)
    void load_banner();
    void show_banner();
    void hide_banner();
    void destroy_banner();
    void load_interstitial();
    void show_interstitial();
    void load_rewarded();
    void show_rewarded();

private:
    void note(const std::string& line);
    std::deque<std::string> recent_;
    std::shared_ptr<BannerView> banner_;
    std::shared_ptr<InterstitialAd> interstitial_;
    std::shared_ptr<RewardedAd> rewarded_;
};

}  // namespace afus
