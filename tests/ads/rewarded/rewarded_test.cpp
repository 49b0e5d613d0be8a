// Rewarded ads: each reward paid once, stored and flushed, after an ad
// watched to its end, and never after an early close, a failure to show or a
// failed load; one request at a time with bounded retries; the one-reward
// manager's lives and its restart held back until the next ad is ready.
#include <gtest/gtest.h>

#include <functional>

#include "ads/banner_ad_manager.h"
#include "ads/rewarded/reward_ad_controller.h"
#include "ads/rewarded/rewarded_ad_manager.h"
#include "../ads_fixture.h"
#include "hazards/death/game_overr.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "player/attack/player_attack_3d.h"
#include "progress/keys/progress_keys.h"
#include "progress/sihaaa.h"

namespace afus {
namespace {

using test::AdsWorld;

// Also marks the rows of kRewards that pay nothing: the flush check compares a row's line with
// this text.
constexpr const char* kUnknown = "🪙 مكافأة غير معروفة.";
constexpr const char* kNotReadyController = "⚠️ الإعلان غير جاهز.";
constexpr const char* kManagerLoading = "🔄 جاري تحميل الإعلان...";
constexpr const char* kManagerReward = "🎉 المستخدم حصل على المكافأة!";

// A level's pieces the rewards act on: lives, the shooter, the banner and the
// player's health, with lives at 1 and 5 fireballs stored.
struct Level {
    explicit Level(AdsWorld& w) {
        // The values are stored before the components are added, so they are in place whenever a
        // component reads them.
        prefs().set_int(progress_keys::lives, 1);
        prefs().set_int(progress_keys::fireball_count, 5);
        lives = &w.add<Sihaaa>("Lives");
        shooter = &w.add<PlayerAttack3D>("Player");
        banner = &w.add<BannerAdManager>("Banner");
        health = &w.add<GameOverr>("Health");
    }
    // The components belong to the world and these pointers only refer to them, so a Level has to
    // be declared after its AdsWorld and must not outlive it.
    Sihaaa* lives;
    PlayerAttack3D* shooter;
    BannerAdManager* banner;
    GameOverr* health;
};

// The network's start (0.1 s) and one load (0.5 s).
void until_ready(AdsWorld& w) { w.run_seconds(0.8f); }

// Shows the ad and lets it open.
void show(AdsWorld& w, const std::function<void()>& press) {
    // The press only asks for the ad; it opens during the two frames that follow. A press that
    // finds no ad ready is fine here, and the caller checks the outcome.
    press();
    w.frames(2);
}

// ---------------------------------------------------------------- RewardAdController
struct RewardCase {
    const char* key;
    // The log line expected exactly once after the watch.
    const char* line;
    int lives;                 // forsa and "MyInt" after the reward
    int fireballs;             // JOZZZZ and "JOZZZZ_Count" after it
    bool banner_paused;        // "BannerHideUntil" written
};

// Every row starts from 1 life and 5 fireballs. The ammo row ends at 5 + 20 = 25, the life row at
// 3 lives. Numbers left at 1 and 5 check that a reward touches nothing but its own value.
const RewardCase kRewards[] = {
    {"life_bonus", "🎉 حياة إضافية!", 3, 5, false},
    {"ammo_pack", "🔫 +20 ذخيرة!", 1, 25, false},
    {"coin_multiplier", "💰 مضاعفة العملات!", 1, 5, true},
    {"Life_Bonus", kUnknown, 1, 5, false},  // keys are exact
    {"", kUnknown, 1, 5, false},
};

TEST(RewardAdController, EachRewardIsPaidOnceAfterAFullWatchAndStoredAtOnce) {
    for (const RewardCase& c : kRewards) {
        SCOPED_TRACE(c.key);
        // A new world and Level for each row put the stored values back to 1 and 5, so no row sees
        // what an earlier one paid.
        AdsWorld w;
        Level level(w);
        auto& ads = w.add<RewardAdController>();
        until_ready(w);
        ASSERT_TRUE(ads.isAdReady);
        EXPECT_EQ(ads.adUnitId, "afus-local-test/rewarded/0001") << "the settings file's unit";
        // The test assigned neither field; the controller found the scene's banner and lives by
        // itself.
        EXPECT_EQ(ads.NnAds.get(), level.banner);
        EXPECT_EQ(ads.coinManager.get(), level.lives);

        show(w, [&] { ads.ShowAdWithReward(c.key); });
        EXPECT_EQ(ads.rewardKey, c.key) << "held while the ad shows";
        ASSERT_EQ(watch_showing_ad(w.world), "");
        w.frames(1);
        EXPECT_EQ(w.log.count(c.line), 1u);
        // The key is used up by the payment, so a later ad cannot pay the same reward again.
        EXPECT_EQ(ads.rewardKey, "");
        // Stored and flushed in the frame of the reward, before any shot,
        // save volume or lives update.
        EXPECT_EQ(prefs().get_int(progress_keys::lives, -1), c.lives);
        EXPECT_EQ(prefs().get_int(progress_keys::fireball_count, -1), c.fireballs);
        // An unknown key pays nothing, so there is no write whose flush could be checked. Wrapping
        // the line in a string_view compares the texts and not the pointers.
        if (std::string_view(c.line) != kUnknown) {
            EXPECT_FALSE(prefs().dirty()) << "flushed";
        }
        // The running components must agree with the stored values at once, without a reload of
        // the level.
        EXPECT_EQ(level.lives->forsa, c.lives);
        EXPECT_EQ(level.shooter->JOZZZZ, c.fireballs);
        EXPECT_EQ(prefs().has_key(progress_keys::banner_hide_until), c.banner_paused);

        // The next ad loads; nothing more is paid without another watch.
        until_ready(w);
        // The next ad was requested without a press. Its loading alone must leave the count and
        // the fireballs as they were.
        EXPECT_TRUE(ads.isAdReady);
        EXPECT_EQ(w.log.count(c.line), 1u);
        EXPECT_EQ(level.shooter->JOZZZZ, c.fireballs);
    }
}

TEST(RewardAdController, TheButtonFrontEndsAskForTheirRewards) {
    struct Press {
        const char* line;
        // Takes both front ends so that one table serves them; each row uses one and ignores the
        // other.
        std::function<void(RewardAdUI&, SomeOtherScript&)> press;
    };
    const Press presses[] = {
        {"🎉 حياة إضافية!", [](RewardAdUI& ui, SomeOtherScript&) { ui.RequestExtraLife(); }},
        {"🔫 +20 ذخيرة!", [](RewardAdUI& ui, SomeOtherScript&) { ui.RequestAmmo(); }},
        {"💰 مضاعفة العملات!", [](RewardAdUI& ui, SomeOtherScript&) { ui.RequestDoubleCoins(); }},
        {"🎉 حياة إضافية!", [](RewardAdUI&, SomeOtherScript& s) { s.OnButton1Click(); }},
        {"🔫 +20 ذخيرة!", [](RewardAdUI&, SomeOtherScript& s) { s.OnButton2Click(); }},
        {"💰 مضاعفة العملات!", [](RewardAdUI&, SomeOtherScript& s) { s.OnButton3Click(); }},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.line);
        AdsWorld w;
        Level level(w);
        auto& ads = w.add<RewardAdController>();
        auto& ui = w.add<RewardAdUI>("Buttons");
        // RewardAdUI is given its controller by hand, while SomeOtherScript is left to find one
        // for itself.
        ui.adController = &ads;
        auto& other = w.add<SomeOtherScript>("Other buttons");
        until_ready(w);
        EXPECT_EQ(other.adController.get(), &ads) << "the scene's first controller";
        show(w, [&] { p.press(ui, other); });
        ASSERT_EQ(watch_showing_ad(w.world), "");
        w.frames(1);
        EXPECT_TRUE(w.log.contains(p.line));
    }
}

TEST(RewardAdController, NoRewardForAnAdClosedEarlyFailingToShowOrNotLoaded) {
    struct Case {
        const char* mode;
        bool close_early;  // the ad showed and the player closed it
    };
    // Only "fill" gets an ad on the screen, which is then closed early. "fail-to-show" loads one
    // that never opens, and in the last two modes the press finds no ad at all.
    const Case cases[] = {{"fill", true}, {"fail-to-show", false}, {"no-fill", false}, {"error", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        AdsWorld w(c.mode);
        Level level(w);
        auto& ads = w.add<RewardAdController>();
        until_ready(w);
        show(w, [&] { ads.ShowAmmoPackAd(); });
        if (c.close_early) {
            ASSERT_EQ(w.close_ad(), "");
        }
        // Leaves time for a late reward to arrive, and in the "fill" case for the next ad to load,
        // before checking that nothing was paid.
        w.run_seconds(1.0f);
        EXPECT_FALSE(w.log.contains("🔫 +20 ذخيرة!"));
        EXPECT_EQ(ads.rewardKey, "") << "a key left over would pay a later ad's reward under the wrong name";
        EXPECT_EQ(level.shooter->JOZZZZ, 5);
        EXPECT_EQ(prefs().get_int(progress_keys::fireball_count, -1), 5);
        EXPECT_FALSE(w.ad_showing());
    }
}

TEST(RewardAdController, PressingTwiceShowsOneAdAndPaysOnce) {
    AdsWorld w;
    Level level(w);
    auto& ads = w.add<RewardAdController>();
    until_ready(w);
    ads.ShowAmmoPackAd();
    ads.ShowAmmoPackAd();
    // Checked before any frame has run: the first press has already taken the loaded ad, so the
    // second is refused at once and not queued.
    EXPECT_EQ(w.log.count(kNotReadyController), 1u);
    w.frames(2);
    ASSERT_EQ(watch_showing_ad(w.world), "");
    w.frames(1);
    // 5 + 20 = 25; a second payment would give 45.
    EXPECT_EQ(level.shooter->JOZZZZ, 25);
    EXPECT_EQ(w.log.count("🔫 +20 ذخيرة!"), 1u);
}

TEST(RewardAdController, LifeBonusRestartsOnlyADeadPlayersLevel) {
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "dead" : "alive");
        AdsWorld w;
        Level level(w);
        auto& ads = w.add<RewardAdController>();
        until_ready(w);
        EXPECT_EQ(ads.uuh.get(), level.health) << "the scene's GameOverr when none is set";
        // The only difference between the two runs. The controller reads it through uuh to decide
        // whether the reward restarts the level.
        level.health->matt = dead;
        // This bare world has no scene to load again: a reload that is asked
        // for ends in the scene manager's refusal line.
        const char* reload = "the current scene keeps running";
        // The result is not needed; the call makes sure the world has a scene manager to receive
        // the reload.
        w.world.system<SceneManager>();
        show(w, [&] { ads.ShowLifeBonusAd(); });
        ASSERT_EQ(watch_showing_ad(w.world), "");
        // The two runs end 1.9 s and 2.4 s after the reward, on either side of the 2 s delay.
        w.run_seconds(1.9f);
        EXPECT_FALSE(w.log.contains_fragment(reload)) << "not before 2 s";
        w.run_seconds(0.5f);
        EXPECT_EQ(w.log.contains_fragment(reload), dead) << "a reload is asked 2 s after the reward only when the player is dead";
    }
}

TEST(RewardAdController, UuhKeepsTheHealthItNamesAndAnythingElseIsReportedAndReplaced) {
    AdsWorld w;
    Level level(w);
    auto& second = w.add<GameOverr>("Second hero");
    auto& named = w.add<RewardAdController>("Named");
    // Set before the first frame, because the controller checks the reference when it starts.
    named.uuh = &second;
    auto& wrong = w.add<RewardAdController>("Wrong");
    // The field accepts any component, so a Sihaaa can be assigned and the mismatch only shows
    // when the controller starts.
    wrong.uuh = level.lives;
    w.frames(1);
    EXPECT_EQ(named.uuh.get(), &second);
    EXPECT_EQ(wrong.uuh.get(), level.health) << "the scene's first GameOverr";
    // A count of one also shows that the controller with a proper GameOverr logged no complaint.
    EXPECT_EQ(w.log.count("RewardAdController: uuh is not a GameOverr; the scene's first one is used"), 1u);
}

TEST(RewardAdController, OfflineOneRequestAtATimeAndBoundedRetries) {
    AdsWorld w("offline");
    Level level(w);
    auto& ads = w.add<RewardAdController>();
    // Only the start of the message; the network's error text follows it. The loop below therefore
    // tests with rfind at position 0 whether a line begins with it.
    const char* failed = "❌ فشل تحميل الإعلان التحفيزي: ";
    w.run_seconds(0.3f);
    for (int i = 0; i < 5; ++i) ads.ShowAmmoPackAd();  // a player hammering the button
    // Long enough for the waits of 2 + 4 + 8 = 14 s, with time left for a request too many to
    // appear.
    w.run_seconds(30.0f);
    std::size_t failures = 0;
    for (const LogLine& line : w.log.lines())
        if (line.text.rfind(failed, 0) == 0) ++failures;
    // The first load and three retries (2, 4, 8 s); the presses found a
    // request or a retry on its way and added none.
    EXPECT_EQ(failures, 4u);
    EXPECT_EQ(ads.retries(), 3);
    EXPECT_FALSE(ads.is_loading());
}

TEST(RewardAdController, EveryAdWatchedToItsEndPaysOnceMore) {
    AdsWorld w;
    Level level(w);
    auto& ads = w.add<RewardAdController>();
    // Repeated rounds catch state left by an earlier ad, such as a callback that pays twice or a
    // flag that blocks the next payment. The expected totals are 25, 45, 65 and 85.
    for (int watched = 1; watched <= 4; ++watched) {
        SCOPED_TRACE(watched);
        until_ready(w);
        show(w, [&] { ads.ShowAmmoPackAd(); });
        ASSERT_EQ(watch_showing_ad(w.world), "");
        w.frames(1);
        EXPECT_EQ(level.shooter->JOZZZZ, 5 + 20 * watched);
        EXPECT_EQ(prefs().get_int(progress_keys::fireball_count, -1), 5 + 20 * watched);
    }
}

// ---------------------------------------------------------------- RewardedAdManager
TEST(RewardedAdManager, AWatchedAdGivesThreeLivesStoredAtOnceAndRestartsWhenTheNextAdIsReady) {
    AdsWorld w;
    Level level(w);
    auto& m = w.add<RewardedAdManager>();
    until_ready(w);
    ASSERT_TRUE(m.sdkInitialized);
    ASSERT_TRUE(m.adReady);
    EXPECT_EQ(m.coinManager.get(), level.lives);
    show(w, [&] { m.ShowAd(); });
    // The ad is spent as soon as it shows, so a further press cannot show it again.
    EXPECT_FALSE(m.adReady);
    ASSERT_EQ(watch_showing_ad(w.world), "");
    w.frames(1);
    EXPECT_EQ(w.log.count(kManagerReward), 1u);
    EXPECT_EQ(level.lives->forsa, 3);
    EXPECT_EQ(prefs().get_int(progress_keys::lives, -1), 3);
    EXPECT_FALSE(prefs().dirty()) << "flushed";
    // One frame has passed since the ad ended and the next one needs 0.5 s to load, so the restart
    // is still waiting.
    EXPECT_TRUE(m.restart_pending());
    EXPECT_TRUE(w.log.contains("🔁 الإعلان أغلق. إعادة التحميل..."));
}

TEST(RewardedAdManager, EveryAdWatchedToItsEndPaysOnceMore) {
    AdsWorld w;
    Level level(w);
    auto& m = w.add<RewardedAdManager>();
    for (int watched = 1; watched <= 4; ++watched) {
        SCOPED_TRACE(watched);
        // The restart held back by the previous round falls due here, when the next ad is ready.
        // This bare world has no scene to load again, so the pointers in level stay valid.
        until_ready(w);
        // Reset each round, since otherwise the 3 lives of the previous round would satisfy the
        // check below without a new payment.
        level.lives->forsa = 0;
        show(w, [&] { m.ShowAd(); });
        ASSERT_EQ(watch_showing_ad(w.world), "");
        w.frames(1);
        // The log is not cleared between rounds, so the count grows by one with each watched ad.
        EXPECT_EQ(w.log.count(kManagerReward), static_cast<std::size_t>(watched));
        EXPECT_EQ(level.lives->forsa, 3);
    }
}

TEST(RewardedAdManager, NoLivesForAnAdClosedEarlyFailingToShowOrNotLoaded) {
    const char* modes[] = {"fill", "fail-to-show", "no-fill", "error"};
    for (const char* mode : modes) {
        SCOPED_TRACE(mode);
        AdsWorld w(mode);
        Level level(w);
        auto& m = w.add<RewardedAdManager>();
        until_ready(w);
        show(w, [&] { m.ShowAd(); });
        // True only in the "fill" mode; in the others no ad opened and there is nothing to close.
        if (w.ad_showing()) {
            ASSERT_EQ(w.close_ad(), "");
        }
        w.run_seconds(1.0f);
        EXPECT_EQ(w.log.count(kManagerReward), 0u);
        EXPECT_EQ(level.lives->forsa, 1);
        EXPECT_EQ(prefs().get_int(progress_keys::lives, -1), 1);
        // In "fill" the next ad has loaded by now, so this also shows that an early close leaves
        // no restart behind.
        EXPECT_FALSE(m.restart_pending());
    }
}

TEST(RewardedAdManager, OfflineOneRequestAtATimeAndBoundedRetriesUntilAskedAgain) {
    AdsWorld w("offline");
    auto& m = w.add<RewardedAdManager>();
    // Past the network's 0.1 s start, so the start-up load has been made and has failed before the
    // first press.
    w.run_seconds(0.3f);
    for (int i = 0; i < 5; ++i) m.ShowAd();
    w.run_seconds(30.0f);
    // The start-up load, the first press's (the first had failed), three
    // retries; the other presses joined the request on its way.
    EXPECT_EQ(w.log.count(kManagerLoading), 5u);
    // Each of the five presses logs this line, whether or not it started a request.
    EXPECT_EQ(w.log.count("🚫 الإعلان غير جاهز. سيتم إعادة المحاولة."), 5u);
    w.log.clear();
    m.ShowAd();  // asked again: a fresh set of retries
    w.run_seconds(30.0f);
    // The press's own request and three retries; the log was cleared, so the earlier five are not
    // counted.
    EXPECT_EQ(w.log.count(kManagerLoading), 4u);
}

TEST(RewardedAdManager, LoadingBeforeTheNetworkIsReadyOnlyWarns) {
    AdsWorld w;
    auto& m = w.add<RewardedAdManager>();
    // A single frame starts the manager but is shorter than the network's 0.1 s start.
    w.frames(1);
    m.LoadAd();
    EXPECT_TRUE(w.log.contains("⏳ لم تكتمل التهيئة بعد."));
    // The early call is dropped and not remembered as a request in progress, which would make
    // later presses wait for an answer that never comes.
    EXPECT_FALSE(m.is_loading());
}

}  // namespace
}  // namespace afus
