// BannerAdManagero: a top banner renewed every 60 s of scaled time: it
// requests a banner, waits, destroys it and requests the next, for the life
// of the component. A failed load simply waits for the next cycle, so it asks
// the network once a minute at most.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/ads.h"
#include "platform/core/component.h"

namespace afus {

class BannerAdManagero : public Component {
    AFUS_COMPONENT(BannerAdManagero, Component)
    static void describe(Describe<BannerAdManagero>& d);

    static constexpr float kRenewSeconds = 60;

    // ---- settings
    // Empty: the banner unit of content/ads/units.json (taken on start).
    std::string adUnitId;

    // ---- state
    std::shared_ptr<BannerView> bannerView;
    int banners_requested = 0;  // readable by tests and scenarios

    // ---- phases
    void start() override;
    void on_destroy() override;

    // ---- queries
    bool banner_visible() const { return bannerView && bannerView->is_visible(); }

private:
    Sequence ShowBannerRepeatedly();
    void RequestAndShowBanner();
};

}  // namespace afus
