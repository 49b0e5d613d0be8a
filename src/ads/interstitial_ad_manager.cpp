#include "ads/interstitial_ad_manager.h"

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(InterstitialAdManager)

void InterstitialAdManager::describe(Describe<InterstitialAdManager>& d) {
    AFUS_FIELD(d, adUnitId);
    AFUS_FIELD(d, Nnpause);
    d.method("ShowAd", &InterstitialAdManager::ShowAd)
        .method("NnnnPause", &InterstitialAdManager::NnnnPause)
        .method("LoadAd", &InterstitialAdManager::LoadAd)
        .method("PauseGame", &InterstitialAdManager::PauseGame)
        .method("ResumeGame", &InterstitialAdManager::ResumeGame);
}

void InterstitialAdManager::start() {
    if (adUnitId.empty()) adUnitId = ad_units().interstitial;
    AdsSystem::of(world()).initialize([this](const AdsInitStatus&) { invoke_later("LoadAd", 2.0f); }, this);
}

void InterstitialAdManager::on_destroy() {
    // Going away under a showing ad must not leave the game paused.
    ResumeGame();
    if (interstitialAd) interstitialAd->destroy();
    interstitialAd.reset();
    loading_.reset();
}

void InterstitialAdManager::NnnnPause() { Nnpause = true; }

void InterstitialAdManager::LoadAd() {
    // A showing ad keeps its slot until it closes (dropping it would take it
    // off the screen with no closed event); a running request answers for both.
    if (loading_ || (interstitialAd && interstitialAd->is_showing())) return;
    stop_sequence(retry_sequence_);
    log_message("📥 جاري تحميل الإعلان...");
    loading_ = AdsSystem::of(world()).create_interstitial(adUnitId);
    loading_->on_loaded = [this] { on_loaded(); };
    loading_->on_load_failed = [this](const AdError& e) { on_load_failed(e); };
    loading_->load();
}

void InterstitialAdManager::on_loaded() {
    if (interstitialAd) interstitialAd->destroy();
    interstitialAd = std::move(loading_);
    loading_.reset();
    retry_.reset();
    log_message("✅ تم تحميل الإعلان بنجاح");
    interstitialAd->on_opened = [this] { PauseGame(); };
    interstitialAd->on_closed = [this] {
        log_message("ℹ️ تم إغلاق الإعلان - جاري إعادة التحميل");
        ResumeGame();
        LoadAd();
    };
    interstitialAd->on_failed_to_show = [this](const AdError& e) {
        log_warning("⚠️ فشل عرض الإعلان: " + e.to_string());
        ResumeGame();
        LoadAd();
    };
}

void InterstitialAdManager::on_load_failed(const AdError& error) {
    loading_.reset();
    log_warning("❌ فشل تحميل الإعلان: " + error.to_string());
    if (std::optional<float> delay = retry_.next_delay()) retry_sequence_ = start_sequence(retry_after(*delay));
}

Sequence InterstitialAdManager::retry_after(float real_seconds) {
    co_await wait_real_seconds(real_seconds);
    LoadAd();
}

void InterstitialAdManager::ShowAd() {
    if (interstitialAd && interstitialAd->is_showing()) return;  // already on the screen
    if (is_ready()) {
        interstitialAd->show();
        return;
    }
    log_message("⚠️ الإعلان غير جاهز، جاري تحميله...");
    retry_.reset();  // a player asking again earns the network a fresh set of retries
    LoadAd();
}

void InterstitialAdManager::PauseGame() {
    if (Nnpause || paused_) return;
    Time& time = world().time();
    scale_before_pause_ = time.time_scale;
    time.time_scale = 0;
    paused_ = true;
    log_message("⏸️ اللعبة توقفت بعد انتهاء الإعلان");
}

void InterstitialAdManager::ResumeGame() {
    if (!paused_) return;
    paused_ = false;
    // Only undo our own pause: a scale someone else set meanwhile stays.
    Time& time = world().time();
    if (time.time_scale == 0) time.time_scale = scale_before_pause_;
    log_message("▶️ اللعبة تستأنف بعد الإعلان");
}

}  // namespace afus
