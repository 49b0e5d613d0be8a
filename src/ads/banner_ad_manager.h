// BannerAdManager: the top banner of a level, which a reward can hold back
// for 3 minutes. It loads one banner 1.5 s (scaled) after the ads network is
// ready. The end of a pause is stored under "BannerHideUntil" as UTC ticks
// (ad_support.h), so a pause holds across scene loads and restarts of the
// game; the banner that loads while one is pending stays hidden until it ends.
//
// A stored end that is not a tick count (the store can be edited by hand)
// counts as no pause: the key is deleted and the banner shows. An end more
// than 3 minutes ahead (the device clock was set back) holds the banner for
// 3 minutes, the longest pause we ever write, never for ever. A failed load
// is asked again after 2, 4 and 8 real seconds, then the level goes on
// without a banner.
#pragma once

#include <memory>
#include <string>

#include "ads/ad_support.h"
#include "platform/ads/ads.h"
#include "platform/core/component.h"

namespace afus {

class BannerAdManager : public Component {
    AFUS_COMPONENT(BannerAdManager, Component)
    static void describe(Describe<BannerAdManager>& d);

    static constexpr float kPauseSeconds = 180;

    // ---- settings
    // Empty: the banner unit of content/ads/units.json (taken on start).
    std::string bannerAdUnitId;

    // ---- state
    std::shared_ptr<BannerView> bannerView;

    // ---- phases
    void start() override;
    void on_destroy() override;

    // ---- entry points
    void HideBannerTemporarily();  // the "ammo_pack" reward
    void ShowBanner();             // delayed self-call
    void LoadBannerAd();           // delayed self-call after the network is ready
    void CheckIfShouldHide();      // when a banner has loaded

    // ---- queries
    bool banner_visible() const { return bannerView && bannerView->is_visible(); }

private:
    // The stored pause end, when one is stored and readable; a malformed one
    // is reported once and deleted.
    std::optional<std::int64_t> stored_pause_end();
    Sequence retry_after(float real_seconds);

    AdRetry retry_;
    SequenceHandle retry_sequence_;
};

}  // namespace afus
