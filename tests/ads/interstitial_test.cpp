// Interstitials: the zone manager's load, show, pause, close and reload
// cycle and what every failure of the network leaves behind (a running game,
// a bounded number of requests); the ad zone; the general ad component's
// start-up requests and its one interstitial per scene.
#include <gtest/gtest.h>

#include "ads/ad_manager.h"
#include "ads/cho_wi_nsti_chanss.h"
#include "ads/interstitial_ad_manager.h"
#include "ads_fixture.h"
#include "platform/physics/colliders.h"

namespace afus {
namespace {

using test::AdsWorld;

// The tests find the manager's messages by these exact texts. If one is reworded in the manager
// alone, the EXPECT_TRUE checks fail, but an EXPECT_FALSE check would go on passing without
// testing anything.
constexpr const char* kLoading = "📥 جاري تحميل الإعلان...";
constexpr const char* kLoaded = "✅ تم تحميل الإعلان بنجاح";
constexpr const char* kClosed = "ℹ️ تم إغلاق الإعلان - جاري إعادة التحميل";
constexpr const char* kNotReady = "⚠️ الإعلان غير جاهز، جاري تحميله...";
constexpr const char* kPaused = "⏸️ اللعبة توقفت بعد انتهاء الإعلان";

// ---------------------------------------------------------------- InterstitialAdManager
TEST(InterstitialAdManager, LoadsTwoSecondsAfterTheNetworkShowsPausedAndResumesAndReloadsOnClose) {
    AdsWorld w;
    auto& m = w.add<InterstitialAdManager>();
    // The network needs 0.1 s to start, so the first request is due at about 2.1 s. The checks at
    // 2.0 s and 2.2 s lie on either side of it.
    w.run_seconds(2.0f);
    EXPECT_FALSE(w.log.contains(kLoading)) << "the first load waits 2 s after the network is ready";
    w.run_seconds(0.2f);
    EXPECT_TRUE(w.log.contains(kLoading));
    EXPECT_EQ(m.adUnitId, "afus-local-test/interstitial/0001") << "the settings file's unit";
    // A load takes 0.5 s, so the request made at about 2.1 s is answered by 2.6 s, and this run
    // ends at 2.8 s.
    w.run_seconds(0.6f);
    ASSERT_TRUE(m.is_ready());
    EXPECT_TRUE(w.log.contains(kLoaded));

    m.ShowAd();
    w.frames(2);
    ASSERT_TRUE(w.ad_showing());
    EXPECT_EQ(w.world.time().time_scale, 0.0f) << "nothing moves under the ad";
    EXPECT_TRUE(w.log.contains(kPaused));
    m.ShowAd();  // a second request while it shows changes nothing
    w.frames(1);
    EXPECT_TRUE(w.ad_showing());

    // The first load has already logged kLoading. Without this clear the check for the reload
    // below would pass on that old line.
    w.log.clear();
    // The helper returns an empty string when it closed an ad and a text when it could not, so a
    // failure here prints the reason.
    ASSERT_EQ(w.close_ad(), "");
    w.frames(1);
    EXPECT_FALSE(w.ad_showing());
    EXPECT_EQ(w.world.time().time_scale, 1.0f) << "the game plays on once the ad is gone";
    EXPECT_TRUE(w.log.contains(kClosed));
    EXPECT_TRUE(w.log.contains(kLoading)) << "the next ad is requested at once";
    w.run_seconds(0.6f);
    EXPECT_TRUE(m.is_ready());
}

TEST(InterstitialAdManager, AfterNnnnPauseAnAdLeavesTheTimeScaleAlone) {
    AdsWorld w;
    auto& m = w.add<InterstitialAdManager>();
    // The switch is set before any ad is loaded and has to hold until one opens, about three
    // seconds later.
    m.NnnnPause();
    EXPECT_TRUE(m.Nnpause);
    // Covers the network's start, the 2 s wait and one load: 0.1 + 2 + 0.5 = 2.6 s.
    w.run_seconds(3.0f);
    m.ShowAd();
    w.frames(2);
    ASSERT_TRUE(w.ad_showing());
    EXPECT_EQ(w.world.time().time_scale, 1.0f);
    EXPECT_FALSE(w.log.contains(kPaused));
}

TEST(InterstitialAdManager, FailedLoadsLeaveTheGameRunningAndAreRetriedThreeTimesThenOnRequest) {
    struct Case {
        // Selects how the local network answers every request of the world built for this case.
        const char* mode;
        // The text the network gives with the failure; the manager logs it after its own prefix.
        const char* error;
    };
    const Case cases[] = {
        {"no-fill", "No fill: the local ad network has no ad for this request. (code 3)"},
        {"error", "Internal error: the local ad network failed this request. (code 0)"},
        {"timeout", "Network error: the request timed out. (code 2)"},
        {"offline", "Network error: no connection. (code 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        AdsWorld w(c.mode);
        auto& m = w.add<InterstitialAdManager>();
        // Waits of 14 s, timeouts of 32 s and the 2.1 s before the first request make about 48 s.
        // The remaining 22 s give a request beyond the limit time to show up in the counts.
        w.run_seconds(70);  // the longest: four 8 s timeouts and 2 + 4 + 8 s of waits
        // One line for the first request and one for each retry, four in all. The failure count
        // below must match, so no request ends without a report.
        EXPECT_EQ(w.log.count(kLoading), 1u + AdRetry::kMaxRetries);
        EXPECT_EQ(w.log.count(std::string("❌ فشل تحميل الإعلان: ") + c.error), 1u + AdRetry::kMaxRetries);
        EXPECT_FALSE(m.is_loading());

        // A player in the zone: no ad, the not-ready line, one new request.
        w.log.clear();
        // Both presses come before the next frame. Each one logs kNotReady, but the second finds
        // the first one's request under way and starts none, hence the counts of 2 and 1 below.
        m.ShowAd();
        m.ShowAd();
        EXPECT_EQ(m.retries(), 0) << "a fresh set of retries";
        w.frames(2);
        EXPECT_EQ(w.log.count(kNotReady), 2u);
        EXPECT_EQ(w.log.count(kLoading), 1u) << "one request at a time";
        EXPECT_FALSE(w.ad_showing());
        EXPECT_EQ(w.world.time().time_scale, 1.0f);
    }
}

TEST(InterstitialAdManager, AnAdThatFailsToShowLeavesTheGameRunningAndIsReplaced) {
    // In this mode loading succeeds and only showing fails, so is_ready() holds before ShowAd and
    // the failure arrives afterwards.
    AdsWorld w("fail-to-show");
    auto& m = w.add<InterstitialAdManager>();
    w.run_seconds(3.0f);
    ASSERT_TRUE(m.is_ready());
    m.ShowAd();
    w.frames(2);
    EXPECT_FALSE(w.ad_showing());
    EXPECT_TRUE(w.log.contains("⚠️ فشل عرض الإعلان: The local ad network could not show the ad. (code 6)"));
    EXPECT_EQ(w.world.time().time_scale, 1.0f);
    // The replacement is requested by the failure itself, with no further ShowAd. It is still
    // loading here because only two frames have passed and a load takes 0.5 s.
    EXPECT_TRUE(m.is_loading());
}

TEST(InterstitialAdManager, GoingAwayUnderAShowingAdUnpausesTheGame) {
    AdsWorld w;
    auto& m = w.add<InterstitialAdManager>();
    w.run_seconds(3.0f);
    m.ShowAd();
    w.frames(2);
    ASSERT_EQ(w.world.time().time_scale, 0.0f);
    // The manager set the time scale to 0 and is the one that puts it back. If it went away
    // without doing so, the game would stay frozen with nothing left to resume it.
    w.world.destroy(m.object());
    w.frames(1);
    EXPECT_EQ(w.world.time().time_scale, 1.0f);
    EXPECT_FALSE(w.ad_showing()) << "its ad went with it";
}

// ---------------------------------------------------------------- ChoWiNSTICHANSS
TEST(ChoWiNSTICHANSS, EveryEntryOfThePlayerAsksForAnAdAndNothingElseDoes) {
    // With no ad ever available, each ShowAd call leaves one kNotReady line, so counting those
    // lines counts the zone's requests.
    AdsWorld w("no-fill");
    auto& manager = w.add<InterstitialAdManager>();
    auto& zone = w.add<ChoWiNSTICHANSS>("Zone");
    Object& player = w.world.create_object("Player");
    player.set_tag("Player");
    auto& player_collider = player.add_component<BoxCollider>();
    Object& crate = w.world.create_object("Crate");
    // The crate has the same kind of collider as the player but no "Player" tag.
    auto& crate_collider = crate.add_component<BoxCollider>();
    w.frames(1);

    zone.on_trigger_enter(player_collider);  // no manager yet: nothing
    zone.TT = &manager;
    zone.on_trigger_enter(crate_collider);
    // Covers both calls above: the player's entry while TT was unset and the crate's entry with TT
    // set.
    EXPECT_EQ(w.log.count(kNotReady), 0u);
    zone.on_trigger_enter(player_collider);
    // A second entry with no exit between them still counts, so the zone must not remember that it
    // has already fired.
    zone.on_trigger_enter(player_collider);
    EXPECT_EQ(w.log.count(kNotReady), 2u);
}

// ---------------------------------------------------------------- AdManager
TEST(AdManager, StartRequestsTheBannerTheInterstitialAndTheRewardedAdInOrder) {
    AdsWorld w;
    auto& m = w.add<AdManager>();
    // One frame is enough because this component makes its requests at start-up, without the 2 s
    // wait of InterstitialAdManager.
    w.frames(1);
    std::vector<std::string> lines;
    for (const LogLine& l : w.log.lines()) lines.push_back(l.text);
    // The whole log is compared, so an extra line fails as well as a changed order. The banner's
    // view is created first, yet its load is requested last.
    EXPECT_EQ(lines, (std::vector<std::string>{"Creating banner view", "Creating interstitial view",
                                               "Loading the interstitial ad.", "Loading the rewarded ad.",
                                               "Loading banner ad."}));
    w.run_seconds(0.7f);
    EXPECT_TRUE(m.bannerView && m.bannerView->is_visible());
    EXPECT_EQ(m.bannerView->unit_id(), "afus-local-test/banner/0001");
    EXPECT_TRUE(m.interstitial_ready());
    EXPECT_TRUE(m.rewarded_ready());
    EXPECT_TRUE(w.log.contains_fragment("Interstitial ad loaded with response : Local house ad"));
    EXPECT_TRUE(w.log.contains_fragment("Rewarded ad loaded with response : Local house ad"));
}

TEST(AdManager, ShowsOneInterstitialPerSceneUnlessAskedToLoadAnother) {
    AdsWorld w;
    auto& m = w.add<AdManager>();
    w.run_seconds(0.7f);
    m.ShowInterstitialAd();
    w.frames(2);
    EXPECT_TRUE(w.log.contains("Showing interstitial ad."));
    ASSERT_EQ(w.close_ad(), "");
    // One second is twice the time a load takes. Had closing the ad requested another, it would be
    // ready by now and the next ShowInterstitialAd would show it.
    w.run_seconds(1);
    EXPECT_EQ(w.world.time().time_scale, 1.0f);

    m.ShowInterstitialAd();  // the second game over
    w.frames(2);
    EXPECT_TRUE(w.log.contains("Interstitial ad is not ready yet."));
    EXPECT_FALSE(w.ad_showing());

    m.LoadInterstitialAd();
    w.run_seconds(0.7f);
    w.log.clear();
    m.ShowInterstitialAd();
    w.frames(2);
    EXPECT_TRUE(w.ad_showing());
}

TEST(AdManager, FailedLoadsAreErrorLinesAndGameOverStillGoesOn) {
    AdsWorld w("no-fill");
    auto& m = w.add<AdManager>();
    w.run_seconds(0.7f);
    const std::string no_fill = "No fill: the local ad network has no ad for this request. (code 3)";
    // The two messages differ in their first letter, lower case for the interstitial and upper
    // case for the rewarded ad.
    EXPECT_TRUE(w.log.contains("interstitial ad failed to load an ad with error : " + no_fill));
    EXPECT_TRUE(w.log.contains("Rewarded ad failed to load an ad with error : " + no_fill));
    m.ShowInterstitialAd();
    m.ShowRewardedAd();
    w.frames(2);
    EXPECT_TRUE(w.log.contains("Interstitial ad is not ready yet."));
    EXPECT_FALSE(w.ad_showing());
    EXPECT_EQ(w.world.time().time_scale, 1.0f);
}

TEST(AdManager, AWatchedRewardedAdShowsItsObject) {
    AdsWorld w;
    auto& m = w.add<AdManager>();
    Object& prize = w.world.create_object("Prize");
    // Inactive from the start, so only the reward can account for the object being active at the
    // end.
    prize.set_active(false);
    m.tt = &prize;
    w.run_seconds(0.7f);
    m.ShowRewardedAd();
    w.frames(2);
    // Plays the showing ad to its end, unlike close_ad, and also returns an empty string on
    // success.
    ASSERT_EQ(watch_showing_ad(w.world), "");
    w.frames(1);
    EXPECT_TRUE(w.log.contains("Rewarded ad rewarded the user. Type: coins, amount: 10."));
    EXPECT_TRUE(prize.active_self());
}

TEST(AdManager, DestroyAdTakesTheBannerOffTheScreen) {
    AdsWorld w;
    auto& m = w.add<AdManager>();
    w.run_seconds(0.7f);
    // This second shared_ptr keeps the view alive after DestroyAd clears the member, so
    // is_destroyed() can still be asked below.
    std::shared_ptr<BannerView> banner = m.bannerView;
    m.DestroyAd();
    EXPECT_TRUE(w.log.contains("Destroying banner view."));
    EXPECT_EQ(m.bannerView, nullptr);
    EXPECT_TRUE(banner->is_destroyed());
    m.DestroyAd();  // nothing left: no line
    EXPECT_EQ(w.log.count("Destroying banner view."), 1u);
}

}  // namespace
}  // namespace afus
