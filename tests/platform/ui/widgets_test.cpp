// Buttons, toggles, sliders and scrollbars: what they show and when they
// notify.
#include "ui_fixture.h"

namespace afus {
namespace {

using test::colors_near;
using test::UiFixture;
using test::UiScene;
using test::kCenter;

// ---------------------------------------------------------------- Button

struct ButtonScene : UiScene {
    // The three listeners capture this, so the scene has to stay where it was built for as long as
    // the button lives. The closing frame lets the button settle before a test touches it.
    ButtonScene() {
        Object& o = element("Button", {0, 0}, {100, 50});
        button = &o.add_component<Button>();
        image = o.get_component<Image>();
        // The green of 0.5 keeps the image's own colour apart from the white normal tint, so a
        // drawn colour that left out either factor would not match.
        image->color = {1, 0.5f, 1, 1};
        ColorBlock& c = button->colors;
        c.normal_color = {1, 1, 1, 1};
        c.highlighted_color = {0.9f, 0.9f, 0.9f, 1};
        c.pressed_color = {0.5f, 0.5f, 0.5f, 1};
        c.selected_color = {0.8f, 0.8f, 1, 1};
        c.disabled_color = {0.4f, 0.4f, 0.4f, 0.5f};
        // With no fade a tint reaches its final colour within the frame that changes the state;
        // the fade tests set their own duration.
        c.fade_duration = 0;
        button->on_click.add_listener([this](const Value&) { ++clicks; });
        button->on_pointer_down_event.add_listener([this](const Value&) { ++downs; });
        button->on_pointer_up_event.add_listener([this](const Value&) { ++ups; });
        frame();
    }
    Button* button = nullptr;
    Image* image = nullptr;
    int clicks = 0;
    int downs = 0;
    int ups = 0;
};

// One row: act is run on a fresh scene, then state and tint are compared after one further frame.
struct TintCase {
    const char* name;
    std::function<void(ButtonScene&)> act;
    Selectable::State state;
    Color tint;
};

TEST(ButtonColorBlock, TheTargetImageIsTintedByTheState) {
    // The button covers x 350 to 450 and y 275 to 325, so off, at (400, 500), is clear of it.
    const Vec2 on = test::kCenter, off = test::kCenter + Vec2{0, 200};
    const std::vector<TintCase> cases = {
        {"at rest", [](ButtonScene&) {}, Selectable::State::Normal, {1, 1, 1, 1}},
        {"pointer over it", [&](ButtonScene& s) { s.mouse_move(on); }, Selectable::State::Highlighted,
         {0.9f, 0.9f, 0.9f, 1}},
        {"held down", [&](ButtonScene& s) { s.mouse_down(on); }, Selectable::State::Pressed, {0.5f, 0.5f, 0.5f, 1}},
        {"clicked, then the pointer left: selected",
         [&](ButtonScene& s) {
             // Press and release both land on the button, which selects it; moving off afterwards
             // leaves the selection, not the hover, to explain the tint.
             s.mouse_down(on);
             s.mouse_up(on);
             s.mouse_move(off);
         },
         Selectable::State::Selected, {0.8f, 0.8f, 1, 1}},
        {"not interactable", [](ButtonScene& s) { s.button->interactable = false; }, Selectable::State::Disabled,
         {0.4f, 0.4f, 0.4f, 0.5f}},
        {"a canvas group above it is not interactable",
         [](ButtonScene& s) { s.canvas->add_component<CanvasGroup>().interactable = false; },
         Selectable::State::Disabled, {0.4f, 0.4f, 0.4f, 0.5f}},
        {"the multiplier scales every colour",
         [&](ButtonScene& s) {
             // The pressed colour {0.5, 0.5, 0.5, 1} doubled is {1, 1, 1, 2}: alpha is scaled too,
             // and the tint is not clamped to 1.
             s.button->colors.color_multiplier = 2;
             s.mouse_down(on);
         },
         Selectable::State::Pressed, {1, 1, 1, 2}},
        {"no transition leaves the image as it is",
         [&](ButtonScene& s) {
             // The state still becomes Pressed; only the tint stays at the white it had at rest.
             s.button->transition = Selectable::Transition::None;
             s.mouse_down(on);
         },
         Selectable::State::Pressed, {1, 1, 1, 1}},
    };
    for (const TintCase& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonScene s;
        c.act(s);
        // Some rows only set a field and step no frame themselves, so this frame is where the
        // button notices the change.
        s.frame();
        EXPECT_EQ(s.button->state(), c.state);
        EXPECT_TRUE(colors_near(s.image->tint, c.tint));
        // The drawn colour is the image's own colour under the tint.
        Color tinted = s.image->color * c.tint;
        // For the pressed row, {1, 0.5, 1, 1} under {0.5, 0.5, 0.5, 1} gives {0.5, 0.25, 0.5, 1}.
        EXPECT_TRUE(colors_near(s.image->drawn_color(1), tinted));
    }
}

TEST(ButtonColorBlock, TheTintFadesOverTheFadeDurationInRealTime) {
    ButtonScene s;
    s.button->colors.fade_duration = 0.2f;
    s.world.time().time_scale = 0;  // a paused game's menu still fades
    s.button->interactable = false;
    // The fade starts in the frame that sees the change and advances by the
    // frame time each frame after, linearly.
    s.world.step_frame(0.05f);
    // The frame that sees the change already counts: two steps of 0.05 s are 0.1 of the 0.2 s,
    // hence halfway, {0.7, 0.7, 0.7, 0.75}.
    s.world.step_frame(0.05f);
    Color halfway = Color{1, 1, 1, 1} * 0.5f + Color{0.4f, 0.4f, 0.4f, 0.5f} * 0.5f;
    EXPECT_TRUE(colors_near(s.image->tint, halfway, 1e-3f));
    s.world.step_frame(0.05f);
    // Four steps add up to the full 0.2 s, so the tint must now be the disabled colour itself.
    s.world.step_frame(0.05f);
    EXPECT_TRUE(colors_near(s.image->tint, {0.4f, 0.4f, 0.4f, 0.5f}));
}

TEST(ButtonColorBlock, ReplacingTheNormalColourShowsAtOnce) {
    ButtonScene s;
    s.button->colors.fade_duration = 0.1f;
    ColorBlock block = s.button->colors;
    block.normal_color = {0, 1, 0, 1};
    // No frame is stepped before the check, so set_colors has to apply the new tint itself,
    // without going through the 0.1 s fade.
    s.button->set_colors(block);
    EXPECT_TRUE(colors_near(s.image->tint, {0, 1, 0, 1}));
}

// onPointerDown fires on the press frame (a jump), onClick on the release
// over the button (a menu choice); both only when the button may be pressed.
TEST(ButtonClick, PointerDownFiresOnThePressAndClickOnTheReleaseOnlyWhenInteractable) {
    struct Case {
        const char* name;
        std::function<void(ButtonScene&)> arrange;
        // Also the expected number of downs and ups, since a press that is refused must produce
        // none of the three.
        int clicks;
    };
    const std::vector<Case> cases = {
        {"interactable", [](ButtonScene&) {}, 1},
        {"not interactable", [](ButtonScene& s) { s.button->interactable = false; }, 0},
        {"group not interactable", [](ButtonScene& s) { s.canvas->add_component<CanvasGroup>().interactable = false; },
         0},
        {"component disabled", [](ButtonScene& s) { s.button->set_enabled(false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonScene s;
        // No frame runs between this and the press, so the button must go by its condition at the
        // time of the press, not by one noted in an earlier frame.
        c.arrange(s);
        s.mouse_down(test::kCenter);
        EXPECT_EQ(s.downs, c.clicks) << "on the press frame";
        EXPECT_EQ(s.clicks, 0) << "no click before the release";
        EXPECT_EQ(s.ups, 0) << "no release before the release";
        s.mouse_up(test::kCenter);
        EXPECT_EQ(s.clicks, c.clicks);
        EXPECT_EQ(s.downs, c.clicks);
        EXPECT_EQ(s.ups, c.clicks) << "the release answers only a press that was answered";
    }
    // A finger that slides off before lifting has pressed but not clicked,
    // and a held action still hears its end.
    ButtonScene s;
    s.mouse_down(test::kCenter);
    // 300 to the right is far outside the half width of 50. The up event still reaches the button
    // that took the press, while the click needs the release to be over it.
    s.mouse_up(test::kCenter + Vec2{300, 0});
    EXPECT_EQ(s.downs, 1);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(s.ups, 1);
    // A press that began while the button could not be pressed ends silently,
    // even if the button became pressable meanwhile.
    ButtonScene late;
    late.button->interactable = false;
    late.mouse_down(test::kCenter);
    late.button->interactable = true;
    late.mouse_up(test::kCenter);
    EXPECT_EQ(late.ups, 0);
}

TEST(ButtonClick, SceneBindingsShowAndHideObjects) {
    ButtonScene s;
    Object& panel = s.world.create_object("Panel", s.canvas);
    panel.set_active(false);
    // A binding names a target object, a method and its argument. It runs beside the code
    // listener, so the same click also raises the counter.
    s.button->on_click.bindings.push_back({Value::object(panel.handle()), "SetActive", Value::boolean(true)});
    s.mouse_down(test::kCenter);
    s.mouse_up(test::kCenter);
    EXPECT_TRUE(panel.active_self());
    EXPECT_EQ(s.clicks, 1);
}

// ---------------------------------------------------------------- Toggle

TEST_F(UiFixture, ToggleFlipsOnClickAndNotifiesOnlyOnChange) {
    Object& o = element("Toggle", {0, 0}, {40, 40});
    auto& toggle = o.add_component<Toggle>();
    Object& check = element("Check", {0, 0}, {30, 30}, &o);
    // The toggle shows its state through this graphic, drawing it with zero alpha while off.
    toggle.graphic = Ref<UiGraphic>(check.get_component<Image>());
    std::vector<bool> heard;
    toggle.on_value_changed.add_listener([&](const Value& v) { heard.push_back(v.as_bool()); });
    frame();

    // The toggle starts on, so this first click turns it off and is the first false heard.
    mouse_down(kCenter);
    mouse_up(kCenter);
    EXPECT_FALSE(toggle.is_on);
    EXPECT_EQ(check.get_component<Image>()->drawn_color(1).a, 0.0f);  // the check mark is hidden while off

    toggle.set_is_on(false);            // no change: silent
    toggle.set_is_on_without_notify(true);
    // The silent call above turned it on, so this is a real change and gives the second false. The
    // list would differ if either of the two calls before it had notified.
    toggle.set_is_on(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
    frame();
    EXPECT_EQ(check.get_component<Image>()->drawn_color(1).a, 0.0f);
}

// ---------------------------------------------------------------- Slider

TEST_F(UiFixture, SliderValueSetBeforeTheListenerIsAttachedIsNotHeard) {
    Object& o = element("Slider", {0, 0}, {200, 20});
    auto& slider = o.add_component<Slider>();
    slider.min_value = 0;
    slider.max_value = 2;
    std::vector<float> heard;

    slider.set_value(1.5f);  // a settings screen restoring the stored value
    slider.on_value_changed.add_listener([&](const Value& v) { heard.push_back(v.as_float()); });
    EXPECT_TRUE(heard.empty());
    EXPECT_FLOAT_EQ(slider.value(), 1.5f);

    slider.set_value(1.5f);  // unchanged: silent
    slider.set_value(5.0f);  // clamped to the range
    slider.set_value_without_notify(0.5f);
    // Of the three calls only the middle one is heard, and it reports the clamped 2.0, not the 5.0
    // asked for.
    EXPECT_EQ(heard, (std::vector<float>{2.0f}));
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
}

TEST_F(UiFixture, SliderFollowsThePointerAlongItsTrack) {
    Object& o = element("Slider", {0, 0}, {200, 20});
    auto& slider = o.add_component<Slider>();
    Object& area = world.create_object("Fill Area", &o);
    auto& area_rect = area.add_component<UiRect>();  // fills the slider
    // Anchors from 0 to 1 with a size of zero stretch the area over its parent, so the track is
    // the slider's full 200 units.
    area_rect.anchor_min = {0, 0};
    area_rect.anchor_max = {1, 1};
    area_rect.size = {0, 0};
    Object& fill = world.create_object("Fill", &area);
    slider.fill_rect = Ref<UiRect>(&fill.add_component<UiRect>());
    fill.get_component<UiRect>()->size = {0, 0};
    frame();

    // The track runs from x 300 to 500 on screen, so 450 is (450 - 300) / 200 = 0.75. The fill
    // shows it by moving its right anchor to the same fraction.
    input.feed_mouse_button(0, true, kCenter + Vec2{50, 0});  // three quarters along
    frame();
    EXPECT_NEAR(slider.value(), 0.75f, 1e-5f);
    EXPECT_NEAR(fill.get_component<UiRect>()->anchor_max.x, 0.75f, 1e-5f);
    // The button is still held, so a plain move drags the value; x 300 is the track's left end.
    input.feed_pointer_move(kCenter + Vec2{-100, 0});  // dragged to the start
    frame();
    EXPECT_NEAR(slider.value(), 0.0f, 1e-5f);
    input.feed_mouse_button(0, false, kCenter + Vec2{-100, 0});
    frame();
}

TEST(SliderSceneFields, TheValueIsClampedWhenReadWhateverTheFieldOrder) {
    World world;
    Object& o = world.create_object("Slider");
    auto& slider = o.add_component<Slider>();
    const TypeInfo& t = Slider::static_type();
    // "value" before the range, as a hand-written file may have it.
    EXPECT_EQ(t.find_field("value")->set(&slider, Value::number(50)), "");
    // The 50 was stored while the range was still the default one. Clamping at that point would
    // have lost it; clamping on read lets the wider range bring it back.
    EXPECT_EQ(t.find_field("maxValue")->set(&slider, Value::number(100)), "");
    EXPECT_FLOAT_EQ(slider.value(), 50.0f);
    EXPECT_EQ(t.find_field("value")->get(&slider), Value::number(50));
}

// ---------------------------------------------------------------- Scrollbar

TEST_F(UiFixture, ScrollbarValueIsClampedAndPlacesItsHandle) {
    Object& o = element("Scrollbar", {0, 0}, {20, 200});
    auto& bar = o.add_component<Scrollbar>();
    bar.size = 0.25f;
    Object& handle = world.create_object("Handle", &o);
    bar.handle_rect = Ref<UiRect>(&handle.add_component<UiRect>());
    std::vector<float> heard;
    bar.on_value_changed.add_listener([&](const Value& v) { heard.push_back(v.as_float()); });

    // Clamped to 1, the handle of size 0.25 sits against the top, from 1 - 0.25 = 0.75 up to 1. No
    // frame is stepped, so set_value places the handle itself.
    bar.set_value(2.0f);  // past the top
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
    EXPECT_NEAR(handle.get_component<UiRect>()->anchor_min.y, 0.75f, 1e-5f);
    EXPECT_NEAR(handle.get_component<UiRect>()->anchor_max.y, 1.0f, 1e-5f);
    // The bar already stands at the clamped 1, so this is no change and adds nothing to the list.
    bar.set_value(1.0f);
    EXPECT_EQ(heard, (std::vector<float>{1.0f}));
}

}  // namespace
}  // namespace afus
