#include "ads/rewarded/rewarded_ad_manager.h"

#include "ads/rewarded/rewards.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RewardedAdManager)

void RewardedAdManager::describe(Describe<RewardedAdManager>& d) {
    AFUS_FIELD(d, adUnitId);
    AFUS_FIELD(d, adReady);
    AFUS_FIELD(d, coinManager);
    AFUS_FIELD(d, sdkInitialized);
    d.method("ShowAd", &RewardedAdManager::ShowAd)
        .method("LoadAd", &RewardedAdManager::LoadAd)
        .method("RetryLoadAd", &RewardedAdManager::RetryLoadAd)
        .method("GrantRewardAndRestart", &RewardedAdManager::GrantRewardAndRestart);
}

void RewardedAdManager::start() {
    if (adUnitId.empty()) adUnitId = ad_units().rewarded;
    coinManager = world().find_first_of_type<Sihaaa>();
    start_sequence(InitializeAdsWithRetry());
}

void RewardedAdManager::on_destroy() {
    if (rewardedAd) rewardedAd->destroy();
    rewardedAd.reset();
    loading_.reset();
}

Sequence RewardedAdManager::InitializeAdsWithRetry() {
    for (;;) {
        init_arrived_ = false;
        AdsSystem::of(world()).initialize(
            [this](const AdsInitStatus& status) {
                sdkInitialized = status.ready;
                if (status.ready) log_message("✅ Ads SDK initialized: " + status.description);
                init_arrived_ = true;
            },
            this);
        co_await wait_until([this] { return init_arrived_; });
        if (sdkInitialized) break;
        log_warning("❗ فشل التهيئة، إعادة المحاولة بعد 2 ثانية...");
        co_await wait_real_seconds(kInitRetrySeconds);
    }
    LoadAd();
}

void RewardedAdManager::LoadAd() {
    if (!sdkInitialized) {
        log_warning("⏳ لم تكتمل التهيئة بعد.");
        return;
    }
    // A running request answers for every caller; a showing ad keeps its
    // slot until it closes (dropping it would end it with no closed event).
    if (loading_ || (rewardedAd && rewardedAd->is_showing())) return;
    stop_sequence(retry_sequence_);
    retry_sequence_ = {};
    log_message("🔄 جاري تحميل الإعلان...");
    loading_ = AdsSystem::of(world()).create_rewarded(adUnitId);
    loading_->on_loaded = [this] { on_loaded(); };
    loading_->on_load_failed = [this](const AdError& e) { on_load_failed(e); };
    loading_->load();
}

void RewardedAdManager::on_loaded() {
    if (rewardedAd) rewardedAd->destroy();
    rewardedAd = std::move(loading_);
    loading_.reset();
    retry_.reset();
    adReady = true;
    log_message("✅ الإعلان جاهز.");
    rewardedAd->on_closed = [this] {
        log_message("🔁 الإعلان أغلق. إعادة التحميل...");
        adReady = false;
        LoadAd();
    };
    // Without this a network that cannot present the ad would leave the
    // button dead for the rest of the level.
    rewardedAd->on_failed_to_show = [this](const AdError& e) {
        log_error("❌ فشل عرض الإعلان: " + e.to_string());
        adReady = false;
        LoadAd();
    };
}

void RewardedAdManager::on_load_failed(const AdError& error) {
    loading_.reset();
    log_error("❌ فشل تحميل الإعلان: " + error.to_string());
    adReady = false;
    RetryLoadAd();
}

void RewardedAdManager::RetryLoadAd() {
    stop_sequence(retry_sequence_);  // one retry chain at most
    retry_sequence_ = {};
    if (std::optional<float> delay = retry_.next_delay()) retry_sequence_ = start_sequence(retry_after(*delay));
}

Sequence RewardedAdManager::retry_after(float real_seconds) {
    co_await wait_real_seconds(real_seconds);
    retry_sequence_ = {};
    LoadAd();
}

void RewardedAdManager::ShowAd() {
    if (adReady && rewardedAd && rewardedAd->can_show()) {
        log_message("📺 عرض الإعلان...");
        const int show = ++shows_;
        rewardedAd->show([this, show](const AdReward&) { on_earned(show); });
        adReady = false;
        return;
    }
    log_warning("🚫 الإعلان غير جاهز. سيتم إعادة المحاولة.");
    retry_.reset();  // a player asking again earns the network a fresh set of retries
    LoadAd();
}

void RewardedAdManager::on_earned(int show) {
    if (show == paid_show_) return;  // one reward per ad watched
    paid_show_ = show;
    log_message("🎉 المستخدم حصل على المكافأة!");
    GrantRewardAndRestart();
}

void RewardedAdManager::GrantRewardAndRestart() {
    rewards::restore_lives(coinManager.get());
    if (restart_pending_) return;  // the restart already on its way serves this reward too
    restart_pending_ = true;
    start_sequence(restart_when_ready());
}

Sequence RewardedAdManager::restart_when_ready() {
    // Real seconds: a paused game (time scale 0) must not hold back a reward.
    co_await wait_real_seconds(kRestartDelay);
    co_await wait_until([this] { return adReady; });
    world().system<SceneManager>().request_reload();
}

}  // namespace afus
