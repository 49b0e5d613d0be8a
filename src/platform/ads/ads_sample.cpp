/*
 * Turns button calls into ad requests and reports what becomes of them. A load call makes a new ad
 * through AdsSystem, attaches callbacks that end in note(), and starts the request; a show call
 * acts on whatever ad is held at that moment. The answers run in a later AdsSystem::begin_frame,
 * so a line such as "banner loaded" never appears during the press that asked for it. The
 * callbacks capture `this`, which is why the ads are let go in on_destroy().
 */
#include "platform/ads/ads_sample.h"

#include "platform/core/log.h"
#include "platform/ui/graphic.h"

namespace afus {

AFUS_DEFINE_COMPONENT(AdsSampleConsole)

void AdsSampleConsole::describe(Describe<AdsSampleConsole>& d) {
    // The exposed names are strings of their own (banner_on_start is "bannerOnStart"), so renaming
    // a member leaves them as they are.
    d.field("console", &AdsSampleConsole::console)
        .field("lines", &AdsSampleConsole::lines)
        .field("bannerOnStart", &AdsSampleConsole::banner_on_start)
        .field("rewardsEarned", &AdsSampleConsole::rewards_earned)
        .method("LoadBanner", &AdsSampleConsole::load_banner)
        .method("ShowBanner", &AdsSampleConsole::show_banner)
        .method("HideBanner", &AdsSampleConsole::hide_banner)
        .method("DestroyBanner", &AdsSampleConsole::destroy_banner)
        .method("LoadInterstitial", &AdsSampleConsole::load_interstitial)
        .method("ShowInterstitial", &AdsSampleConsole::show_interstitial)
        .method("LoadRewarded", &AdsSampleConsole::load_rewarded)
        .method("ShowRewarded", &AdsSampleConsole::show_rewarded);
}

void register_ads_components() { register_component<AdsSampleConsole>(); }

void AdsSampleConsole::note(const std::string& line) {
    log_message("Ads: " + line);
    // With `lines` at 8 the ninth line pushes out the first. Zero or a negative value counts as 1,
    // so the newest line stays, and the loop also trims several at once after `lines` was lowered.
    recent_.push_back(line);
    while (static_cast<int>(recent_.size()) > std::max(lines, 1)) recent_.pop_front();
    if (Text* t = console.get()) {
        std::string text;
        for (const std::string& l : recent_) text += (text.empty() ? "" : "\n") + l;
        t->text = text;
    }
}

void AdsSampleConsole::start() {
    // Passing `this` as the owner drops the callback if the component is destroyed before the
    // network answers.
    AdsSystem::of(world()).initialize([this](const AdsInitStatus& s) { note("initialised: " + s.description); }, this);
    if (banner_on_start) load_banner();
}

void AdsSampleConsole::on_destroy() {
    // Dropping the ads is enough: they answer nothing once released.
    banner_.reset();
    interstitial_.reset();
    rewarded_.reset();
}

void AdsSampleConsole::load_banner() {
    // Takes the old banner off before its successor exists; its queued answers are dropped with
    // it.
    if (banner_) banner_->destroy();
    banner_ = AdsSystem::of(world()).create_banner(ad_units().banner);
    banner_->on_loaded = [this] { note("banner loaded"); };
    banner_->on_load_failed = [this](const AdError& e) { note("banner failed to load: " + e.to_string()); };
    banner_->load();
}

void AdsSampleConsole::show_banner() {
    // On a banner still loading this only sets the flag that applies once it is loaded.
    if (banner_) banner_->show();
    note(banner_ ? "banner shown" : "no banner to show");
}

void AdsSampleConsole::hide_banner() {
    if (banner_) banner_->hide();
    note(banner_ ? "banner hidden" : "no banner to hide");
}

void AdsSampleConsole::destroy_banner() {
    if (banner_) banner_->destroy();
    note(banner_ ? "banner destroyed" : "no banner to destroy");
    // Released last, because the line above chooses its text by banner_.
    banner_.reset();
}

void AdsSampleConsole::load_interstitial() {
    // The assignment releases the previous interstitial, even one that is loading or showing, and
    // no closed line follows for it.
    interstitial_ = AdsSystem::of(world()).create_interstitial(ad_units().interstitial);
    interstitial_->on_loaded = [this] { note("interstitial loaded"); };
    interstitial_->on_load_failed = [this](const AdError& e) { note("interstitial failed to load: " + e.to_string()); };
    interstitial_->on_opened = [this] { note("interstitial opened"); };
    interstitial_->on_closed = [this] { note("interstitial closed"); };
    interstitial_->on_failed_to_show = [this](const AdError& e) { note("interstitial failed to show: " + e.to_string()); };
    interstitial_->load();
}

void AdsSampleConsole::show_interstitial() {
    // Covers only the case of no ad object; one still loading or already spent is refused by
    // show() itself, through on_failed_to_show.
    if (!interstitial_) {
        note("no interstitial: load one first");
        return;
    }
    interstitial_->show();
}

void AdsSampleConsole::load_rewarded() {
    rewarded_ = AdsSystem::of(world()).create_rewarded(ad_units().rewarded);
    rewarded_->on_loaded = [this] { note("rewarded loaded"); };
    rewarded_->on_load_failed = [this](const AdError& e) { note("rewarded failed to load: " + e.to_string()); };
    rewarded_->on_opened = [this] { note("rewarded opened"); };
    rewarded_->on_closed = [this] { note("rewarded closed"); };
    rewarded_->on_failed_to_show = [this](const AdError& e) { note("rewarded failed to show: " + e.to_string()); };
    rewarded_->load();
}

void AdsSampleConsole::show_rewarded() {
    if (!rewarded_) {
        note("no rewarded ad: load one first");
        return;
    }
    // Counts when the reward arrives, not when the ad opens, so an ad closed early leaves
    // rewards_earned alone. The cast is for display: 10.0 reads "10" where std::to_string of the
    // double would give "10.000000".
    rewarded_->show([this](const AdReward& r) {
        ++rewards_earned;
        note("reward earned: " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    });
}

}  // namespace afus
