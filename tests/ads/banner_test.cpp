// Banners: the stored pause of BannerAdManager (held across loads, ended by
// the scaled clock, never held by a bad or far-off stored value) and the
// renewed banner of BannerAdManagero.
#include <gtest/gtest.h>

#include "ads/banner_ad_manager.h"
#include "ads/banner_ad_managero.h"
#include "ads_fixture.h"
#include "platform/prefs/prefs.h"
#include "progress/keys/progress_keys.h"

namespace afus {
namespace {

using test::AdsWorld;
using test::kNow;

constexpr std::string_view kKey = progress_keys::banner_hide_until;

// Counted from kNow, where the world's clock starts, not from the moment the banner loads. A
// negative argument gives a time already past.
std::string ticks_after(double seconds) {
    return std::to_string(kNow + static_cast<std::int64_t>(seconds * kTicksPerSecond));
}

// Start, the network's 0.1 s, the 1.5 s wait and the 0.5 s load.
void until_loaded(AdsWorld& w) { w.run_seconds(2.2f); }

// At 1.5 s the network has been ready for only about 1.4 s, so no view exists yet. The waits add
// up to 0.1 + 1.5 + 0.5 = 2.1 s, which the further 2.2 s amply covers.
TEST(BannerAdManager, WithoutAPauseTheBannerShowsOnceLoaded) {
    AdsWorld w;
    auto& m = w.add<BannerAdManager>();
    w.run_seconds(1.5f);
    EXPECT_EQ(m.bannerView, nullptr) << "the load waits 1.5 s after the network is ready";
    until_loaded(w);
    EXPECT_TRUE(m.banner_visible());
    EXPECT_EQ(m.bannerView->unit_id(), "afus-local-test/banner/0001");
    EXPECT_TRUE(w.log.contains("✅ Banner Ad Loaded."));
    EXPECT_TRUE(w.log.contains("📢 Banner shown."));
    EXPECT_FALSE(prefs().has_key(kKey));
}

// Each case puts a value in the store before the manager starts, as an earlier session would have
// left it. A future time holds the banner for at most 180 s, a past one does not hold it, and a
// malformed one is reported and then ignored. All cases end with the banner visible and the key
// gone.
TEST(BannerAdManager, AStoredPauseHoldsTheNewBannerForWhatRemainsOfIt) {
    struct Case {
        const char* what;
        std::string stored;  // with as_int: an int under the key instead
        bool as_int;
        const char* line;    // logged once the banner has loaded
        float held_for;      // about this many seconds hidden after loading (0.5 s either way)
        bool warned;         // a malformed value is reported
    };
    const Case cases[] = {
        // Started two minutes before this start: about one minute left.
        {"one minute left", ticks_after(60 + 2.2), false, "⏳ Banner hidden, will show in ", 60, false},
        {"already over", ticks_after(-5), false, "📢 Banner shown.", 0, false},
        // The clock was set back a day: three minutes at most.
        {"a day ahead", ticks_after(86400), false, "⏳ Banner hidden, will show in 180.0 seconds.", 180, false},
        {"not a number", "soon", false, "📢 Banner shown.", 0, true},
        {"empty", "", false, "📢 Banner shown.", 0, true},
        {"past year 9999", "99999999999999999999", false, "📢 Banner shown.", 0, true},
        {"negative", "-100", false, "📢 Banner shown.", 0, true},
        {"an int", "", true, "📢 Banner shown.", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so the log holds only that case's lines.
        AdsWorld w;
        // Stored before the manager is added, because its start has to find the value. The int
        // case puts another type under the same key.
        if (c.as_int) prefs().set_int(kKey, 7);
        else prefs().set_string(kKey, c.stored);
        auto& m = w.add<BannerAdManager>();
        until_loaded(w);
        ASSERT_NE(m.bannerView, nullptr);
        ASSERT_TRUE(m.bannerView->is_loaded());
        EXPECT_TRUE(w.log.contains_fragment(c.line));
        // Compared both ways: a well-formed value must not cause the warning either.
        EXPECT_EQ(w.log.contains_fragment("is not a tick count"), c.warned);
        if (c.held_for > 0) {
            EXPECT_FALSE(m.banner_visible());
            EXPECT_TRUE(prefs().has_key(kKey));
            // The two runs bracket the expected end: with 60 s left, the banner is still hidden at
            // 59.5 s and visible by 60.5 s.
            w.run_seconds(c.held_for - 0.5f);
            EXPECT_FALSE(m.banner_visible());
            w.run_seconds(1.0f);
        }
        EXPECT_TRUE(m.banner_visible());
        EXPECT_FALSE(prefs().has_key(kKey)) << "the key goes once the banner shows";
    }
}

TEST(BannerAdManager, HidingForThreeMinutesIsStoredAtOnceAndEndsOnScaledTime) {
    AdsWorld w;
    auto& m = w.add<BannerAdManager>();
    until_loaded(w);
    ASSERT_TRUE(m.banner_visible());
    // The test clock moves only with frames, so this is the very time the manager reads in the
    // call below.
    const std::int64_t asked_at = w.now;
    m.HideBannerTemporarily();
    EXPECT_FALSE(m.banner_visible());
    EXPECT_TRUE(w.log.contains("🔕 Banner hidden for 3 minutes (saved across scenes)."));
    EXPECT_EQ(prefs().get_string(kKey), std::to_string(asked_at + 180 * kTicksPerSecond));
    EXPECT_FALSE(prefs().dirty()) << "flushed at once";

    w.run_seconds(100);
    // 80 s of the first pause are left here. The banner is still hidden 179.5 s later, which shows
    // that the first end no longer counts.
    m.HideBannerTemporarily();  // a repeat starts the 180 s again
    w.run_seconds(179.5f);
    EXPECT_FALSE(m.banner_visible());

    // A paused game holds the banner back even past the stored end.
    w.world.time().time_scale = 0;
    // About 0.5 s of the pause is left. The fixture moves the UTC clock by these 10 s whatever the
    // time scale, so the stored end passes while the scaled wait stands still.
    w.run_seconds(10);
    EXPECT_FALSE(m.banner_visible());
    w.world.time().time_scale = 1;
    w.run_seconds(1);
    EXPECT_TRUE(m.banner_visible());
    EXPECT_FALSE(prefs().has_key(kKey));
    // Losing this deletion does no harm: the stored time is already past, and a past time does not
    // hold the banner at the next start.
    EXPECT_TRUE(prefs().dirty()) << "the deletion waits for the next flush";
}

TEST(BannerAdManager, APauseAskedBeforeAnyBannerHoldsTheOneThatLoadsLater) {
    AdsWorld w;
    auto& m = w.add<BannerAdManager>();
    // One frame lets the manager start; its banner is still about two seconds away.
    w.frames(1);
    m.HideBannerTemporarily();
    until_loaded(w);
    ASSERT_TRUE(m.bannerView && m.bannerView->is_loaded());
    EXPECT_FALSE(m.banner_visible());
    // Loading uses up about 2.1 of the 180 s. The decimal is left out of the fragment so that a
    // shift of a frame or two doesn't matter.
    EXPECT_TRUE(w.log.contains_fragment("⏳ Banner hidden, will show in 177."));
    w.run_seconds(178);
    EXPECT_TRUE(m.banner_visible());
}

TEST(BannerAdManager, AFailedLoadIsAnErrorLineAndIsRetriedThreeTimes) {
    AdsWorld w("no-fill");
    auto& m = w.add<BannerAdManager>();
    w.run_seconds(40);
    // One first attempt plus the retries. Their waits of 2, 4 and 8 s fit well inside the 40 s, so
    // an attempt too many would show in the count.
    EXPECT_EQ(w.log.count("❌ Failed to load banner: No fill: the local ad network has no ad for this request."),
              1u + AdRetry::kMaxRetries);
    EXPECT_FALSE(m.banner_visible());
}

TEST(BannerAdManager, GoingAwayTakesTheBannerWithIt) {
    AdsWorld w;
    auto& m = w.add<BannerAdManager>();
    until_loaded(w);
    // This second owner keeps the view alive after its manager is gone, so its state can still be
    // read.
    std::shared_ptr<BannerView> banner = m.bannerView;
    w.world.destroy(m.object());
    w.frames(1);
    EXPECT_TRUE(banner->is_destroyed());
}

// ---------------------------------------------------------------- BannerAdManagero
TEST(BannerAdManagero, ABannerIsReplacedByAFreshOneEverySixtySeconds) {
    AdsWorld w;
    auto& m = w.add<BannerAdManagero>();
    w.run_seconds(1);
    ASSERT_TRUE(m.banner_visible());
    EXPECT_EQ(m.banners_requested, 1);
    std::shared_ptr<BannerView> first = m.bannerView;
    // This reaches 60.5 s, just past the renewal. The new banner has been requested but needs its
    // 0.5 s load, so its visibility is checked only at 61.1 s.
    w.run_seconds(59.5f);
    EXPECT_EQ(m.banners_requested, 2);
    EXPECT_TRUE(first->is_destroyed());
    EXPECT_NE(m.bannerView, first);
    w.run_seconds(0.6f);
    EXPECT_TRUE(m.banner_visible());
    w.run_seconds(60);
    EXPECT_EQ(m.banners_requested, 3);
}

TEST(BannerAdManagero, WithoutFillItAsksAgainOnlyWithTheNextCycle) {
    AdsWorld w("error");
    auto& m = w.add<BannerAdManagero>();
    // Requests fall at about 0, 60 and 120 s. A retry in between would push the count above 3.
    w.run_seconds(150);
    EXPECT_EQ(m.banners_requested, 3);
    EXPECT_FALSE(m.banner_visible());
}

}  // namespace
}  // namespace afus
