/*
 * Keeps one banner, one interstitial and one rewarded ad for a level, all made through the
 * AdsSystem of the world. A full-screen ad passes through two slots: a request waits in its
 * loading_ pointer and moves to the public pointer when on_loaded runs, so the show methods only
 * ever see ads that have arrived. The Request methods take their unit straight from ad_units(),
 * while the Load methods let adUnitId override it. A banner has no second slot; its view is
 * created first and loaded by a separate call to LoadAd.
 */
#include "ads/ad_manager.h"

#include "ads/ad_support.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace afus {

AFUS_DEFINE_COMPONENT(AdManager)

void AdManager::describe(Describe<AdManager>& d) {
    AFUS_FIELD(d, adUnitId);
    AFUS_FIELD(d, tt);
    AFUS_FIELD(d, loadLevel);
    d.method("ShowInterstitialAd", &AdManager::ShowInterstitialAd)
        .method("LoadInterstitialAd", &AdManager::LoadInterstitialAd)
        .method("LoadRewardedAd", &AdManager::LoadRewardedAd)
        .method("ShowRewardedAd", &AdManager::ShowRewardedAd)
        .method("RequestBanner", &AdManager::RequestBanner)
        .method("RequestInterstitial", &AdManager::RequestInterstitial)
        .method("RequestRewarded", &AdManager::RequestRewarded)
        .method("LoadAd", &AdManager::LoadAd)
        .method("DestroyAd", &AdManager::DestroyAd);
}

// With adUnitId "x", LoadRewardedAd asks for "x", while RequestRewarded does not come through here
// and still asks for the settings unit.
std::string AdManager::unit_or(const std::string& settings_unit) const {
    return adUnitId.empty() ? settings_unit : adUnitId;
}

// RequestBanner only creates the view, and LoadAd then finds it and loads it. For that reason
// adUnitId has no effect on any of the ads requested here.
void AdManager::start() {
    AdsSystem::of(world()).initialize({}, this);
    RequestBanner();
    RequestInterstitial();
    RequestRewarded();
    LoadAd();
}

void AdManager::on_destroy() {
    // The cast to the common base gives the three pointers one type, which the braced list needs.
    // Slots that were never filled are null and skipped.
    for (auto* ad : {static_cast<AdObject*>(bannerView.get()), static_cast<AdObject*>(interstitialAd.get()),
                     static_cast<AdObject*>(rewardedAd.get())})
        if (ad) ad->destroy();
    bannerView.reset();
    interstitialAd.reset();
    rewardedAd.reset();
    loading_interstitial_.reset();
    loading_rewarded_.reset();
}

// ---------------------------------------------------------------- banner
void AdManager::RequestBanner() {
    log_message("Creating banner view");
    // A repeated call replaces the view, and the new one stays unloaded until LoadAd.
    if (bannerView) DestroyAd();
    bannerView = AdsSystem::of(world()).create_banner(ad_units().banner, AdSize::banner(), AdPosition::Top);
}

void AdManager::LoadAd() {
    if (!bannerView) {
        log_message("Creating banner view");
        bannerView = AdsSystem::of(world()).create_banner(unit_or(ad_units().banner), AdSize::banner(), AdPosition::Top);
    }
    log_message("Loading banner ad.");
    bannerView->load();
}

void AdManager::DestroyAd() {
    if (!bannerView) return;
    log_message("Destroying banner view.");
    bannerView->destroy();
    bannerView.reset();
}

// ---------------------------------------------------------------- interstitial
void AdManager::RequestInterstitial() {
    log_message("Creating interstitial view");
    load_interstitial(ad_units().interstitial);
}

void AdManager::LoadInterstitialAd() { load_interstitial(unit_or(ad_units().interstitial)); }

// Gives up a loaded ad before asking for the next, so interstitial_ready() is false until the new
// one arrives, and stays false if it fails.
void AdManager::load_interstitial(const std::string& unit) {
    if (interstitialAd) {
        interstitialAd->destroy();
        interstitialAd.reset();
    }
    log_message("Loading the interstitial ad.");
    loading_interstitial_ = AdsSystem::of(world()).create_interstitial(unit);
    // The callbacks hold a raw pointer used for comparison and the response text; a shared_ptr
    // captured in the ad's own callback would keep the ad alive through itself.
    InterstitialAd* request = loading_interstitial_.get();
    // Both callbacks are set before load(), so an answer that came during that call would still be
    // handled.
    loading_interstitial_->on_loaded = [this, request] {
        if (loading_interstitial_.get() != request) return;  // a newer request replaced it
        log_message("Interstitial ad loaded with response : " + request->response_info());
        interstitialAd = std::move(loading_interstitial_);
    };
    loading_interstitial_->on_load_failed = [this, request](const AdError& e) {
        if (loading_interstitial_.get() != request) return;
        log_error("interstitial ad failed to load an ad with error : " + e.to_string());
        loading_interstitial_.reset();
    };
    loading_interstitial_->load();
}

void AdManager::ShowInterstitialAd() {
    if (interstitial_ready()) {
        log_message("Showing interstitial ad.");
        interstitialAd->show();
    } else {
        log_error("Interstitial ad is not ready yet.");
    }
}

// ---------------------------------------------------------------- rewarded
void AdManager::RequestRewarded() { load_rewarded(ad_units().rewarded); }

void AdManager::LoadRewardedAd() { load_rewarded(unit_or(ad_units().rewarded)); }

// Follows the same steps as load_interstitial, with its own pair of slots, so the two kinds can
// load at the same time without disturbing each other.
void AdManager::load_rewarded(const std::string& unit) {
    if (rewardedAd) {
        rewardedAd->destroy();
        rewardedAd.reset();
    }
    log_message("Loading the rewarded ad.");
    loading_rewarded_ = AdsSystem::of(world()).create_rewarded(unit);
    RewardedAd* request = loading_rewarded_.get();
    loading_rewarded_->on_loaded = [this, request] {
        if (loading_rewarded_.get() != request) return;
        log_message("Rewarded ad loaded with response : " + request->response_info());
        rewardedAd = std::move(loading_rewarded_);
    };
    loading_rewarded_->on_load_failed = [this, request](const AdError& e) {
        if (loading_rewarded_.get() != request) return;
        log_error("Rewarded ad failed to load an ad with error : " + e.to_string());
        loading_rewarded_.reset();
    };
    loading_rewarded_->load();
}

// Without a ready ad this returns silently and gives no reward, where ShowInterstitialAd logs an
// error.
void AdManager::ShowRewardedAd() {
    if (!rewarded_ready()) return;
    rewardedAd->show([this](const AdReward& reward) {
        log_message("Rewarded ad rewarded the user. Type: " + reward.type + ", amount: " + format_amount(reward.amount) +
                    ".");
        // The two effects are independent: an unset tt does not stop the level load, and an empty
        // loadLevel still lets tt appear.
        if (Object* o = tt.get()) o->set_active(true);
        if (!loadLevel.empty()) world().system<SceneManager>().request_load(loadLevel);
    });
}

}  // namespace afus
