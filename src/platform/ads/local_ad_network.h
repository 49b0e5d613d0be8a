// The local ad network: serves house ads on desktop and in tests, drawn as an
// interface overlay made of the engine's own components, its answers chosen
// by a mode (ads.h) instead of a server.
//
// The overlay is one canvas object, "Ads Overlay", drawn over everything
// (sort order kOverlaySortOrder): a strip for the visible banner at the top or
// bottom, and a full-screen panel for an interstitial or rewarded ad with a
// close button that becomes pressable after `close_delay` seconds. A rewarded
// ad counts down `reward_duration` seconds; watched to the end it earns its
// reward and the close button is pressable at once. Closing it earlier earns
// nothing. All its times are real (unscaled) seconds, so a paused game's ads
// still count down; it pauses nothing itself. A scene load takes the overlay's
// objects with it; the next frame builds them again for what is still shown.
#pragma once

#include <string>
#include <vector>

#include "platform/ads/ads_backend.h"
#include "platform/core/handle.h"

namespace afus {

struct LocalAdNetworkSettings {
    float init_latency = 0.1f;     // seconds until initialisation completes
    float load_latency = 0.5f;     // seconds until a load answers (fill, no-fill, error, fail-to-show)
    float timeout = 8.0f;          // seconds until a load gives up in the timeout mode
    float close_delay = 3.0f;      // seconds before a full-screen ad's close button works
    float reward_duration = 5.0f;  // seconds a rewarded ad must be watched
    AdReward reward{"coins", 10};
};

inline constexpr int kOverlaySortOrder = 32000;

class LocalAdNetwork : public AdsBackend {
public:
    explicit LocalAdNetwork(World& world);
    ~LocalAdNetwork() override;

    // The mode of networks made from now on (`afus --ads MODE`).
    static void set_default_mode(AdsMode mode);
    static AdsMode default_mode();

    AdsMode mode() const { return mode_; }
    // Applies to requests made from now on.
    void set_mode(AdsMode mode) { mode_ = mode; }
    LocalAdNetworkSettings& settings() { return settings_; }

    // ---- what the scenario steps and the close button do ("" or why not)
    std::string close_showing();
    std::string watch_showing_to_end();
    // The close button's state, for tests and the overlay.
    bool close_enabled() const;
    // Seconds the showing rewarded ad still needs; 0 when none.
    float reward_seconds_left() const;
    // The overlay's root object, when built.
    Object* overlay() const { return overlay_.get(); }

    // ---- AdsBackend
    void start(AdsEventSink& sink) override;
    void load(const AdRequest& request) override;
    void show(AdId ad) override;
    void set_banner_visible(AdId ad, bool visible) override;
    void destroy(AdId ad) override;
    void step(World& world, float real_dt) override;

private:
    struct Served {
        AdRequest request;
        AdsMode mode = AdsMode::Fill;  // taken at the request
        enum class Phase { Loading, Loaded, Showing } phase = Phase::Loading;
        float timer = 0;        // seconds in the current phase
        bool visible = true;    // banners
        bool earned = false;    // rewarded
        std::uint64_t order = 0;
    };
    Served* find(AdId ad);
    void finish_showing(Served& s);
    void update_overlay(World& world);
    void build_overlay(World& world);

    World& world_;
    AdsEventSink* sink_ = nullptr;
    AdsMode mode_;
    LocalAdNetworkSettings settings_;
    bool initializing_ = false;
    float init_timer_ = 0;
    std::vector<Served> served_;
    std::uint64_t next_order_ = 1;
    std::uint64_t house_ad_ = 0;  // numbers the served ads in their response text

    // The overlay's objects (empty after a scene load until rebuilt).
    ObjectRef overlay_, banner_, banner_text_, full_, title_, countdown_, close_;
};

}  // namespace afus
