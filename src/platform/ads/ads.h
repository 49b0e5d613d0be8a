// The ads interface the game's ad components use, shaped like a mobile ads
// SDK, and the switches of the local ad network behind it.
//
// Index: modes, results (AdError, AdReward, AdsInitStatus), ad objects
// (BannerView, InterstitialAd, RewardedAd), AdsSystem, ad unit ids, scenario
// and command-line entry points, registration.
//
// Contract:
//   - Every callback (initialisation done, loaded, failed to load, opened,
//     closed, failed to show, reward earned) runs on the main thread in
//     AdsSystem::begin_frame, the first phase of a frame; never inside the
//     call that caused it, even when the answer is known at once (show before
//     load, an unknown unit).
//   - Ad objects are owned by the caller (std::shared_ptr). An object that is
//     destroyed, or whose last owner let go, receives nothing more: a
//     component that keeps its ads as members gets no callback after it is gone.
//   - A banner shows itself once loaded, unless hidden; show() and hide()
//     switch it at any time. Full-screen ads show once: after show() they can
//     no longer be shown and a new one must be loaded.
//   - A reward arrives only when a rewarded ad was watched to its end, before
//     its closed event.
//   - Nothing here changes the time scale or pauses the game.
//
// Include policy: game code includes ads.h (ads_sample.h for the sample
// console); ads_backend.h and local_ad_network.h are the module's machinery,
// included outside it only by its tests and benchmarks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/world.h"

namespace afus {

class Component;
class AdsBackend;
struct AdsCore;

// ---------------------------------------------------------------- modes
// How the local ad network answers (desktop and tests).
//   fill          every load succeeds after the load latency
//   no-fill       loads fail after the latency: no ad for this request
//   error         loads fail after the latency: internal error
//   timeout       loads fail after the request timeout: network error
//   offline       loads fail on the next frame: network error, no connection
//   fail-to-show  loads succeed; full-screen shows fail
enum class AdsMode { Fill, NoFill, Error, Timeout, Offline, FailToShow };
const char* ads_mode_name(AdsMode mode);  // "fill", "no-fill", ...
std::optional<AdsMode> ads_mode_from_name(std::string_view name);

// ---------------------------------------------------------------- results
// Codes as mobile SDKs number them.
enum AdErrorCode : int {
    kAdErrorInternal = 0,
    kAdErrorInvalidRequest = 1,
    kAdErrorNetwork = 2,
    kAdErrorNoFill = 3,
    kAdErrorNotReady = 4,       // show before a successful load
    kAdErrorAlreadyShown = 5,   // show of a spent full-screen ad
    kAdErrorShowFailed = 6,     // the network could not present it
};

struct AdError {
    int code = kAdErrorInternal;
    std::string message;
    // "No fill. (code 3)"
    std::string to_string() const;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

struct AdsInitStatus {
    bool ready = true;
    std::string description;  // "Local ad network ready."
};

enum class AdPosition { Top, Bottom };

// Canvas units (density-independent pixels on a phone).
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize banner() { return {320, 50}; }
    bool operator==(const AdSize&) const = default;
};

// ---------------------------------------------------------------- ad objects
enum class AdKind { Banner, Interstitial, Rewarded };

// What every ad shares: its unit, its state, its destruction.
class AdObject {
public:
    virtual ~AdObject();
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    AdKind kind() const { return kind_; }
    const std::string& unit_id() const { return unit_id_; }
    bool is_loading() const { return state_ == State::Loading; }
    bool is_loaded() const { return state_ == State::Loaded || state_ == State::Showing; }
    bool is_destroyed() const { return state_ == State::Destroyed; }
    // The network's description of the served ad (empty before a load).
    const std::string& response_info() const { return response_; }
    // Starts a request; the answer comes as on_loaded or on_load_failed.
    // A load while one is running is ignored.
    void load();
    // Releases it: no callbacks after this, and a showing ad goes away.
    void destroy();

    std::function<void()> on_loaded;
    std::function<void(const AdError&)> on_load_failed;

protected:
    friend struct AdsCore;
    enum class State { Idle, Loading, Loaded, LoadFailed, Showing, Spent, Destroyed };
    AdObject(std::shared_ptr<AdsCore> core, AdKind kind, std::string unit_id);
    std::weak_ptr<AdsCore> core_;
    AdKind kind_;
    std::string unit_id_;
    std::uint32_t id_ = 0;
    State state_ = State::Idle;
    std::string response_;
};

// A strip at the top or bottom of the screen.
class BannerView : public AdObject {
public:
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // Loaded and not hidden: the overlay draws it.
    bool is_visible() const { return is_loaded() && visible_; }
    void show();
    void hide();

private:
    friend struct AdsCore;
    friend class AdObject;
    BannerView(std::shared_ptr<AdsCore> core, std::string unit_id, AdSize size, AdPosition position);
    AdSize size_;
    AdPosition position_;
    bool visible_ = true;
};

// The shared part of the two full-screen kinds.
class FullScreenAd : public AdObject {
public:
    // Loaded and not yet shown.
    bool can_show() const { return state_ == State::Loaded; }
    bool is_showing() const { return state_ == State::Showing; }

    std::function<void()> on_opened;
    std::function<void()> on_closed;
    std::function<void(const AdError&)> on_failed_to_show;

protected:
    using AdObject::AdObject;
    void show_full_screen();
};

class InterstitialAd : public FullScreenAd {
public:
    void show() { show_full_screen(); }

private:
    friend struct AdsCore;
    InterstitialAd(std::shared_ptr<AdsCore> core, std::string unit_id);
};

class RewardedAd : public FullScreenAd {
public:
    // `on_earned` runs when the ad has been watched to its end.
    void show(std::function<void(const AdReward&)> on_earned);

private:
    friend struct AdsCore;
    RewardedAd(std::shared_ptr<AdsCore> core, std::string unit_id);
    std::function<void(const AdReward&)> on_earned_;
};

// ---------------------------------------------------------------- AdsSystem
class AdsSystem : public WorldSystem {
public:
    static constexpr int frame_order = system_order::ads;
    explicit AdsSystem(World& world);
    ~AdsSystem() override;
    static AdsSystem& of(World& world) { return world.system<AdsSystem>(); }

    // Starts the network once; `done` runs on a later frame, and again for
    // every later call (the network is ready by then). With an `owner`, the
    // callback is dropped if the owner is destroyed first.
    void initialize(std::function<void(const AdsInitStatus&)> done, const Component* owner = nullptr);
    bool is_initialized() const;

    [[nodiscard]] std::shared_ptr<BannerView> create_banner(std::string unit_id, AdSize size = AdSize::banner(),
                                                            AdPosition position = AdPosition::Top);
    [[nodiscard]] std::shared_ptr<InterstitialAd> create_interstitial(std::string unit_id);
    [[nodiscard]] std::shared_ptr<RewardedAd> create_rewarded(std::string unit_id);

    // The network behind the interface: the local one unless replaced (the
    // Android build's mobile SDK backend; see README.md). Ads made before a
    // replacement stay with the old one's answers already queued.
    void set_backend(std::unique_ptr<AdsBackend> backend);
    AdsBackend& backend();

    // The full-screen ad showing now, if any.
    FullScreenAd* showing_ad() const;

    // ---- frame loop: the backend advances, then the queued callbacks run
    void begin_frame(World& world) override;

private:
    std::shared_ptr<AdsCore> core_;
};

// ---------------------------------------------------------------- ad unit ids
// content/ads/units.json: { "banner": "...", "interstitial": "...", "rewarded": "..." }
struct AdUnits {
    std::string banner;
    std::string interstitial;
    std::string rewarded;
};
// Read once and kept; a missing or bad file logs one error naming it and
// gives empty ids (every load then fails with an invalid request).
const AdUnits& ad_units();
// The parse itself, for tests: "" or the error naming the file and the field.
std::string read_ad_units(const std::string& path, AdUnits& out);

// ---------------------------------------------------------------- entry points
// `afus --ads MODE`: the mode of every local network made from now on (the
// program sets it before any world exists; a running world takes
// set_ads_mode). False for an unknown name.
bool set_default_ads_mode(std::string_view mode_name);
// The scenario field "ads": this world's local network answers in `mode_name`.
// "" or why not (an unknown mode).
std::string set_ads_mode(World& world, std::string_view mode_name);
// Scenario step { "ad": "close" }: closes the full-screen ad showing, as its
// close button does (a rewarded ad not watched to the end earns nothing).
// "" or why not.
std::string close_showing_ad(World& world);
// Scenario step { "ad": "watch" }: plays the showing rewarded ad to its end
// (the reward is earned) and closes it. "" or why not.
std::string watch_showing_ad(World& world);

// The sample's console component (ads_sample.h).
void register_ads_components();

}  // namespace afus
