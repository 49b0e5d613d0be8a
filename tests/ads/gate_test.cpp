// The internet gate (one reachability read per video end and per retry, the
// panel, the success wait with the buttons gone, the exit) and the device
// identifier tools (the digest text and the overlay it sits in).
#include <gtest/gtest.h>

#include "ads/device_id_tools.h"
#include "ads/internet_checker.h"
#include "ads_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/core/content.h"
#include "platform/device/device_identifier.h"
#include "platform/device/reachability.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_rect.h"
#include "platform/video/video_player.h"

namespace afus {
namespace {

using test::AdsWorld;

// ---------------------------------------------------------------- InternetChecker
struct Gate : AdsWorld {
    // The link state is set before anything is built, and the references are filled in while the
    // batch is open. The single frame at the end lets the checker start before a test looks at it.
    explicit Gate(bool reachable) {
        set_content_root(AFUS_TEST_DATA_DIR "/ads/data");
        reach(reachable);
        world.begin_batch();  // settings first, then on_enable (a video that plays on enable)
        video = &world.create_object("Video").add_component<VideoPlayer>();
        // The video must not play by itself; video_ends raises its end event by hand.
        video->play_on_start = false;
        Object& panel_object = world.create_object("Panel");
        panel = &panel_object;
        retry = &world.create_object("Retry", panel).add_component<Button>();
        exit = &world.create_object("Exit", panel).add_component<Button>();
        checker = &add<InternetChecker>("Gate");
        checker->vid = video;
        checker->loadLevel = "Next";
        checker->noInternetPanel = panel;
        checker->retryButton = retry;
        checker->exitButton = exit;
        checker->successClip = {"generated:coin"};
        world.end_batch();
        frames(1);
    }
    // Runs before the base destructor, so the world is emptied while the link override and the
    // test content are still in place. Both are process-wide and are put back here so that the
    // next test doesn't inherit them.
    ~Gate() {
        world.clear();
        set_reachability_override(std::nullopt);
        set_content_root(AFUS_CONTENT_DIR);
    }
    void reach(bool on) {
        set_reachability_override(on ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable);
    }
    void video_ends() {
        // Calling the event directly stands for a finished video, so no clip has to play. The
        // frame after it gives a requested scene change time to happen.
        video->loop_point_reached.invoke();
        frames(1);
    }
    std::string scene() { return world.system<SceneManager>().active_scene_name(); }

    VideoPlayer* video = nullptr;
    Object* panel = nullptr;
    Button* retry = nullptr;
    Button* exit = nullptr;
    InternetChecker* checker = nullptr;
};

TEST(InternetChecker, OnStartThePanelHidesAndTheCheckerHasASoundSource) {
    Gate g(true);
    EXPECT_FALSE(g.panel->active_self());
    // The fixture never sets audioSource, so a filled reference means that the checker found or
    // added one itself.
    ASSERT_TRUE(g.checker->audioSource);
    EXPECT_EQ(&g.checker->audioSource->object(), &g.checker->object());
}

TEST(InternetChecker, TheVideosEndLoadsTheNextSceneWhenConnectedAndShowsThePanelWhenNot) {
    // Carrier data and a local network must both count as connected.
    for (Reachability r : {Reachability::ReachableViaCarrierData, Reachability::ReachableViaLocalAreaNetwork}) {
        SCOPED_TRACE(reachability_name(r));
        Gate g(true);
        // Changed after the gate has started, which works because the link is read when the video
        // ends and not remembered from the start.
        set_reachability_override(r);
        EXPECT_TRUE(g.checker->IsConnectedToInternet());
        g.video_ends();
        EXPECT_EQ(g.scene(), "Next");
    }
    Gate g(false);
    EXPECT_FALSE(g.checker->IsConnectedToInternet());
    g.video_ends();
    EXPECT_TRUE(g.panel->active_self());
    // A link that comes back is noticed only by a retry.
    g.reach(true);
    g.run_seconds(5);
    EXPECT_EQ(g.scene(), "");
}

TEST(InternetChecker, RetryWithoutALinkKeepsThePanelAndWithOneLoadsTwoSecondsLater) {
    Gate g(false);
    g.video_ends();
    // Each press makes its own check, so three presses without a link leave three log lines.
    for (int i = 0; i < 3; ++i) g.retry->press();
    g.frames(1);
    EXPECT_EQ(g.log.count("Still no internet connection."), 3u);
    EXPECT_TRUE(g.panel->active_self());
    EXPECT_TRUE(g.retry->object().active_self());

    g.reach(true);
    g.retry->press();
    // No frame runs between the press and these checks: the buttons must vanish within the press
    // itself, or a second press could begin another wait. The panel stays up meanwhile.
    EXPECT_FALSE(g.retry->object().active_self()) << "neither button can be pressed during the wait";
    EXPECT_FALSE(g.exit->object().active_self());
    EXPECT_TRUE(g.panel->active_self());
    // 1.9 s and then 2.1 s bracket the two-second wait.
    g.run_seconds(1.9f);
    EXPECT_EQ(g.scene(), "");
    g.run_seconds(0.2f);
    EXPECT_EQ(g.scene(), "Next");
}

TEST(InternetChecker, ExitQuitsHalfASecondLater) {
    Gate g(false);
    g.video_ends();
    g.exit->press();
    // 0.4 s and then 0.6 s bracket the half second. The world only records the request, so the
    // test process keeps running.
    g.run_seconds(0.4f);
    EXPECT_FALSE(g.world.quit_requested());
    g.run_seconds(0.2f);
    EXPECT_TRUE(g.world.quit_requested());
    EXPECT_TRUE(g.log.contains("Exiting application..."));
}

TEST(InternetChecker, WithoutPanelOrButtonsAGateWithoutALinkJustWaits) {
    AdsWorld w;
    // A plain AdsWorld does not manage the link override, so this test sets it here and clears it
    // at its end.
    set_reachability_override(Reachability::NotReachable);
    auto& checker = w.add<InternetChecker>("Gate");
    checker.loadLevel = "Next";
    w.frames(1);
    // With no video and no buttons, the three entry points are called directly. Each has to cope
    // with the unset references, and the quit request shows that the exit still works.
    checker.CheckOver(nullptr);
    checker.RetryConnection();
    checker.ExitApp();
    w.run_seconds(1);
    EXPECT_TRUE(w.world.quit_requested());
    set_reachability_override(std::nullopt);
}

// ---------------------------------------------------------------- ShowDeviceIDFull
TEST(ShowDeviceIDFull, TheIdentifierShowsAsThirtyTwoUpperCaseHexDigitsOfItsMd5) {
    // A null shown means that the exact digest is not compared, only its form.
    struct Case {
        const char* identifier;
        const char* shown;
    };
    const Case cases[] = {
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"", "⚠️ Device ID غير متوفر!"},
        {"e3b0c44298fc1c149afbf4c8996fb924", nullptr},  // a machine id: any 32 hex digits
        {"جهاز", nullptr},                               // digested as its UTF-8 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        std::string message = ShowDeviceIDFull::message_for(c.identifier);
        if (c.shown) {
            EXPECT_EQ(message, c.shown);
            continue;
        }
        // An MD5 digest is 16 bytes, written as two hex digits each.
        ASSERT_EQ(message.size(), 32u);
        // The allowed set has no lower-case letters, so a lower-case digest fails as well.
        EXPECT_EQ(message.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    }
}

TEST(ShowDeviceIDFull, EachStartBuildsAnOverlayWithTheBackgroundBehindTheText) {
    AdsWorld w;
    // Set before the components start, since they read the identifier then, and cleared right
    // after that frame so that later tests see the device's own.
    set_device_identifier_override("abc");
    auto& tool = w.add<ShowDeviceIDFull>("Device ID");
    // A second component on the same object stands for a second start; each one must build its own
    // canvas instead of sharing.
    tool.object().add_component<ShowDeviceIDFull>();
    w.frames(1);
    set_device_identifier_override(std::nullopt);

    const auto& overlays = tool.object().children();
    ASSERT_EQ(overlays.size(), 2u) << "two starts, two overlays";
    for (Object* canvas : overlays) {
        EXPECT_EQ(canvas->name(), "Canvas");
        ASSERT_NE(canvas->get_component<Canvas>(), nullptr);
        ASSERT_NE(canvas->get_component<CanvasScaler>(), nullptr);
        EXPECT_EQ(canvas->get_component<CanvasScaler>()->ui_scale_mode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
        // Asserted rather than expected, because the two child lookups below depend on it. Sibling
        // order is also drawing order: child 0, the background, lies behind child 1, the text.
        ASSERT_EQ(canvas->children().size(), 2u);
        Object& background = *canvas->child(0);
        Object& text = *canvas->child(1);
        EXPECT_EQ(background.name(), "Background");
        EXPECT_EQ(text.name(), "DeviceIDText");
        const Text& t = *text.get_component<Text>();
        EXPECT_EQ(t.text, "📱 Device ID:\n900150983CD24FB0D6963F7D28E17F72");
        EXPECT_EQ(t.font, "Arial.ttf");
        EXPECT_EQ(t.font_size, 24);
        EXPECT_EQ(t.alignment, Text::Alignment::MiddleCenter);
        EXPECT_EQ(t.color, Color(0, 0, 0, 1));
        EXPECT_EQ(text.get_component<UiRect>()->size, Vec2(700, 300));
        EXPECT_EQ(background.get_component<Image>()->color, Color(1, 1, 1, 0.8f));
        // Anchors and pivot at one half with a zero position centre the background on the canvas.
        // It is 50 units larger than the text each way, which leaves a border of 25 on every side
        // when both are centred.
        const UiRect& r = *background.get_component<UiRect>();
        EXPECT_EQ(r.size, Vec2(750, 350));
        EXPECT_EQ(r.anchor_min, Vec2(0.5f, 0.5f));
        EXPECT_EQ(r.anchor_max, Vec2(0.5f, 0.5f));
        EXPECT_EQ(r.pivot, Vec2(0.5f, 0.5f));
        EXPECT_EQ(r.anchored_position, Vec2(0, 0));
    }
}

// ---------------------------------------------------------------- GetAdID
TEST(GetAdID, WritesTheNoticeOnStart) {
    AdsWorld w;
    Text& field = w.world.create_object("Field").add_component<Text>();
    auto& tool = w.add<GetAdID>();
    // Filled in after the component is added but before the first frame, so its start finds the
    // field.
    tool.adIdText = &field;
    w.frames(1);
    // Compared with the constant itself, so the notice can be reworded without touching this test.
    EXPECT_EQ(field.text, GetAdID::kNotice);
}

}  // namespace
}  // namespace afus
