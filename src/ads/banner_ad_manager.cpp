/*
 * Loads a banner and applies a pause whose end lives in the preferences. Control runs from the
 * network's ready callback through a delayed LoadBannerAd to on_loaded, then to CheckIfShouldHide,
 * which either shows the banner or schedules ShowBanner for later. HideBannerTemporarily starts a
 * pause by writing the stored key, and ShowBanner ends it by deleting that key.
 */
#include "ads/banner_ad_manager.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "progress/keys/progress_keys.h"

namespace afus {

AFUS_DEFINE_COMPONENT(BannerAdManager)

namespace {

constexpr std::string_view kKey = progress_keys::banner_hide_until;

}  // namespace

void BannerAdManager::describe(Describe<BannerAdManager>& d) {
    AFUS_FIELD(d, bannerAdUnitId);
    // The names "LoadBannerAd" and "ShowBanner" are also written out in the invoke_later and
    // cancel_invoke calls below, so a rename has to reach those too.
    d.method("HideBannerTemporarily", &BannerAdManager::HideBannerTemporarily)
        .method("ShowBanner", &BannerAdManager::ShowBanner)
        .method("LoadBannerAd", &BannerAdManager::LoadBannerAd)
        .method("CheckIfShouldHide", &BannerAdManager::CheckIfShouldHide);
}

void BannerAdManager::start() {
    if (bannerAdUnitId.empty()) bannerAdUnitId = ad_units().banner;
    AdsSystem::of(world()).initialize([this](const AdsInitStatus&) { invoke_later("LoadBannerAd", 1.5f); }, this);
}

void BannerAdManager::on_destroy() {
    if (bannerView) bannerView->destroy();
    bannerView.reset();
}

std::optional<std::int64_t> BannerAdManager::stored_pause_end() {
    PrefsStore& store = prefs();
    if (!store.has_key(kKey)) return std::nullopt;
    std::optional<std::int64_t> until = parse_ticks(store.get_string_view(kKey));
    if (!until) {
        // The entry is fetched before the key is deleted, so that the warning can still show its
        // type and value.
        std::optional<PrefsEntry> entry = store.find_entry(kKey);
        log_warning("BannerAdManager: stored \"" + std::string(kKey) + "\" is not a tick count (" +
                    (entry ? std::string(prefs_type_name(entry->type)) + " \"" + format_prefs_value(*entry) + "\""
                           : std::string("unreadable")) +
                    "); it counts as no pause and is deleted");
        store.delete_key(kKey);
    }
    return until;
}

void BannerAdManager::LoadBannerAd() {
    // Stops a retry still waiting from an earlier failure, so that a call from elsewhere does not
    // end in two loads.
    stop_sequence(retry_sequence_);
    if (bannerView) bannerView->destroy();
    bannerView = AdsSystem::of(world()).create_banner(bannerAdUnitId, AdSize::banner(), AdPosition::Top);
    // Hidden from the start while a pause is pending, so that it does not
    // flash for a frame before CheckIfShouldHide hides it.
    if (std::optional<std::int64_t> until = stored_pause_end(); until && utc_now_ticks() < *until) bannerView->hide();
    bannerView->on_loaded = [this] {
        // A success restores all three retries for the next failure.
        retry_.reset();
        log_message("✅ Banner Ad Loaded.");
        CheckIfShouldHide();
    };
    bannerView->on_load_failed = [this](const AdError& e) {
        log_error("❌ Failed to load banner: " + e.message);
        // Once the retries are spent next_delay() gives nothing, and no further sequence starts.
        if (std::optional<float> delay = retry_.next_delay()) retry_sequence_ = start_sequence(retry_after(*delay));
    };
    bannerView->load();
}

Sequence BannerAdManager::retry_after(float real_seconds) {
    co_await wait_real_seconds(real_seconds);
    LoadBannerAd();
}

void BannerAdManager::CheckIfShouldHide() {
    if (std::optional<std::int64_t> until = stored_pause_end()) {
        const std::int64_t now = utc_now_ticks();
        if (now < *until) {
            if (bannerView) bannerView->hide();
            // An end 900,000,000 ticks ahead gives 90 seconds; one that lies an hour ahead gives
            // 3600, which the next line cuts to 180.
            double remaining = static_cast<double>(*until - now) / static_cast<double>(kTicksPerSecond);
            remaining = std::min(remaining, static_cast<double>(kPauseSeconds));
            log_message("⏳ Banner hidden, will show in " + format_one_decimal(remaining) + " seconds.");
            // Drops a show scheduled earlier, so that only the delay just worked out counts.
            cancel_invoke("ShowBanner");
            invoke_later("ShowBanner", static_cast<float>(remaining));
            return;
        }
    }
    // Reached with no stored end, an unreadable one or one already past.
    ShowBanner();
}

// Does not look at the clock: any call ends the pause, even one with time left, and the key goes
// even when no banner exists.
void BannerAdManager::ShowBanner() {
    if (bannerView) bannerView->show();
    log_message("📢 Banner shown.");
    prefs().delete_key(kKey);  // not flushed: a kill now finds an end in the past, which shows at once
}

void BannerAdManager::HideBannerTemporarily() {
    // The cast keeps the sum in whole 64-bit ticks, since a float could not hold so large a count
    // exactly. The pause adds 180 * 10,000,000 = 1,800,000,000 ticks.
    const std::int64_t until = utc_now_ticks() + static_cast<std::int64_t>(kPauseSeconds) * kTicksPerSecond;
    PrefsStore& store = prefs();
    store.set_string(kKey, std::to_string(until));
    // Written out at once, so that the pause survives if the game is closed before it ends.
    store.flush();
    if (bannerView) bannerView->hide();
    log_message("🔕 Banner hidden for 3 minutes (saved across scenes).");
    cancel_invoke("ShowBanner");
    invoke_later("ShowBanner", kPauseSeconds);
}

}  // namespace afus
