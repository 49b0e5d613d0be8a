// Button feedback and sizing, the expandable menu, timed hiding and the
// scrollbar reset, on the small interface of controls_fixture.
#include "controls/button_scaler.h"
#include "controls/expand_menu.h"
#include "controls/scrollbar_resetter.h"
#include "controls/timed_hide.h"
#include "controls/ui_button_size.h"
#include "controls_fixture.h"
#include "platform/prefs/prefs.h"
#include "progress/keys/progress_keys.h"

namespace afus::test {
namespace {

// Two buttons 300 units apart, each with a scaler and, unless the test asks otherwise, one manager
// that they share. The constructor runs a frame before any touch is fed, so the tests start from a
// scene that is already running.
struct ScalerScene : ControlsScene {
    explicit ScalerScene(bool with_manager = true) {
        // With false, `manager` stays null, so a test on such a scene must not follow that
        // pointer.
        if (with_manager) manager = &world.create_object("Manager").add_component<ButtonScalerManager>();
        a = &button("A", {-150, 0}).add_component<ButtonScaler>();
        b = &button("B", {150, 0}).add_component<ButtonScaler>();
        a->clickSound = AssetRef{"generated:click"};
        frame();
    }
    // The offset is measured from kCenter, like the button positions, so {-150, 0} lands on A and
    // {150, 0} on B. One frame runs after each phase, so the expectations that follow see its
    // effect.
    void finger(int id, TouchPhase phase, Vec2 offset) {
        input.feed_touch(id, phase, kCenter + offset);
        frame();
    }
    ButtonScalerManager* manager = nullptr;
    ButtonScaler* a = nullptr;
    ButtonScaler* b = nullptr;
};

TEST(ButtonScaler, AHeldButtonGrowsAndLocksTheOthersUntilReleased) {
    ScalerScene s;
    s.finger(0, TouchPhase::Began, {-150, 0});
    EXPECT_TRUE(s.a->isHovered);
    EXPECT_EQ(s.manager->currentButton.get(), s.a);
    // The lock works through the Button itself: B stops being interactable in the same frame in
    // which A is pressed.
    EXPECT_FALSE(s.b->object().get_component<Button>()->interactable);
    // Growth is spread over frames, so the scale gets 30 of them and is compared with a tolerance;
    // the release below is checked the same way on its way back to 1.
    s.frame(30);
    EXPECT_NEAR(s.a->object().transform().local_scale().x, 1.2f, 1e-3);

    s.finger(1, TouchPhase::Began, {150, 0});  // a second thumb is ignored
    EXPECT_FALSE(s.b->isHovered);
    // Finger 1 lifts while finger 0 is still down, so the release checked below can come from
    // finger 0 alone.
    s.finger(1, TouchPhase::Ended, {150, 0});

    s.finger(0, TouchPhase::Ended, {-150, 0});
    EXPECT_FALSE(s.a->isHovered);
    EXPECT_EQ(s.manager->currentButton.get(), nullptr);
    EXPECT_TRUE(s.b->object().get_component<Button>()->interactable);
    s.frame(30);
    EXPECT_NEAR(s.a->object().transform().local_scale().x, 1.0f, 1e-3);
}

TEST(ButtonScaler, AHeldButtonThatIsHiddenLetsTheOthersGo) {
    ScalerScene s;
    s.finger(0, TouchPhase::Began, {-150, 0});
    ASSERT_TRUE(s.a->isHovered);
    // No frame runs between hiding A and the checks, and the finger is never lifted. The release
    // must therefore happen inside set_active itself, not in a later update or on a pointer up.
    s.a->object().set_active(false);
    EXPECT_EQ(s.manager->currentButton.get(), nullptr);
    EXPECT_TRUE(s.b->object().get_component<Button>()->interactable);
}

TEST(ButtonScaler, WithoutAManagerTouchesAreIgnoredAndASecondManagerGoes) {
    ScalerScene lone(false);
    lone.finger(0, TouchPhase::Began, {-150, 0});
    EXPECT_FALSE(lone.a->isHovered);

    ScalerScene s;
    Object& second = s.world.create_object("Second");
    second.add_component<ButtonScalerManager>();
    // The duplicate needs a frame to go: its whole object disappears, not just the component, and
    // Instance still points at the first manager.
    s.frame();
    EXPECT_EQ(ButtonScalerManager::Instance.get(), s.manager);
    EXPECT_EQ(s.world.find_by_name("Second"), nullptr);
}

TEST(UIButtonSize, TheStoredSizeMakesSquaresOnTheSettingsScreenAndKeepsProportionsInALevel) {
    set_prefs_path("");
    // Stored before the scene exists, so the manager and the applier both find 1.5 when they
    // start.
    prefs().set_float(progress_keys::button_size, 1.5f);
    ControlsScene s;
    Object& settings_button = s.element("Sample", {0, 0}, {200, 100});
    Object& level_button = s.element("Jump", {0, 200}, {200, 100});
    Object& slider_object = s.element("Slider", {0, -200}, {300, 40});
    auto& slider = slider_object.add_component<Slider>();
    // The range has to hold both sizes used here, the stored 1.5 and the later 2.0.
    slider.min_value = 0.5f;
    slider.max_value = 2.0f;
    auto& manager = s.world.create_object("Sizes").add_component<UIButtonSizeManager>();
    manager.sizeSlider = &slider;
    // The null entry checks that an empty slot in the list is passed over.
    manager.buttonsToResize = {settings_button.get_component<UiRect>(), nullptr};
    auto& applier = s.world.create_object("Applier").add_component<UIButtonSizeApplier>();
    applier.buttonsToResize = {level_button.get_component<UiRect>()};
    s.frame();
    // At 1.5 the 200 x 100 settings button becomes a 150 x 150 square, while the level button has
    // both sides multiplied: 200 * 1.5 = 300 and 100 * 1.5 = 150.
    EXPECT_EQ(settings_button.get_component<UiRect>()->size, (Vec2{150, 150}));
    EXPECT_EQ(level_button.get_component<UiRect>()->size, (Vec2{300, 150}));
    EXPECT_FLOAT_EQ(slider.value(), 1.5f);

    slider.set_value(2.0f);
    // No frame runs after set_value, so the resize and the save must both happen in the slider's
    // change notification.
    EXPECT_EQ(settings_button.get_component<UiRect>()->size, (Vec2{200, 200}));
    EXPECT_FLOAT_EQ(prefs().get_float(progress_keys::button_size), 2.0f);
    // The preferences outlive the scene, so the key is removed to keep 2.0 from reaching a test
    // that runs later in the same process.
    prefs().delete_key(progress_keys::button_size);
}

// A menu of three sub-buttons that start on the main button at the centre. Creation order matters,
// because a tap at {0, 0} has to reach the main button and not a sub-button lying under it.
struct MenuScene : ControlsScene {
    MenuScene() {
        menu = &world.create_object("Menu").add_component<ExpandMenu>();
        for (const char* name : {"One", "Two", "Three"})
            menu->subButtons.push_back(button(name, {0, 0}).get_component<Button>());
        // Drawn last, so it stays in front of the sub-buttons that rest on it.
        menu->mainButton = button("Main").get_component<Button>();
        frame();
    }
    Vec2 at(int i) { return menu->subButtons[i].get()->object().get_component<UiRect>()->anchored_position; }
    bool shown(int i) { return menu->subButtons[i].get()->object().active_self(); }
    // Press and release go into separate frames, so the interface sees the button down before it
    // sees it up.
    void tap(Vec2 offset) {
        input.feed_mouse_button(0, true, kCenter + offset);
        frame();
        input.feed_mouse_button(0, false, kCenter + offset);
        frame();
    }
    ExpandMenu* menu = nullptr;
};

TEST(ExpandMenu, TheFanOpensOneByOneAndAnOutsideTapClosesIt) {
    MenuScene s;
    EXPECT_FALSE(s.shown(0));
    s.tap({0, 0});  // the main button
    EXPECT_TRUE(s.menu->isExpanded);
    // Long enough for all three sub-buttons to leave one after another and arrive.
    s.frame(90);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(s.shown(i));
        // The resting places are 60 units apart, starting 1 above the main button: 1, 61 and 121.
        EXPECT_EQ(s.at(i), (Vec2{0, 1.0f + 60.0f * i}));
    }
    // Below and to the right of the fan, which reaches from the centre upwards, so the tap hits
    // none of its buttons.
    s.tap({300, -250});  // empty screen
    EXPECT_FALSE(s.menu->isExpanded);
    s.frame(90);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(s.shown(i));
        // Closing also brings the sub-buttons back to the centre, so the next opening starts from
        // there.
        EXPECT_EQ(s.at(i), (Vec2{0, 0}));
    }
}

TEST(ExpandMenu, ClosingWhileItOpensStopsTheOpening) {
    MenuScene s;
    s.tap({0, 0});
    s.frame(25);  // the second sub-button is on its way out
    s.tap({300, -250});
    // Leaves time for an opening that was not stopped to carry on and show itself, as a sub-button
    // that is visible or away from the centre.
    s.frame(120);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(s.shown(i)) << i;
        EXPECT_EQ(s.at(i), (Vec2{0, 0})) << i;
    }
}

TEST(ExpandMenu, TheMainButtonClosesAnOpenFanAndAZeroOffsetStaysOnIt) {
    MenuScene s;
    // With no offset the open sub-buttons lie exactly under the main button, and the second tap at
    // the centre must still reach the main one and close the fan.
    s.menu->buttonOffset = {0, 0};
    s.tap({0, 0});
    s.frame(90);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.at(i), (Vec2{0, 0}));
    s.tap({0, 0});
    EXPECT_FALSE(s.menu->isExpanded);
    s.frame(90);
    EXPECT_FALSE(s.shown(2));
}

TEST(TimedHide, MenusComeBackOnceAfterRealSecondsEvenWhenPaused) {
    ControlsScene s;
    Object& pad = s.element("Pad", {0, 0}, {100, 100});
    Object& hider = s.world.create_object("Hider");
    auto& hide = hider.add_component<TimedHide>();
    // The list holds an ordinary menu, the hider's own object and an empty slot. The own object is
    // reported and its entry set to null, so the component never hides itself.
    hide.menus = {&pad, &hider, nullptr};
    s.frame();
    LogCapture log;
    // Game time stands still from here on, so only a wait on real time can bring the pad back.
    s.world.time().time_scale = 0;
    hide.HideMenusForSeconds();
    hide.HideMenusForSeconds();  // ignored while hidden
    EXPECT_EQ(log.count("[TimedHide] لا تضف نفس الكائن!"), 1u);
    EXPECT_EQ(hide.menus[1].get(), nullptr);
    EXPECT_EQ(pad.get_component<CanvasGroup>()->alpha, 0);
    EXPECT_FALSE(pad.get_component<CanvasGroup>()->blocks_raycasts);
    // The two checks bracket the end of the wait: still hidden after 110 frames, back after 125.
    s.frame(110);
    EXPECT_EQ(pad.get_component<CanvasGroup>()->alpha, 0);
    s.frame(15);
    EXPECT_EQ(pad.get_component<CanvasGroup>()->alpha, 1);
    EXPECT_FALSE(hide._isRunning);
    EXPECT_FALSE(hide._forceIdleAnim);
}

TEST(ScrollbarResetter, ScrollsToTheTopThenClosesThePanel) {
    ControlsScene s;
    Object& panel = s.element("Options", {0, 0}, {300, 300});
    auto& bar = s.element("Bar", {140, 0}, {20, 300}).add_component<Scrollbar>();
    // Starts away from the top, so the 1 expected below can only come from the reset.
    bar.set_value_without_notify(0.2f);
    auto& resetter = s.world.create_object("Reset").add_component<ScrollbarResetter>();
    resetter.myScrollbar = &bar;
    resetter.optioon = &panel;
    s.frame();
    resetter.ResetScrollbar();
    EXPECT_FLOAT_EQ(bar.value(), 1);
    // The bar moves inside the call, but the panel is still open when it returns and closes within
    // the next two frames.
    EXPECT_TRUE(panel.active_self());
    s.frame(2);
    EXPECT_FALSE(panel.active_self());
}

}  // namespace
}  // namespace afus::test
