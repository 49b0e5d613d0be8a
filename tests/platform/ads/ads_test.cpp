// The ads interface over the local ad network: every mode's callbacks in
// order, always on the main thread at the start of a frame and never inside
// the call; rewards only for an ad watched to its end; shows that cannot
// happen failing cleanly; released ads hearing nothing.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/ads/local_ad_network.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace afus::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A world with the ads system, and a journal of callbacks that checks where
// each one runs.
struct AdsScene {
    World world;
    AdsSystem& ads = AdsSystem::of(world);
    // The cast is unchecked: it holds only while the backend of a new world is the local network.
    LocalAdNetwork& network = static_cast<LocalAdNetwork&>(ads.backend());
    std::vector<std::string> journal;
    std::thread::id main_thread = std::this_thread::get_id();
    bool in_call = false;       // inside one of our calls into the interface
    bool in_step = false;       // inside step_frame
    // Frame count just before the current step; record() compares against it.
    std::uint64_t frame_before = 0;

    AdsScene(AdsMode mode = AdsMode::Fill) { network.set_mode(mode); }

    std::function<void()> note(std::string what) {
        // The callback keeps a pointer to this scene, so the scene must stay where it is and
        // outlive any ad that may still call back.
        return [this, what] { record(what); };
    }
    std::function<void(const AdError&)> note_error(std::string what) {
        // The code is appended to the entry, so a refusal for lack of an ad reads "ad load failed
        // 3".
        return [this, what](const AdError& e) { record(what + " " + std::to_string(e.code)); };
    }
    // Checks the moment of delivery before noting the event: on the main thread, outside any call
    // into the interface, inside step_frame, and with the frame count not yet advanced, which is
    // what marks the start of the frame.
    void record(const std::string& what) {
        EXPECT_EQ(std::this_thread::get_id(), main_thread) << what;
        EXPECT_FALSE(in_call) << what << ": delivered inside the call that caused it";
        EXPECT_TRUE(in_step) << what << ": delivered outside the frame loop";
        EXPECT_EQ(world.time().frame_count, frame_before) << what << ": not at the start of the frame";
        journal.push_back(what);
    }
    // Runs `fn` as a call into the interface: nothing may answer inside it.
    template <class Fn>
    void call(Fn fn) {
        in_call = true;
        fn();
        in_call = false;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            in_step = true;
            frame_before = world.time().frame_count;
            // Callbacks arrive in here. The flags around it let record() tell a delivery by the
            // loop from one made directly by a call.
            world.step_frame(kFrame);
            in_step = false;
        }
    }
    // Rounded to whole frames: 0.6 s is 36 of them.
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Joins the journal and empties it, so each check sees only what happened since the last one.
    std::string take() {
        std::string out;
        for (const std::string& l : journal) out += (out.empty() ? "" : ", ") + l;
        journal.clear();
        return out;
    }
    template <class Ad>
    void listen(Ad& ad, const std::string& name) {
        ad.on_loaded = note(name + " loaded");
        ad.on_load_failed = note_error(name + " load failed");
        // Banners are not full-screen ads, so these three callbacks are compiled in only for ads
        // that derive from FullScreenAd.
        if constexpr (std::is_base_of_v<FullScreenAd, Ad>) {
            ad.on_opened = note(name + " opened");
            ad.on_closed = note(name + " closed");
            ad.on_failed_to_show = note_error(name + " failed to show");
        }
    }
};

// Each mode runs the same course, load, show if loaded, then close, and the journal shows how far
// it got. Only Fill goes all the way; FailToShow loads but fails at the show, and the rest stop at
// the load.
TEST(AdsCallbacks, EveryModeAnswersInOrderOnTheMainThreadAtTheStartOfAFrame) {
    struct Case {
        AdsMode mode;
        float answer_after;     // seconds from the load to its answer
        const char* journal;    // initialise, load, show when loaded, close
    };
    const LocalAdNetworkSettings defaults;
    const Case cases[] = {
        {AdsMode::Fill, defaults.load_latency, "init, ad loaded, ad opened, ad closed"},
        {AdsMode::NoFill, defaults.load_latency, "init, ad load failed 3"},
        {AdsMode::Error, defaults.load_latency, "init, ad load failed 0"},
        {AdsMode::Timeout, defaults.timeout, "init, ad load failed 2"},
        {AdsMode::Offline, 0, "init, ad load failed 2"},
        {AdsMode::FailToShow, defaults.load_latency, "init, ad loaded, ad failed to show 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ads_mode_name(c.mode));
        AdsScene s(c.mode);
        s.call([&] { s.ads.initialize([&](const AdsInitStatus& st) { EXPECT_TRUE(st.ready); s.record("init"); }); });
        // Three frames more than the latency, so the answer is in before the ad is created.
        s.seconds(defaults.init_latency + 0.05f);
        ASSERT_TRUE(s.ads.is_initialized());
        auto ad = s.ads.create_interstitial("afus-local-test/interstitial/0001");
        s.listen(*ad, "ad");
        s.call([&] { ad->load(); });
        EXPECT_TRUE(ad->is_loading());
        // Not a frame early: the answer waits for the latency.
        int early = static_cast<int>(c.answer_after / kFrame) - 2;
        // Stops two frames short of the expected answer: a latency of 0.5 s would give 30 - 2 = 28
        // frames. Offline answers at once, so its 0 - 2 is raised to 0.
        s.frames(std::max(early, 0));
        // The one entry is "init".
        EXPECT_EQ(s.journal.size(), 1u) << "answered before its time";
        // The two frames held back above and two to spare.
        s.frames(4);
        if (ad->can_show()) {
            s.call([&] { ad->show(); });
            EXPECT_FALSE(ad->can_show()) << "a full-screen ad shows once";
            s.frames(1);
            // False for FailToShow, whose failure came in the frame just run, so there is nothing
            // to close.
            if (ad->is_showing()) {
                EXPECT_TRUE(s.network.overlay() && s.network.overlay()->active_self());
                s.call([&] { EXPECT_EQ(close_showing_ad(s.world), ""); });
                s.frames(1);
            }
        }
        EXPECT_EQ(s.take(), c.journal);
        EXPECT_EQ(s.ads.showing_ad(), nullptr);
    }
}

// Three ways to stop listening before the answer comes: the component given as owner is destroyed,
// the test's pointer to the ad is let go, or destroy() is called. The kept ad shows that answers
// do arrive in the same second.
TEST(AdsCallbacks, ReleasedAdsAndDestroyedOwnersHearNothing) {
    AdsScene s;
    Object& owner = s.world.create_object("Owner");
    Component& component = owner.add_component<Component>();
    int init_calls = 0;
    // The component passed last ties the callback to its owner; once the owner is destroyed, the
    // answer is dropped.
    s.ads.initialize([&](const AdsInitStatus&) { ++init_calls; }, &component);
    s.world.destroy(owner);
    auto kept = s.ads.create_rewarded("afus-local-test/rewarded/0001");
    auto dropped = s.ads.create_interstitial("afus-local-test/interstitial/0001");
    auto destroyed = s.ads.create_banner("afus-local-test/banner/0001");
    s.listen(*kept, "kept");
    s.listen(*dropped, "dropped");
    s.listen(*destroyed, "destroyed");
    kept->load();
    dropped->load();
    destroyed->load();
    dropped.reset();
    // The object outlives this call, so it can still be asked, and it reports that nothing is
    // loaded.
    destroyed->destroy();
    s.seconds(1);
    EXPECT_EQ(init_calls, 0);
    EXPECT_EQ(s.take(), "kept loaded");
    EXPECT_FALSE(destroyed->is_loaded());
}

TEST(AdsBanner, LoadedBannerShowsAtTheTopUntilHiddenOrDestroyed) {
    AdsScene s;
    auto banner = s.ads.create_banner("afus-local-test/banner/0001");
    s.listen(*banner, "banner");
    s.call([&] { banner->load(); });
    s.seconds(0.6f);
    EXPECT_EQ(s.take(), "banner loaded");
    // No show() was called: a banner appears by itself once loaded.
    ASSERT_TRUE(banner->is_visible());
    Object* overlay = s.network.overlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->get_component<Canvas>()->sort_order, kOverlaySortOrder);
    Object* strip = overlay->find_child("Banner");
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->active_self());
    EXPECT_EQ(strip->get_component<UiRect>()->anchor_min.y, 1.0f) << "at the top";
    EXPECT_EQ(strip->get_component<UiRect>()->size.x, 320.0f);

    banner->hide();
    // The strip is looked at one frame after each change, here and for the show and the destroy
    // below.
    s.frames(1);
    EXPECT_FALSE(strip->active_self());
    banner->show();
    s.frames(1);
    EXPECT_TRUE(strip->active_self());
    banner->destroy();
    s.frames(1);
    EXPECT_FALSE(strip->active_self());
    // Hiding, showing and destroying call neither of the banner's load callbacks.
    EXPECT_EQ(s.take(), "");

    s.network.set_mode(AdsMode::NoFill);
    auto failing = s.ads.create_banner("afus-local-test/banner/0001", AdSize::banner(), AdPosition::Bottom);
    s.listen(*failing, "second");
    failing->load();
    s.seconds(0.6f);
    EXPECT_EQ(s.take(), "second load failed 3");
    // The strip of the first banner is still there, and a failed load must not bring it back.
    EXPECT_FALSE(strip->active_self());
}

TEST(AdsRewarded, RewardOnlyForAnAdWatchedToItsEnd) {
    AdsScene s;
    const float duration = s.network.settings().reward_duration;
    int earned = 0;
    // Creates, loads and shows a rewarded ad and returns once it has opened. Assigning to ad
    // replaces the one from the round before.
    auto show = [&](std::shared_ptr<RewardedAd>& ad, const char* name) {
        ad = s.ads.create_rewarded("afus-local-test/rewarded/0001");
        s.listen(*ad, name);
        ad->load();
        s.seconds(0.6f);
        s.call([&] {
            // name is captured by value because the reward comes frames later, when show() has
            // returned and its parameter is gone.
            ad->show([&, name](const AdReward& r) {
                EXPECT_EQ(r.type, "coins");
                EXPECT_EQ(r.amount, 10);
                ++earned;
                s.record(std::string(name) + " earned");
            });
        });
        s.frames(1);
    };
    std::shared_ptr<RewardedAd> ad;

    show(ad, "early");  // closed a moment before the end
    s.seconds(duration - 0.2f);
    // Makes sure the countdown really was still running, or the missing reward would prove
    // nothing.
    EXPECT_GT(s.network.reward_seconds_left(), 0);
    EXPECT_EQ(close_showing_ad(s.world), "");
    s.frames(2);
    EXPECT_EQ(s.take(), "early loaded, early opened, early closed");
    EXPECT_EQ(earned, 0);

    show(ad, "full");  // sits through the countdown, then closed
    s.seconds(duration + 0.1f);
    EXPECT_EQ(s.take(), "full loaded, full opened, full earned") << "earned at the end, while still showing";
    // The reward leaves the ad open; it still has to be closed, and only then is "full closed"
    // noted.
    EXPECT_TRUE(s.network.close_enabled());
    EXPECT_EQ(close_showing_ad(s.world), "");
    s.frames(1);
    EXPECT_EQ(s.take(), "full closed");

    show(ad, "watched");  // the scenario step plays it to the end at once
    EXPECT_EQ(watch_showing_ad(s.world), "");
    s.frames(1);
    EXPECT_EQ(s.take(), "watched loaded, watched opened, watched earned, watched closed");
    // Two of the three rounds: the one closed early earned nothing.
    EXPECT_EQ(earned, 2);
    EXPECT_EQ(watch_showing_ad(s.world), "no rewarded ad is showing");
}

TEST(AdsInterstitial, CloseButtonWorksOnlyAfterItsDelay) {
    AdsScene s;
    auto ad = s.ads.create_interstitial("afus-local-test/interstitial/0001");
    s.listen(*ad, "ad");
    ad->load();
    s.seconds(0.6f);
    ad->show();
    s.frames(1);
    Object* close = s.network.overlay()->find_descendant_by_path("Full Screen/Close");
    ASSERT_TRUE(close);
    auto* button = close->get_component<Button>();
    EXPECT_FALSE(button->interactable);
    // invoke() goes past the interactable flag, so the network itself has to refuse a close that
    // comes before the delay is over.
    button->on_click.invoke();  // a press the button would not deliver yet
    s.frames(1);
    EXPECT_TRUE(ad->is_showing());
    EXPECT_EQ(watch_showing_ad(s.world), "the ad showing is an interstitial, not a rewarded ad");
    s.seconds(s.network.settings().close_delay);
    EXPECT_TRUE(button->interactable);
    // Goes through press() this time, inside call(), so the closing must wait for the next frame
    // to be reported.
    s.call([&] { button->press(); });
    s.frames(1);
    EXPECT_EQ(s.take(), "ad loaded, ad opened, ad closed");
    // Closing hides the button along with its screen.
    EXPECT_FALSE(close->active_in_hierarchy());
    EXPECT_EQ(s.world.time().time_scale, 1.0f) << "the overlay pauses nothing";
}

// What is showing belongs to the ads, not to the overlay's objects: after a clear, the next frame
// builds both the banner and the full screen again.
TEST(AdsOverlay, ComesBackAfterASceneLoadForWhatIsStillShown) {
    AdsScene s;
    auto banner = s.ads.create_banner("afus-local-test/banner/0001");
    auto ad = s.ads.create_interstitial("afus-local-test/interstitial/0001");
    s.listen(*ad, "ad");
    banner->load();
    ad->load();
    s.seconds(0.6f);
    ad->show();
    s.frames(1);
    s.world.clear();  // what a scene load does to the overlay's objects
    EXPECT_EQ(s.network.overlay(), nullptr);
    s.frames(1);
    Object* overlay = s.network.overlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->find_child("Banner")->active_self());
    EXPECT_TRUE(overlay->find_child("Full Screen")->active_self());
    EXPECT_EQ(close_showing_ad(s.world), "");
    s.frames(1);
    // "ad opened" appears once, so rebuilding the overlay does not count as a second opening.
    EXPECT_EQ(s.take(), "ad loaded, ad opened, ad closed");
}

TEST(AdsShow, ShowsThatCannotHappenFailCleanly) {
    AdsScene s;
    auto interstitial = s.ads.create_interstitial("afus-local-test/interstitial/0001");
    auto rewarded = s.ads.create_rewarded("afus-local-test/rewarded/0001");
    auto unnamed = s.ads.create_interstitial("");
    s.listen(*interstitial, "interstitial");
    s.listen(*rewarded, "rewarded");
    s.listen(*unnamed, "unnamed");
    bool earned = false;
    // All three requests are refused, yet none may answer inside the call; the failures arrive
    // together in the next frame, in the order the calls were made.
    s.call([&] {
        interstitial->show();
        rewarded->show([&](const AdReward&) { earned = true; });
        unnamed->load();
    });
    s.frames(1);
    EXPECT_EQ(s.take(), "interstitial failed to show 4, rewarded failed to show 4, unnamed load failed 1");
    EXPECT_EQ(s.ads.showing_ad(), nullptr);
    // The overlay is made when there is something to show, so refused shows leave none behind.
    EXPECT_EQ(s.network.overlay(), nullptr) << "nothing was drawn";

    // The same objects still load and show afterwards; a second show is refused.
    interstitial->load();
    s.seconds(0.6f);
    s.call([&] {
        interstitial->show();
        // Refused with code 5 because the first show has already taken the screen. The first is
        // unharmed, since closing it below succeeds.
        interstitial->show();
    });
    s.frames(1);
    EXPECT_EQ(s.take(), "interstitial loaded, interstitial opened, interstitial failed to show 5");
    EXPECT_EQ(close_showing_ad(s.world), "");
    s.frames(1);
    EXPECT_EQ(close_showing_ad(s.world), "no full-screen ad is showing");
    // The reward callback of the refused show must not have run at any point since.
    EXPECT_FALSE(earned);
}

// Each mode must survive the trip to its name and back, or a mode chosen by name could select
// another.
TEST(AdsEntryPoints, ModeNamesAndTheDefaultMode) {
    for (AdsMode m : {AdsMode::Fill, AdsMode::NoFill, AdsMode::Error, AdsMode::Timeout, AdsMode::Offline,
                      AdsMode::FailToShow})
        EXPECT_EQ(ads_mode_from_name(ads_mode_name(m)), m);
    AdsScene s;
    EXPECT_EQ(set_ads_mode(s.world, "no-fill"), "");
    EXPECT_EQ(s.network.mode(), AdsMode::NoFill);
    EXPECT_NE(set_ads_mode(s.world, "sometimes"), "");
    // An unknown name gives an error text and leaves the mode as it was.
    EXPECT_EQ(s.network.mode(), AdsMode::NoFill);
    EXPECT_FALSE(set_default_ads_mode("sometimes"));
    ASSERT_TRUE(set_default_ads_mode("offline"));
    World later;
    // The default reaches worlds made after it was set, not just one scene.
    EXPECT_EQ(static_cast<LocalAdNetwork&>(AdsSystem::of(later).backend()).mode(), AdsMode::Offline);
    // The default outlives this test, so it is put back for worlds created later in the process.
    ASSERT_TRUE(set_default_ads_mode("fill"));
}

TEST(AdUnits, TheSettingsFileGivesOurTestUnitsAndBadFilesNameTheirFault) {
    set_content_root(AFUS_CONTENT_DIR);
    LogCapture log;
    const AdUnits& units = ad_units();
    // rfind from position 0 can match only at the very start, so a result of 0 means the id begins
    // with the prefix.
    EXPECT_EQ(units.banner.rfind("afus-local-test/", 0), 0u) << units.banner;
    EXPECT_EQ(units.interstitial.rfind("afus-local-test/", 0), 0u) << units.interstitial;
    EXPECT_EQ(units.rewarded.rfind("afus-local-test/", 0), 0u) << units.rewarded;
    EXPECT_TRUE(log.lines().empty());

    struct Case {
        const char* text;
        const char* error;  // after the path
    };
    const Case cases[] = {
        {"[1]", ": not a JSON object of ad unit ids"},
        {R"({"banner": "b", "interstitial": "i"})", ": field \"rewarded\" is missing"},
        {R"({"banner": "b", "interstitial": "i", "rewarded": 7})", ": field \"rewarded\": expected a non-empty string, got 7"},
        {R"({"banner": "b", "interstitial": "i", "rewarded": "r", "video": "v"})",
         ": unknown field \"video\" (banner, interstitial or rewarded)"},
    };
    // One path serves all cases; each rewrites the file before it is read.
    std::string path = ::testing::TempDir() + "units.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        { std::FILE* f = std::fopen(path.c_str(), "w"); std::fputs(c.text, f); std::fclose(f); }
        // Marker values that any partial read would overwrite.
        AdUnits out{"keep", "keep", "keep"};
        EXPECT_EQ(read_ad_units(path, out), path + c.error);
        // Three of the four texts hold a valid banner, so this is the field a reader that stored
        // values before finding the fault would have changed.
        EXPECT_EQ(out.banner, "keep") << "nothing half-read";
    }
}

}  // namespace
}  // namespace afus::test
