// The ads sample scene, loaded as a level is, its buttons clicked through the
// interface: the console lists the callbacks as they arrive.
#include <gtest/gtest.h>

#include "platform/ads/ads.h"
#include "platform/ads/ads_sample.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui.h"

namespace afus::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Set-up order matters: the content root and the component types have to be in place before the
// scene that uses them is loaded.
struct AdsSample {
    World world;
    LogCapture log;

    AdsSample() {
        set_content_root(AFUS_CONTENT_DIR);
        register_ui_components();
        register_input_components();
        register_ads_components();
        // Input and interface get the same size, so a rectangle's centre can be fed back as a
        // pointer position unchanged.
        world.system<InputSystem>().set_screen_size({1280, 720});
        world.system<UiSystem>().set_screen_size({1280, 720});
        EXPECT_EQ(world.system<SceneManager>().load_now("scenes/samples/ads.scene.json"), "");
        // Long enough for initialisation to be answered, which is why both consoles below begin
        // with that line.
        run(0.2f);
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so 0.2 s is 12 frames even if the division lands
        // just under 12.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.step_frame(kFrame);
    }
    // Down and up over the button's centre, as a player's tap.
    void click(const char* id) {
        Object* o = world.find_by_scene_id(id);
        // A failed assertion leaves click() only; the test goes on without the tap.
        ASSERT_TRUE(o) << id;
        auto rect = o->get_component<UiRect>()->screen_rect();
        ASSERT_TRUE(rect) << id;
        auto& input = world.system<InputSystem>();
        input.feed_pointer_move(rect->center());
        input.feed_mouse_button(0, true, rect->center());
        // Press and release go into separate frames, so the interface sees the button down before
        // it sees it up.
        world.step_frame(kFrame);
        input.feed_mouse_button(0, false, rect->center());
        world.step_frame(kFrame);
    }
    std::string console() { return world.find_by_scene_id("console")->get_component<Text>()->text; }
};

TEST(AdsSampleScene, ButtonsDriveEveryFormatAndTheConsoleListsTheCallbacks) {
    AdsSample s;
    s.click("loadBanner");
    s.click("loadInterstitial");
    s.click("loadRewarded");
    // Outlasts the load latency, so all three answers are in before the first show.
    s.run(0.6f);
    s.click("showInterstitial");
    s.run(0.1f);
    // An empty string means success; otherwise the text gives the reason.
    ASSERT_EQ(close_showing_ad(s.world), "");
    s.run(0.1f);
    s.click("showRewarded");
    s.run(0.1f);
    ASSERT_EQ(watch_showing_ad(s.world), "");
    s.run(0.1f);
    s.click("hideBanner");
    EXPECT_EQ(s.console(),
              "initialised: Local ad network ready.\n"
              "banner loaded\ninterstitial loaded\nrewarded loaded\n"
              "interstitial opened\ninterstitial closed\n"
              "rewarded opened\nreward earned: coins 10\nrewarded closed\n"
              "banner hidden");
    EXPECT_TRUE(s.log.contains("Ads: reward earned: coins 10"));
    EXPECT_EQ(s.world.find_by_scene_id("ads")->get_component<AdsSampleConsole>()->rewards_earned, 1);
}

// The mode changes after initialisation, so the console still starts with the ready line. The
// rewarded show, with nothing loaded, gets a plain refusal, while the interstitial whose load
// failed reports error code 4.
TEST(AdsSampleScene, OfflineLoadsFailAndShowsBeforeLoadsAreRefused) {
    AdsSample s;
    ASSERT_EQ(set_ads_mode(s.world, "offline"), "");
    s.click("showRewarded");
    s.click("loadInterstitial");
    s.run(0.1f);
    s.click("showInterstitial");
    s.run(0.1f);
    EXPECT_EQ(s.console(),
              "initialised: Local ad network ready.\n"
              "no rewarded ad: load one first\n"
              "interstitial failed to load: Network error: no connection. (code 2)\n"
              "interstitial failed to show: The ad is not ready: load it first. (code 4)");
    // A refused show must leave the game's clock running.
    EXPECT_EQ(s.world.time().time_scale, 1.0f);
}

}  // namespace
}  // namespace afus::test
