/*
 * Runs one endless sequence, begun in start, that requests a banner, waits and destroys it before
 * the next request. The sequence and on_destroy share bannerView, which holds one view at most.
 */
#include "ads/banner_ad_managero.h"

#include "ads/ad_support.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(BannerAdManagero)

void BannerAdManagero::describe(Describe<BannerAdManagero>& d) {
    AFUS_FIELD(d, adUnitId);
    AFUS_FIELD(d, banners_requested);
}

void BannerAdManagero::start() {
    if (adUnitId.empty()) adUnitId = ad_units().banner;
    AdsSystem::of(world()).initialize({}, this);
    start_sequence(ShowBannerRepeatedly());
}

void BannerAdManagero::on_destroy() {
    if (bannerView) bannerView->destroy();
    bannerView.reset();
}

Sequence BannerAdManagero::ShowBannerRepeatedly() {
    for (;;) {
        RequestAndShowBanner();
        co_await wait_seconds(kRenewSeconds);
        if (bannerView) bannerView->destroy();
        bannerView.reset();
    }
}

void BannerAdManagero::RequestAndShowBanner() {
    bannerView = AdsSystem::of(world()).create_banner(adUnitId, AdSize::banner(), AdPosition::Top);
    // Counts requests, not successful loads: after 150 scaled seconds it is 3, from the requests
    // at 0, 60 and 120.
    ++banners_requested;
    bannerView->load();
}

}  // namespace afus
