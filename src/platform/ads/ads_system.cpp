// The ads interface: request checks, the answer queue and its delivery on
// the main thread.
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/ads/ads_backend.h"
#include "platform/ads/local_ad_network.h"
#include "platform/core/check.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- modes and results
namespace {

// Indexed by the value of AdsMode, so the order must match the enum. A new mode needs its name
// here and a higher bound in the loop of ads_mode_from_name.
constexpr const char* kModeNames[] = {"fill", "no-fill", "error", "timeout", "offline", "fail-to-show"};

}  // namespace

const char* ads_mode_name(AdsMode mode) { return kModeNames[static_cast<int>(mode)]; }

std::optional<AdsMode> ads_mode_from_name(std::string_view name) {
    for (int i = 0; i < 6; ++i)
        if (name == kModeNames[i]) return static_cast<AdsMode>(i);
    return std::nullopt;
}

std::string AdError::to_string() const { return message + " (code " + std::to_string(code) + ")"; }

// ---------------------------------------------------------------- AdsCore
// Shared by the system and every ad object, so that an ad outliving its
// world (a member of a component freed late) finds the core gone and does nothing.
struct AdsCore final : AdsEventSink {
    enum class What { Initialized, Loaded, LoadFailed, Opened, FailedToShow, Earned, Closed };
    // One queued callback. `what` tells which of the other fields carry data; the rest stay at
    // their defaults, and `ad` is 0 for Initialized.
    struct Answer {
        What what;
        AdId ad = 0;
        std::string text;  // response info
        AdError error;
        AdReward reward;
        AdsInitStatus status;
    };
    // `owned` tells a callback without an owner, which runs in any case, from one whose owner is
    // gone, which is skipped.
    struct InitWaiter {
        std::function<void(const AdsInitStatus&)> done;
        Handle owner;
        bool owned = false;
    };

    std::unique_ptr<AdsBackend> backend;
    // Weak, so the table never keeps an ad alive; the ad's destroy() or destructor removes the
    // entry.
    std::unordered_map<AdId, std::weak_ptr<AdObject>> ads;
    // Ids count up from 1 and are not handed out again, so a late answer for a released ad finds
    // no entry instead of reaching a newer ad. The local network reads 0 as "no request yet".
    AdId next_id = 1;
    bool started = false;
    bool ready = false;
    AdsInitStatus status;
    std::vector<InitWaiter> waiters;
    // The thread that makes the core, and with it the AdsSystem, is the one deliver() insists on.
    std::thread::id main_thread = std::this_thread::get_id();

    std::mutex mutex;                // guards `queue`: backends may answer from any thread
    std::vector<Answer> queue;
    std::vector<Answer> delivering;  // main thread only

    // The single way into the queue, for backends and for the interface's own refusals alike, so
    // both keep the order in which they were posted.
    void post(Answer a) {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(a));
    }
    // ---- AdsEventSink
    void initialized(const AdsInitStatus& s) override { post({What::Initialized, 0, {}, {}, {}, s}); }
    void loaded(AdId ad, std::string info) override { post({What::Loaded, ad, std::move(info), {}, {}, {}}); }
    void load_failed(AdId ad, AdError e) override { post({What::LoadFailed, ad, {}, std::move(e), {}, {}}); }
    void opened(AdId ad) override { post({What::Opened, ad, {}, {}, {}, {}}); }
    void failed_to_show(AdId ad, AdError e) override { post({What::FailedToShow, ad, {}, std::move(e), {}, {}}); }
    void earned(AdId ad, AdReward r) override { post({What::Earned, ad, {}, {}, std::move(r), {}}); }
    void closed(AdId ad) override { post({What::Closed, ad, {}, {}, {}, {}}); }

    // Takes ownership of a new ad, numbers it and enters it in the table. The make_ functions use
    // plain `new` because the ad constructors are private to this friend, out of reach of
    // std::make_shared.
    template <class T>
    std::shared_ptr<T> adopt(T* raw) {
        std::shared_ptr<T> ad(raw);
        ad->id_ = next_id++;
        ads[ad->id_] = ad;
        return ad;
    }
    // `self` is the shared pointer to this same core; the ad keeps only a weak copy, so ads do not
    // prolong the core's life.
    std::shared_ptr<BannerView> make_banner(std::shared_ptr<AdsCore> self, std::string unit, AdSize size,
                                            AdPosition position) {
        return adopt(new BannerView(std::move(self), std::move(unit), size, position));
    }
    std::shared_ptr<InterstitialAd> make_interstitial(std::shared_ptr<AdsCore> self, std::string unit) {
        return adopt(new InterstitialAd(std::move(self), std::move(unit)));
    }
    std::shared_ptr<RewardedAd> make_rewarded(std::shared_ptr<AdsCore> self, std::string unit) {
        return adopt(new RewardedAd(std::move(self), std::move(unit)));
    }

    // A load before initialize() starts the network too, as mobile SDKs do.
    void ensure_started() {
        if (started) return;
        // Set before the call, so that the backend is started once even if start() leads back
        // here.
        started = true;
        backend->start(*this);
    }

    // Runs from both destroy() and the destructor. The second call erases nothing and so does not
    // reach the backend again. The backend is null while AdsSystem is being torn down.
    void forget(AdId id) {
        if (ads.erase(id) && backend) backend->destroy(id);
    }

    void deliver() {
        AFUS_ASSERT(std::this_thread::get_id() == main_thread);
        {
            // The lock is held for the swap alone. Callbacks run without it, since one that calls
            // show() or load() may post an answer, and locking the same std::mutex twice on one
            // thread would hang.
            std::lock_guard lock(mutex);
            delivering.swap(queue);
        }
        // Answers posted by the callbacks below wait for the next frame.
        for (Answer& a : delivering) deliver_one(a);
        delivering.clear();
    }

    // Brings the ad's state up to date and then runs the matching callback, so the callback
    // already sees the new state. Answers for ads that are gone or destroyed end here without
    // effect.
    void deliver_one(Answer& a) {
        if (a.what == What::Initialized) {
            ready = true;
            status = a.status;
            // The waiters are moved out first: a callback that calls initialize() again adds to
            // the now empty member list, not to the one being looped over. As the member `ready`
            // is already true, that call posts a fresh answer for the next frame.
            std::vector<InitWaiter> ready;
            ready.swap(waiters);
            for (InitWaiter& w : ready)
                if (!w.owned || HandleTable::resolve(w.owner)) w.done(status);
            return;
        }
        auto it = ads.find(a.ad);
        if (it == ads.end()) return;
        std::shared_ptr<AdObject> ad = it->second.lock();  // held through its own callback
        if (!ad || ad->is_destroyed()) return;
        // The cast relies on each kind other than Banner being a FullScreenAd.
        auto* full = ad->kind() == AdKind::Banner ? nullptr : static_cast<FullScreenAd*>(ad.get());
        switch (a.what) {
        case What::Loaded:
            // Set before on_loaded, so that callback may call show() directly. The opened answer
            // this leads to is queued and runs on the next frame.
            ad->state_ = AdObject::State::Loaded;
            ad->response_ = a.text;
            if (ad->on_loaded) ad->on_loaded();
            break;
        case What::LoadFailed:
            ad->state_ = AdObject::State::LoadFailed;
            if (ad->on_load_failed) ad->on_load_failed(a.error);
            break;
        case What::Opened:
            // No state change here: show_full_screen() set Showing when the show was asked for.
            if (full && full->on_opened) full->on_opened();
            break;
        case What::FailedToShow:
            if (!full) break;
            full->state_ = AdObject::State::Spent;
            if (full->on_failed_to_show) full->on_failed_to_show(a.error);
            break;
        case What::Earned:
            if (ad->kind() == AdKind::Rewarded) {
                auto* rewarded = static_cast<RewardedAd*>(ad.get());
                if (rewarded->on_earned_) rewarded->on_earned_(a.reward);
            }
            break;
        case What::Closed:
            if (!full) break;
            // Spent before on_closed runs, so a load() made from that callback is accepted; while
            // Showing it would be ignored.
            full->state_ = AdObject::State::Spent;
            if (full->on_closed) full->on_closed();
            break;
        case What::Initialized:
            break;
        }
    }
};

// ---------------------------------------------------------------- ad objects
AdObject::AdObject(std::shared_ptr<AdsCore> core, AdKind kind, std::string unit_id)
    : core_(core), kind_(kind), unit_id_(std::move(unit_id)) {}

// Covers ads dropped without destroy(). Once the world's system is gone the lock fails and nothing
// is left to tell.
AdObject::~AdObject() {
    if (auto core = core_.lock()) core->forget(id_);
}

// Ignored while loading or showing and after destroy(); from the other states it starts a new
// request.
void AdObject::load() {
    auto core = core_.lock();
    if (!core || state_ == State::Destroyed || state_ == State::Loading || state_ == State::Showing) return;
    // Set before the unit id is checked, so that further calls are ignored until the refusal has
    // been delivered, just as with a real request.
    state_ = State::Loading;
    if (unit_id_.empty()) {
        // Refused without starting the network or asking the backend, yet through the queue, so
        // on_load_failed does not run inside load().
        core->load_failed(id_, {kAdErrorInvalidRequest, "Invalid request: the ad unit id is empty."});
        return;
    }
    core->ensure_started();
    AdRequest r;
    r.ad = id_;
    r.kind = kind_;
    r.unit_id = unit_id_;
    if (kind_ == AdKind::Banner) {
        auto* banner = static_cast<BannerView*>(this);
        r.size = banner->size();
        r.position = banner->position();
    }
    core->backend->load(r);
    // Must follow load(): the local network ignores visibility for an ad it does not know. This
    // carries over a hide() made before the first load.
    if (kind_ == AdKind::Banner) core->backend->set_banner_visible(id_, static_cast<BannerView*>(this)->visible_);
}

void AdObject::destroy() {
    if (state_ == State::Destroyed) return;
    // Marked before forget(), which may find the core gone; later calls on the ad then do nothing
    // in either case.
    state_ = State::Destroyed;
    if (auto core = core_.lock()) core->forget(id_);
}

BannerView::BannerView(std::shared_ptr<AdsCore> core, std::string unit_id, AdSize size, AdPosition position)
    : AdObject(std::move(core), AdKind::Banner, std::move(unit_id)), size_(size), position_(position) {}

void BannerView::show() {
    // Kept in the ad as well as sent on, because a backend may not know the banner yet; load()
    // sends the flag again.
    visible_ = true;
    if (auto core = core_.lock(); core && !is_destroyed()) core->backend->set_banner_visible(id_, true);
}

void BannerView::hide() {
    visible_ = false;
    if (auto core = core_.lock(); core && !is_destroyed()) core->backend->set_banner_visible(id_, false);
}

// Either hands a loaded ad to the backend or queues the reason why not; no callback runs inside
// the call.
void FullScreenAd::show_full_screen() {
    auto core = core_.lock();
    if (!core || is_destroyed()) return;
    // Tested before the check for Loaded, since a spent or showing ad is not Loaded either and
    // would be told to load first.
    if (state_ == State::Spent || state_ == State::Showing) {
        core->failed_to_show(id_, {kAdErrorAlreadyShown, "The ad has already been shown."});
        return;
    }
    if (state_ != State::Loaded) {
        core->failed_to_show(id_, {kAdErrorNotReady, "The ad is not ready: load it first."});
        return;
    }
    // Changed now rather than when opened arrives, so can_show() is false as soon as the backend
    // has been asked.
    state_ = State::Showing;
    core->backend->show(id_);
}

InterstitialAd::InterstitialAd(std::shared_ptr<AdsCore> core, std::string unit_id)
    : FullScreenAd(std::move(core), AdKind::Interstitial, std::move(unit_id)) {}

RewardedAd::RewardedAd(std::shared_ptr<AdsCore> core, std::string unit_id)
    : FullScreenAd(std::move(core), AdKind::Rewarded, std::move(unit_id)) {}

void RewardedAd::show(std::function<void(const AdReward&)> on_earned) {
    // A show that will be refused must not replace the callback of an ad already playing; its
    // reward would go to the wrong function.
    if (can_show()) on_earned_ = std::move(on_earned);
    show_full_screen();
}

// ---------------------------------------------------------------- AdsSystem
AdsSystem::AdsSystem(World& world) : core_(std::make_shared<AdsCore>()) {
    core_->backend = std::make_unique<LocalAdNetwork>(world);
}

AdsSystem::~AdsSystem() {
    // The backend may hold overlay objects of the world; it goes first.
    core_->backend.reset();
    core_->ads.clear();
}

// Three cases: the first call starts the network; a call made before it is ready only joins the
// waiters and shares their answer; a later call posts the kept status again. An empty `done` still
// starts the network.
void AdsSystem::initialize(std::function<void(const AdsInitStatus&)> done, const Component* owner) {
    AdsCore::InitWaiter w;
    w.done = std::move(done);
    if (owner) {
        w.owner = owner->handle();
        w.owned = true;
    }
    if (w.done) core_->waiters.push_back(std::move(w));
    if (!core_->started) {
        core_->ensure_started();
    } else if (core_->ready) {
        core_->initialized(core_->status);  // answered again, on the next frame
    }
}

bool AdsSystem::is_initialized() const { return core_->ready; }

std::shared_ptr<BannerView> AdsSystem::create_banner(std::string unit_id, AdSize size, AdPosition position) {
    return core_->make_banner(core_, std::move(unit_id), size, position);
}

std::shared_ptr<InterstitialAd> AdsSystem::create_interstitial(std::string unit_id) {
    return core_->make_interstitial(core_, std::move(unit_id));
}

std::shared_ptr<RewardedAd> AdsSystem::create_rewarded(std::string unit_id) {
    return core_->make_rewarded(core_, std::move(unit_id));
}

void AdsSystem::set_backend(std::unique_ptr<AdsBackend> backend) {
    AFUS_FAIL_SOFT(backend != nullptr, "no backend given; the current one stays");
    core_->backend = std::move(backend);
    // ensure_started() does its work only once, so a backend that arrives after it must be started
    // here. Otherwise the first initialize() or load() does it.
    if (core_->started) core_->backend->start(*core_);
}

AdsBackend& AdsSystem::backend() { return *core_->backend; }

// The pointer does not own the ad: it is good only while the caller that made the ad holds on to
// it.
FullScreenAd* AdsSystem::showing_ad() const {
    for (auto& [id, weak] : core_->ads)
        if (auto ad = weak.lock(); ad && ad->kind() != AdKind::Banner) {
            auto* full = static_cast<FullScreenAd*>(ad.get());
            if (full->is_showing()) return full;
        }
    return nullptr;
}

void AdsSystem::begin_frame(World& world) {
    // Stepping comes before delivery, so what the backend answers in this step runs in the same
    // frame. Unscaled time keeps ads going while the game's time scale is zero.
    core_->backend->step(world, world.time().unscaled_delta_time);
    core_->deliver();
}

// ---------------------------------------------------------------- entry points
namespace {

// Null when another backend has been set; the scenario functions below then return an error text.
LocalAdNetwork* local_network(World& world) { return dynamic_cast<LocalAdNetwork*>(&AdsSystem::of(world).backend()); }

}  // namespace

// Networks copy the default when they are made, so those already running keep their mode.
bool set_default_ads_mode(std::string_view mode_name) {
    std::optional<AdsMode> mode = ads_mode_from_name(mode_name);
    if (!mode) return false;
    LocalAdNetwork::set_default_mode(*mode);
    return true;
}

// Applies to loads started from now on. A load begun under "timeout" still times out after a
// switch to "fill", because the network stores the mode with each request.
std::string set_ads_mode(World& world, std::string_view mode_name) {
    std::optional<AdsMode> mode = ads_mode_from_name(mode_name);
    if (!mode)
        return "unknown ads mode \"" + std::string(mode_name) +
               "\" (fill, no-fill, error, timeout, offline or fail-to-show)";
    LocalAdNetwork* local = local_network(world);
    if (!local) return "the ads backend is not the local ad network";
    local->set_mode(*mode);
    return {};
}

// Does not wait for the close button's delay, so a scenario can close an ad in the frame it
// opened.
std::string close_showing_ad(World& world) {
    LocalAdNetwork* local = local_network(world);
    if (!local) return "the ads backend is not the local ad network";
    return local->close_showing();
}

std::string watch_showing_ad(World& world) {
    LocalAdNetwork* local = local_network(world);
    if (!local) return "the ads backend is not the local ad network";
    return local->watch_showing_to_end();
}

}  // namespace afus
