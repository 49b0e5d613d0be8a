// The ads tests' world: the game's ad components on objects built in code,
// over the local ad network in a chosen mode, with a preferences store in
// memory and a UTC clock the test moves by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_support.h"
#include "platform/ads/ads.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus::test {

constexpr float kDt = 1.0f / 60.0f;
// 2024-01-01 00:00:00 UTC.
constexpr std::int64_t kNow = 638'396'640'000'000'000;

struct AdsWorld {
    explicit AdsWorld(const char* mode = "fill");
    ~AdsWorld();

    template <class T>
    T& add(const char* name = "Ads") {
        Object& o = world.create_object(name);
        return o.add_component<T>();
    }
    void frames(int n);
    void run_seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }
    // The clock moves with the frames when `clock_follows` is set.
    void advance_clock(double seconds) { now += static_cast<std::int64_t>(seconds * kTicksPerSecond); set_utc_ticks_override(now); }
    std::string close_ad() { return close_showing_ad(world); }
    bool ad_showing() { return AdsSystem::of(world).showing_ad() != nullptr; }

    std::int64_t now = kNow;
    bool clock_follows = true;
    LogCapture log;
    World world;
};

}  // namespace afus::test
