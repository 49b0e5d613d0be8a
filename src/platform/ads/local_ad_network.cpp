/*
 * Imitates an ad network without any connection: requests become records in served_, and step()
 * moves them on by timers. A load waits out its latency and then succeeds or fails by the mode it
 * was made under; a full-screen ad then shows until it is closed, a rewarded one earning on the
 * way. Results go to the sink passed to start(), which must come first, since step() does nothing
 * without it. What is seen on screen is derived from served_ by update_overlay(), so changes to a
 * record appear there at its next run.
 */
#include "platform/ads/local_ad_network.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_rect.h"

namespace afus {

namespace {

// Read only when a network is constructed; changing it later does not reach existing ones.
AdsMode g_default_mode = AdsMode::Fill;

// Timeout and Offline share one code, so only the message tells them apart. The last two modes do
// not fail loads, and step() does not ask for their error.
AdError load_error(AdsMode mode) {
    switch (mode) {
    case AdsMode::NoFill: return {kAdErrorNoFill, "No fill: the local ad network has no ad for this request."};
    case AdsMode::Error: return {kAdErrorInternal, "Internal error: the local ad network failed this request."};
    case AdsMode::Timeout: return {kAdErrorNetwork, "Network error: the request timed out."};
    case AdsMode::Offline: return {kAdErrorNetwork, "Network error: no connection."};
    case AdsMode::Fill:
    case AdsMode::FailToShow: break;
    }
    return {};
}

UiRect& rect(Object& o, Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot, Vec2 position, Vec2 size) {
    auto& r = o.add_component<UiRect>();
    r.anchor_min = anchor_min;
    r.anchor_max = anchor_max;
    r.pivot = pivot;
    r.anchored_position = position;
    r.size = size;
    return r;
}

// Raycasts are off so that a label lying over the Close button does not take its clicks.
Text& label(World& w, Object& parent, const char* name, float font_size, Text::Alignment alignment) {
    Object& o = w.create_object(name, &parent);
    rect(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, -16});
    auto& t = o.add_component<Text>();
    t.font_size = font_size;
    t.alignment = alignment;
    t.color = Color(1, 1, 1, 1);
    t.raycast_target = false;
    return t;
}

}  // namespace

void LocalAdNetwork::set_default_mode(AdsMode mode) { g_default_mode = mode; }
AdsMode LocalAdNetwork::default_mode() { return g_default_mode; }

LocalAdNetwork::LocalAdNetwork(World& world) : world_(world), mode_(g_default_mode) {}
LocalAdNetwork::~LocalAdNetwork() = default;

// The pointer leads into served_, so it must not be used after a record is added or erased; null
// for an unknown ad.
LocalAdNetwork::Served* LocalAdNetwork::find(AdId ad) {
    for (Served& s : served_)
        if (s.request.ad == ad) return &s;
    return nullptr;
}

// ---------------------------------------------------------------- AdsBackend
void LocalAdNetwork::start(AdsEventSink& sink) {
    // Only arms the timer; the answer comes from step() once init_latency has passed.
    sink_ = &sink;
    initializing_ = true;
    init_timer_ = 0;
}

void LocalAdNetwork::load(const AdRequest& request) {
    Served* s = find(request.ad);
    if (!s) {
        served_.emplace_back();
        s = &served_.back();
    }
    // A repeated load reuses the ad's record and resets everything but the visibility. A record
    // just added still has id 0, which the interface does not hand out, and starts visible.
    bool visible = s->request.ad ? s->visible : true;
    *s = Served{};
    s->request = request;
    s->visible = visible;
    // Frozen here, so a later set_mode() changes neither this load's outcome nor whether its show
    // fails.
    s->mode = mode_;
}

void LocalAdNetwork::show(AdId ad) {
    Served* s = find(ad);
    if (!s || !sink_) return;
    // One full-screen ad at a time. This ad is not Showing yet, so a match means a different one;
    // that reason wins over the fail-to-show mode in the message.
    bool another = std::any_of(served_.begin(), served_.end(),
                               [](const Served& o) { return o.phase == Served::Phase::Showing; });
    if (s->mode == AdsMode::FailToShow || another) {
        sink_->failed_to_show(ad, another ? AdError{kAdErrorShowFailed, "Another full-screen ad is showing."}
                                          : AdError{kAdErrorShowFailed, "The local ad network could not show the ad."});
        // A refused ad is used up. The call erases the record `s` points to, so nothing may touch
        // `s` after it.
        destroy(ad);
        return;
    }
    s->phase = Served::Phase::Showing;
    // The timer has been running since the load. Without the reset, an ad shown 10 s after its
    // request would count those 10 s towards its reward and close delay.
    s->timer = 0;
    s->order = next_order_++;
    sink_->opened(ad);
}

void LocalAdNetwork::set_banner_visible(AdId ad, bool visible) {
    // Unknown ads are ignored; the interface sends the flag again after each load.
    if (Served* s = find(ad)) s->visible = visible;
}

void LocalAdNetwork::destroy(AdId ad) {
    std::erase_if(served_, [ad](const Served& s) { return s.request.ad == ad; });
}

// Advances initialisation, loads and rewards by `real_dt`. The sink only queues, so no ad callback
// runs inside the loop and changes served_ under it.
void LocalAdNetwork::step(World& world, float real_dt) {
    if (!sink_) return;
    if (initializing_) {
        init_timer_ += real_dt;
        if (init_timer_ >= settings_.init_latency) {
            initializing_ = false;
            sink_->initialized({true, mode_ == AdsMode::Offline ? "Local ad network ready; offline, loads will fail."
                                                                 : "Local ad network ready."});
        }
    }
    std::vector<AdId> failed;
    for (Served& s : served_) {
        s.timer += real_dt;
        if (s.phase == Served::Phase::Loading) {
            // Offline is due at 0, so it fails on the first step after the load. With a latency of
            // 0.5 s and steps of 0.2 s the timer reads 0.2, 0.4, 0.6, and the answer is given on
            // the third step.
            float due = s.mode == AdsMode::Timeout   ? settings_.timeout
                        : s.mode == AdsMode::Offline ? 0.0f
                                                     : settings_.load_latency;
            if (s.timer < due) continue;
            if (s.mode == AdsMode::Fill || s.mode == AdsMode::FailToShow) {
                s.phase = Served::Phase::Loaded;
                // Numbered again on success, so banners rank by when they finished loading, not by
                // when they were asked for.
                s.order = next_order_++;
                sink_->loaded(s.request.ad,
                              "Local house ad " + std::to_string(++house_ad_) + " for unit " + s.request.unit_id);
            } else {
                sink_->load_failed(s.request.ad, load_error(s.mode));
                // Only noted here, because erasing from served_ would upset the loop over it; the
                // records go after the loop.
                failed.push_back(s.request.ad);
            }
        } else if (s.phase == Served::Phase::Showing && s.request.kind == AdKind::Rewarded && !s.earned &&
                   s.timer >= settings_.reward_duration) {
            // Keeps the reward from being given again on the next step. The ad stays up until it
            // is closed.
            s.earned = true;
            sink_->earned(s.request.ad, settings_.reward);
        }
    }
    // A failed request leaves no record, so another load() of the same ad starts afresh.
    for (AdId id : failed) destroy(id);
    update_overlay(world);
}

// ---------------------------------------------------------------- closing
void LocalAdNetwork::finish_showing(Served& s) {
    // Copied first, because destroy() erases the record `s` refers to. For the same reason the
    // callers return at once instead of continuing their loops.
    AdId id = s.request.ad;
    sink_->closed(id);
    destroy(id);
    // Run here so that the panel disappears now and not at the next step.
    update_overlay(world_);
}

std::string LocalAdNetwork::close_showing() {
    for (Served& s : served_)
        if (s.phase == Served::Phase::Showing) {
            finish_showing(s);
            return {};
        }
    return "no full-screen ad is showing";
}

std::string LocalAdNetwork::watch_showing_to_end() {
    for (Served& s : served_)
        if (s.phase == Served::Phase::Showing) {
            // Refused without closing, so the interstitial is still showing afterwards.
            if (s.request.kind != AdKind::Rewarded) return "the ad showing is an interstitial, not a rewarded ad";
            // A reward already given by step() is not given twice. Earned is queued ahead of
            // closed, the order the sink asks for.
            if (!s.earned) {
                s.earned = true;
                sink_->earned(s.request.ad, settings_.reward);
            }
            finish_showing(s);
            return {};
        }
    return "no rewarded ad is showing";
}

// An earned reward allows closing even when close_delay is longer than reward_duration. This
// governs the button only; close_showing() does not consult it.
bool LocalAdNetwork::close_enabled() const {
    for (const Served& s : served_)
        if (s.phase == Served::Phase::Showing) return s.earned || s.timer >= settings_.close_delay;
    return false;
}

float LocalAdNetwork::reward_seconds_left() const {
    for (const Served& s : served_)
        if (s.phase == Served::Phase::Showing && s.request.kind == AdKind::Rewarded)
            return s.earned ? 0.0f : std::max(0.0f, settings_.reward_duration - s.timer);
    return 0;
}

// ---------------------------------------------------------------- overlay
void LocalAdNetwork::build_overlay(World& w) {
    Object& root = w.create_object("Ads Overlay");
    root.add_component<Canvas>().sort_order = kOverlaySortOrder;
    overlay_ = root.ref();

    Object& banner = w.create_object("Banner", &root);
    rect(banner, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {320, 50});
    banner.add_component<Image>().color = Color(0.13f, 0.42f, 0.78f, 1);
    Text& banner_text = label(w, banner, "Label", 16, Text::Alignment::MiddleCenter);
    banner_text.text = "Test ad: local house banner";
    banner_ = banner.ref();
    banner_text_ = banner_text.object().ref();

    Object& full = w.create_object("Full Screen", &root);
    rect(full, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    full_ = full.ref();
    full.add_component<Image>().color = Color(0.06f, 0.07f, 0.10f, 0.97f);
    title_ = label(w, full, "Title", 32, Text::Alignment::UpperCenter).object().ref();
    countdown_ = label(w, full, "Countdown", 24, Text::Alignment::MiddleCenter).object().ref();
    Object& close = w.create_object("Close", &full);
    rect(close, {1, 1}, {1, 1}, {1, 1}, {-16, -16}, {96, 48});
    close.add_component<Image>().color = Color(0.85f, 0.85f, 0.88f, 1);
    auto& button = close.add_component<Button>();
    // Deferred like every answer: the click arrives in the interface pass.
    button.on_click.add_listener([this](const Value&) {
        // Asked again at the click, since `interactable` is only as recent as the last overlay
        // update.
        if (close_enabled()) close_showing();
    });
    Text& close_text = label(w, close, "Label", 18, Text::Alignment::MiddleCenter);
    close_text.text = "Close";
    close_text.color = Color(0.1f, 0.1f, 0.1f, 1);
    close_ = close.ref();
    // Both parts start hidden; update_overlay() switches on the one that is needed.
    banner.set_active(false);
    full.set_active(false);
}

void LocalAdNetwork::update_overlay(World& world) {
    const Served* banner = nullptr;
    const Served* showing = nullptr;
    // Of several visible banners the one loaded last is drawn: with orders 3 and 5 it is 5, and
    // hiding that one brings 3 back.
    for (const Served& s : served_) {
        if (s.request.kind == AdKind::Banner && s.phase == Served::Phase::Loaded && s.visible &&
            (!banner || s.order > banner->order))
            banner = &s;
        if (s.phase == Served::Phase::Showing) showing = &s;
    }
    if (!overlay_) {
        // Until there is something to draw, no overlay objects are made in the world.
        if (!banner && !showing) return;
        build_overlay(world);
    }
    if (Object* b = banner_.get()) {
        b->set_active(banner != nullptr);
        if (banner) {
            auto* r = b->get_component<UiRect>();
            float y = banner->request.position == AdPosition::Top ? 1.0f : 0.0f;
            // The pivot follows the anchor, so the strip touches the chosen edge with its own
            // edge: y is 1 at the top and 0 at the bottom.
            r->anchor_min = r->anchor_max = r->pivot = {0.5f, y};
            r->size = {static_cast<float>(banner->request.size.width), static_cast<float>(banner->request.size.height)};
        }
    }
    if (Object* f = full_.get()) {
        f->set_active(showing != nullptr);
        if (showing) {
            bool rewarded = showing->request.kind == AdKind::Rewarded;
            if (Object* t = title_.get())
                t->get_component<Text>()->text = rewarded ? "Test ad: local rewarded ad" : "Test ad: local interstitial";
            // Stays empty for an interstitial that may be closed. Elsewhere seconds are rounded
            // up: 1.2 left reads "2 s" and 0.2 reads "1 s", so the count does not show 0 while
            // there is still time to wait.
            std::string line;
            if (rewarded)
                line = showing->earned ? "Reward earned"
                                       : "Reward in " + std::to_string(static_cast<int>(std::ceil(reward_seconds_left()))) + " s";
            else if (!close_enabled())
                line = "Close in " +
                       std::to_string(static_cast<int>(std::ceil(settings_.close_delay - showing->timer))) + " s";
            if (Object* c = countdown_.get()) c->get_component<Text>()->text = line;
            if (Object* c = close_.get()) c->get_component<Button>()->interactable = close_enabled();
        }
    }
}

}  // namespace afus
