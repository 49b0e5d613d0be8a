/*
 * Loads a rewarded ad, shows it on request and pays the reward whose key was stored when the show
 * began. A button reaches ShowAdWithReward(), the ad's reward callback leads to
 * HandleUserEarnedReward(), and closing the ad drops the key and loads the next one. loading_
 * holds the ad being requested and rewardedAd the one that arrived; on_loaded() moves it from the
 * first to the second. The front ends at the end of the file hold no ad state and only pass a
 * choice to the controller.
 */
#include "ads/rewarded/reward_ad_controller.h"

#include "ads/rewarded/rewards.h"
#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RewardAdController)
AFUS_DEFINE_COMPONENT(RewardAdUI)
AFUS_DEFINE_COMPONENT(SomeOtherScript)

// ---------------------------------------------------------------- RewardAdController
void RewardAdController::describe(Describe<RewardAdController>& d) {
    AFUS_FIELD(d, adUnitId);
    AFUS_FIELD(d, playerAttack);
    AFUS_FIELD(d, uuh);
    AFUS_FIELD(d, rewardKey);
    AFUS_FIELD(d, isAdReady);
    AFUS_FIELD(d, coinManager);
    AFUS_FIELD(d, NnAds);
    d.method("ShowLifeBonusAd", &RewardAdController::ShowLifeBonusAd)
        .method("ShowAmmoPackAd", &RewardAdController::ShowAmmoPackAd)
        .method("ShowCoinMultiplierAd", &RewardAdController::ShowCoinMultiplierAd)
        .method("ShowAdWithReward", &RewardAdController::ShowAdWithReward)
        .method("RestartAfterDelay", &RewardAdController::RestartAfterDelay)
        .method("LoadRewardedAd", &RewardAdController::LoadRewardedAd)
        .method("HandleAdClosed", &RewardAdController::HandleAdClosed)
        .method("GrantRewardAndRestart", &RewardAdController::GrantRewardAndRestart);
}

void RewardAdController::start() {
    if (adUnitId.empty()) adUnitId = ad_units().rewarded;
    // Both lookups replace whatever a scene stored in these fields.
    coinManager = world().find_first_of_type<Sihaaa>();
    NnAds = world().find_first_of_type<BannerAdManager>();
    if (uuh.get() && !rewards::is_player_health(uuh.get()))
        log_warning("RewardAdController: uuh is not a GameOverr; the scene's first one is used");
    // An empty uuh is resolved without a warning; only a reference of the wrong class is logged
    // first.
    uuh = rewards::player_health(world(), uuh.get());
    AdsSystem::of(world()).initialize([this](const AdsInitStatus&) { LoadRewardedAd(); }, this);
}

void RewardAdController::on_destroy() {
    if (rewardedAd) rewardedAd->destroy();
    rewardedAd.reset();
    loading_.reset();
}

void RewardAdController::ShowLifeBonusAd() { ShowAdWithReward(std::string(kLifeBonus)); }
void RewardAdController::ShowAmmoPackAd() { ShowAdWithReward(std::string(kAmmoPack)); }
void RewardAdController::ShowCoinMultiplierAd() { ShowAdWithReward(std::string(kCoinMultiplier)); }

void RewardAdController::LoadRewardedAd() {
    // A running request answers for every caller; a showing ad keeps its
    // slot until it closes (dropping it would end it with no closed event).
    if (loading_ || (rewardedAd && rewardedAd->is_showing())) return;
    // From here until on_loaded() a request to show is refused, even if an older ad still sits in
    // rewardedAd.
    isAdReady = false;
    // A load asked for by hand replaces the waiting retry. Emptying the handle matters too,
    // because ShowAdWithReward() reads a valid one as a load still to come.
    stop_sequence(retry_sequence_);
    retry_sequence_ = {};
    loading_ = AdsSystem::of(world()).create_rewarded(adUnitId);
    loading_->on_loaded = [this] { on_loaded(); };
    loading_->on_load_failed = [this](const AdError& e) { on_load_failed(e); };
    loading_->load();
}

void RewardAdController::on_loaded() {
    if (rewardedAd) rewardedAd->destroy();
    // The move also empties loading_, which lets the next LoadRewardedAd() past its guard.
    rewardedAd = std::move(loading_);
    loading_.reset();
    // The next failure starts again from the shortest delay, 2 seconds.
    retry_.reset();
    isAdReady = true;
    log_message("✅ الإعلان التحفيزي تم تحميله.");
    rewardedAd->on_closed = [this] { HandleAdClosed(); };
    rewardedAd->on_failed_to_show = [this](const AdError& e) {
        log_error("❌ فشل عرض الإعلان: " + e.to_string());
        rewardKey.clear();
        LoadRewardedAd();
    };
}

void RewardAdController::on_load_failed(const AdError& error) {
    // Cleared before the retry is planned, or the later LoadRewardedAd() would take this failed
    // request for a running one and return. When next_delay() gives nothing, no sequence starts
    // and the handle stays empty.
    loading_.reset();
    log_error("❌ فشل تحميل الإعلان التحفيزي: " + error.to_string());
    if (std::optional<float> delay = retry_.next_delay()) retry_sequence_ = start_sequence(retry_after(*delay));
}

Sequence RewardAdController::retry_after(float real_seconds) {
    co_await wait_real_seconds(real_seconds);
    // LoadRewardedAd() stops whatever retry_sequence_ refers to, which would be this running
    // sequence, so the handle is emptied first.
    retry_sequence_ = {};
    LoadRewardedAd();
}

// A reward has to arrive before this call, since it is the stored key that decides what is paid.
void RewardAdController::HandleAdClosed() {
    log_message("🔁 الإعلان أُغلق. إعادة التحميل...");
    rewardKey.clear();  // an ad closed before its end earned nothing
    LoadRewardedAd();
}

// The key is stored only when the ad can really be shown, so a refused request leaves no key
// behind for a later ad.
void RewardAdController::ShowAdWithReward(const std::string& rewardType) {
    if (isAdReady && rewardedAd && rewardedAd->can_show()) {
        rewardKey = rewardType;
        // Cleared before show(), so a second press cannot overwrite the key of the ad on screen.
        isAdReady = false;
        // The first show gets number 1 while paid_show_ is 0, so its reward pays and sets
        // paid_show_ to 1. A repeated callback carrying 1 is ignored, and the next show, number 2,
        // pays again.
        const int show = ++shows_;
        rewardedAd->show([this, show](const AdReward& reward) {
            if (show == paid_show_) return;  // one reward per ad watched
            paid_show_ = show;
            HandleUserEarnedReward(reward);
        });
        return;
    }
    log_warning("⚠️ الإعلان غير جاهز.");
    // Nothing on its way (the loads failed and their retries are spent): a
    // player asking again earns the network a fresh set of retries.
    if (!loading_ && !retry_sequence_.valid() && !(rewardedAd && rewardedAd->is_showing())) {
        retry_.reset();
        LoadRewardedAd();
    }
}

void RewardAdController::HandleUserEarnedReward(const AdReward&) {
    // The key is taken out before anything is paid, so it serves one reward. The clear() is needed
    // because a moved-from string has no guaranteed content.
    const std::string key = std::move(rewardKey);
    rewardKey.clear();
    if (key == kLifeBonus) {
        log_message("🎉 حياة إضافية!");
        rewards::restore_lives(coinManager.get());
        GrantRewardAndRestart();
    } else if (key == kAmmoPack) {
        log_message("🔫 +20 ذخيرة!");
        rewards::add_fireballs(world());
    } else if (key == kCoinMultiplier) {
        log_message("💰 مضاعفة العملات!");
        // In a scene without a banner manager this reward has no effect beyond the log line.
        if (BannerAdManager* banner = NnAds.get()) banner->HideBannerTemporarily();
    } else {
        log_message("🪙 مكافأة غير معروفة.");
    }
}

void RewardAdController::GrantRewardAndRestart() { start_sequence(life_restart()); }

Sequence RewardAdController::life_restart() {
    // Real seconds: a paused game (time scale 0) must not hold back a reward.
    co_await wait_real_seconds(kLifeRestartDelay);
    // Death is checked after the wait, not before it, so a player who is alive by then keeps the
    // running level.
    if (rewards::player_dead(uuh.get())) world().system<SceneManager>().request_reload();
}

// Unlike the life bonus restart, this one does not ask whether the player is dead.
void RewardAdController::RestartAfterDelay() { start_sequence(restart_sequence()); }

Sequence RewardAdController::restart_sequence() {
    co_await wait_real_seconds(kRestartDelay);
    SceneManager& scenes = world().system<SceneManager>();
    // A scene opened by its file (a fixture) has no build index.
    if (scenes.active_scene_index() >= 0) scenes.request_load_by_index(scenes.active_scene_index());
    else scenes.request_reload();
}

// ---------------------------------------------------------------- RewardAdUI
void RewardAdUI::describe(Describe<RewardAdUI>& d) {
    AFUS_FIELD(d, adController);
    d.method("RequestExtraLife", &RewardAdUI::RequestExtraLife)
        .method("RequestAmmo", &RewardAdUI::RequestAmmo)
        .method("RequestDoubleCoins", &RewardAdUI::RequestDoubleCoins);
}

// The three requests pass the controller's own constants, the same ones HandleUserEarnedReward()
// compares with, so the keys cannot drift apart.
void RewardAdUI::RequestExtraLife() { request(RewardAdController::kLifeBonus); }
void RewardAdUI::RequestAmmo() { request(RewardAdController::kAmmoPack); }
void RewardAdUI::RequestDoubleCoins() { request(RewardAdController::kCoinMultiplier); }

void RewardAdUI::request(std::string_view key) {
    RewardAdController* c = adController.get();
    // There is no search for a controller here: the scene must set adController, or the press ends
    // at this check.
    AFUS_FAIL_SOFT(c, "no adController set");
    c->ShowAdWithReward(std::string(key));
}

// ---------------------------------------------------------------- SomeOtherScript
void SomeOtherScript::describe(Describe<SomeOtherScript>& d) {
    AFUS_FIELD(d, adController);
    d.method("OnButton1Click", &SomeOtherScript::OnButton1Click)
        .method("OnButton2Click", &SomeOtherScript::OnButton2Click)
        .method("OnButton3Click", &SomeOtherScript::OnButton3Click);
}

// The lookup runs once and replaces a reference set in the scene; a controller that appears later
// is not picked up.
void SomeOtherScript::start() { adController = world().find_first_of_type<RewardAdController>(); }

// Gives null after reporting the missing controller, and the click handlers then do nothing.
RewardAdController* SomeOtherScript::controller() {
    RewardAdController* c = adController.get();
    AFUS_FAIL_SOFT(c, "the scene has no RewardAdController", nullptr);
    return c;
}

void SomeOtherScript::OnButton1Click() {
    if (RewardAdController* c = controller()) c->ShowLifeBonusAd();
}
void SomeOtherScript::OnButton2Click() {
    if (RewardAdController* c = controller()) c->ShowAmmoPackAd();
}
void SomeOtherScript::OnButton3Click() {
    if (RewardAdController* c = controller()) c->ShowCoinMultiplierAd();
}

}  // namespace afus
