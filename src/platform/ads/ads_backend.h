// The seam between the ads interface (ads.h) and a network: the local ad
// network on desktop and in tests, a mobile SDK's bridge on Android.
//
// The interface checks every request before the backend sees it (unknown
// unit, show before load, a spent ad) and answers those itself; a backend
// only serves valid requests. It reports through AdsEventSink, which any
// thread may call: the answers wait in a queue until the main thread's next
// AdsSystem::begin_frame, where the callbacks run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ads/ads.h"

namespace afus {

using AdId = std::uint32_t;

class AdsEventSink {
public:
    virtual ~AdsEventSink() = default;
    virtual void initialized(const AdsInitStatus& status) = 0;
    virtual void loaded(AdId ad, std::string response_info) = 0;
    virtual void load_failed(AdId ad, AdError error) = 0;
    virtual void opened(AdId ad) = 0;
    virtual void failed_to_show(AdId ad, AdError error) = 0;
    // Rewarded ads only, before closed.
    virtual void earned(AdId ad, AdReward reward) = 0;
    virtual void closed(AdId ad) = 0;
};

struct AdRequest {
    AdId ad = 0;
    AdKind kind = AdKind::Banner;
    std::string unit_id;
    AdSize size;                        // banners
    AdPosition position = AdPosition::Top;
};

class AdsBackend {
public:
    virtual ~AdsBackend() = default;
    // Once, on the first initialize(); answer with sink.initialized. The sink
    // outlives the backend.
    virtual void start(AdsEventSink& sink) = 0;
    virtual void load(const AdRequest& request) = 0;
    // A loaded full-screen ad: answer opened (or failed_to_show), later closed.
    virtual void show(AdId ad) = 0;
    // A loaded banner is drawn while visible.
    virtual void set_banner_visible(AdId ad, bool visible) = 0;
    // Forget the ad: no answer for it is wanted any more.
    virtual void destroy(AdId ad) = 0;
    // Main thread, each frame before the queued answers run; `real_dt` in
    // unscaled seconds (ads run while the game is paused).
    virtual void step(World& /*world*/, float /*real_dt*/) {}
};

}  // namespace afus
