// Where elements land on the screen, and the drawing list the renderer gets.
#include "ui_fixture.h"

namespace afus {
namespace {

using test::colors_near;
using test::kCenter;
using test::kScreen;
using test::UiFixture;

// One row of the rectangle table. Where the two anchors coincide on an axis, size is the element's
// own size. Where they lie apart, size is added to the distance between them, so zero fills that
// span and a negative value leaves a margin. Position moves the pivot away from the anchor, with y
// pointing up.
struct LayoutCase {
    const char* name;
    Vec2 anchor_min, anchor_max, pivot, position, size;
    Vec2 expect_min, expect_max;  // screen pixels, 800 x 600
};

TEST_F(UiFixture, RectanglesFollowAnchorsPivotAndPosition) {
    // For "moved" the anchor is the screen centre (400, 300), so the pivot lands on (410, 280),
    // and half the size on either side gives (360, 255) to (460, 305). For "stretched with a
    // margin" the width is 800 - 40 = 760 and the height 600 - 20 = 580, both centred, which
    // leaves 20 pixels at the sides and 10 above and below.
    const std::vector<LayoutCase> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 275}, {450, 325}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {360, 255}, {460, 305}},
        {"pivot at its bottom-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {400, 300}, {500, 350}},
        {"anchored to the top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {690, 540}, {790, 590}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {800, 600}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10}, {780, 590}},
        {"a bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 60}, {0, 5}, {800, 65}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object& o = world.create_object(c.name, canvas);
        auto& r = o.add_component<UiRect>();
        r.anchor_min = c.anchor_min;
        r.anchor_max = c.anchor_max;
        r.pivot = c.pivot;
        r.anchored_position = c.position;
        r.size = c.size;
        std::optional<ScreenRect> s = r.screen_rect();
        // This check is fatal because the lines below dereference the optional. A failure ends the
        // whole table, not just this row.
        ASSERT_TRUE(s);
        EXPECT_EQ(s->min, c.expect_min);
        EXPECT_EQ(s->max, c.expect_max);
    }
}

TEST_F(UiFixture, ChildrenNestAndTheObjectScaleGrowsAboutThePivot) {
    Object& panel = element("Panel", {100, 0}, {200, 200});
    Object& child = world.create_object("Child", &panel);
    auto& r = child.add_component<UiRect>();
    r.anchor_min = r.anchor_max = {0, 0};  // the panel's bottom-left corner
    r.size = {20, 20};
    // The panel's centre is (500, 300) and it is 200 pixels wide and high, which puts its
    // bottom-left corner here.
    EXPECT_EQ(r.screen_rect()->center(), (Vec2{400, 200}));
    panel.transform().set_local_scale({2, 2, 1});  // a pressed button growing
    std::optional<ScreenRect> s = r.screen_rect();
    // The corner lay (-100, -100) from the panel's pivot. Doubling that offset to (-200, -200)
    // moves the child as well as enlarging it.
    EXPECT_EQ(s->center(), (Vec2{300, 100}));
    EXPECT_EQ(s->size(), (Vec2{40, 40}));
    EXPECT_EQ(r.rect_size(), (Vec2{20, 20}));  // canvas units are untouched by the scale
    // The point is (10, -10) pixels from the child's centre, and dividing by the scale of 2 gives
    // canvas units.
    EXPECT_EQ(*r.screen_to_local_point({310, 90}), (Vec2{5, -5}));
}

TEST_F(UiFixture, TheScalerMapsTheReferenceResolutionOntoTheScreen) {
    auto& scaler = canvas->add_component<CanvasScaler>();
    scaler.ui_scale_mode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.reference_resolution = {400, 300};
    Object& o = element("Box", {50, 0}, {100, 100});
    // 800 / 400 and 600 / 300 are both 2, so the balance between width and height has no influence
    // yet.
    EXPECT_FLOAT_EQ(scaler.scale_for(kScreen), 2.0f);
    std::optional<ScreenRect> s = o.get_component<UiRect>()->screen_rect();
    // Offsets scale along with sizes: 50 units become 100 pixels, so the centre is (500, 300), and
    // the 100-unit box spans 200 pixels.
    EXPECT_EQ(s->min, (Vec2{400, 200}));
    EXPECT_EQ(s->max, (Vec2{600, 400}));
    // A wider, shorter screen with match 0.5: the log-space blend keeps 1.
    scaler.match_width_or_height = 0.5f;
    // The width ratio is 800 / 400 = 2 and the height ratio 150 / 300 = 0.5. Their base-2
    // logarithms, 1 and -1, average to 0, which is a scale of 1. A plain average would have given
    // 1.25.
    EXPECT_FLOAT_EQ(scaler.scale_for({800, 150}), 1.0f);
    EXPECT_FLOAT_EQ(scaler.scale_for({0, 0}), 1.0f);  // a minimised window

    // The short side against the reference's short side, held either way.
    scaler.ui_scale_mode = CanvasScaler::ScaleMode::ScaleWithShortSide;
    // In both orientations the shorter side is 600 against the reference's 300, so turning the
    // screen leaves the scale alone.
    for (Vec2 screen : {Vec2{1200, 600}, Vec2{600, 1200}}) EXPECT_FLOAT_EQ(scaler.scale_for(screen), 2.0f);
    EXPECT_FLOAT_EQ(scaler.scale_for({0, 0}), 1.0f);
}

// Both ways of asking return an empty optional here, so callers have to check the result before
// using it.
TEST_F(UiFixture, ObjectsOutsideACanvasHaveNoRectangle) {
    Object& loose = world.create_object("Loose");
    EXPECT_FALSE(loose.add_component<UiRect>().screen_rect());
    EXPECT_FALSE(ui_screen_rect(loose));
}

// ---------------------------------------------------------------- drawing

TEST_F(UiFixture, DrawItemsComeInCanvasSortThenHierarchyOrder) {
    Object& top = world.create_object("Top");
    top.add_component<Canvas>().sort_order = 1;
    element("Over", {0, 0}, {10, 10}, &top);
    Object& back = element("Back", {0, 0}, {300, 300});
    Object& label = world.create_object("Label", &back);
    label.add_component<UiRect>();
    auto& text = label.add_component<Text>();
    text.text = "مرحبا Hello";
    text.font_size = 20;
    text.alignment = Text::Alignment::LowerRight;
    element("Front", {0, 0}, {100, 100});
    element("Hidden", {0, 0}, {100, 100}).set_active(false);

    std::vector<UiDrawItem> items;
    collect_ui_draw_items(world, kScreen, items);
    // The inactive "Hidden" adds no item, which leaves three images and one text. The check is
    // fatal because the lines below index the list. Each image was given its own size so that it
    // can be recognised by it.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].max - items[0].min, (Vec2{300, 300}));  // Back
    EXPECT_EQ(items[1].kind, UiDrawItem::Kind::Text);          // its label
    EXPECT_EQ(items[1].text, "مرحبا Hello");                    // exactly as given
    EXPECT_EQ(items[1].font, "Arial.ttf");
    // The single LowerRight setting reaches the renderer as two numbers, 2 for right and 2 for
    // lower.
    EXPECT_EQ(items[1].align_h, 2);
    EXPECT_EQ(items[1].align_v, 2);
    EXPECT_EQ(items[2].max - items[2].min, (Vec2{100, 100}));  // Front
    EXPECT_EQ(items[3].max - items[3].min, (Vec2{10, 10}));    // the higher canvas, though made first

    // The same vector is refilled, not appended to.
    collect_ui_draw_items(world, kScreen, items);
    EXPECT_EQ(items.size(), 4u);
}

TEST_F(UiFixture, DrawColoursCarryGroupAlphaAndTheButtonTint) {
    Object& panel = element("Panel", {0, 0}, {300, 300});
    panel.get_component<Image>()->color = {1, 1, 1, 0.5f};
    panel.add_component<CanvasGroup>().alpha = 0.5f;
    Object& b = element("Button", {0, 0}, {100, 50}, &panel);
    auto& button = b.add_component<Button>();
    button.interactable = false;
    button.colors.disabled_color = {0.5f, 0.5f, 0.5f, 1};
    // Without a fade the disabled tint is at full strength after the single frame run below.
    button.colors.fade_duration = 0;
    Object& gone = element("Invisible", {0, 0}, {10, 10});
    gone.add_component<CanvasGroup>().alpha = 0;
    frame();

    std::vector<UiDrawItem> items;
    collect_ui_draw_items(world, kScreen, items);
    ASSERT_EQ(items.size(), 2u);  // the zero-alpha group draws nothing
    // The image's own alpha of 0.5 times the group's 0.5 gives 0.25.
    EXPECT_TRUE(colors_near(items[0].color, {1, 1, 1, 0.25f}));
    // The child takes on the parent group's alpha but not the alpha of the parent's image colour,
    // which would have made this 0.25 too. The grey comes from the disabled tint.
    EXPECT_TRUE(colors_near(items[1].color, {0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(UiFixture, FilledImagesReportTheirFill) {
    Object& bar = element("Health", {0, 0}, {200, 20});
    auto& image = *bar.get_component<Image>();
    image.fill_method = Image::FillMethod::Horizontal;
    image.texture.path = "textures/bar.png";
    // The setter limits the value to 1, so callers can pass an unclamped ratio.
    image.set_fill_amount(1.7f);  // health over 100 shows a full bar
    EXPECT_FLOAT_EQ(image.fill_amount(), 1.0f);
    image.set_fill_amount(0.35f);
    std::vector<UiDrawItem> items;
    collect_ui_draw_items(world, kScreen, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].fill_method, 1);
    EXPECT_FLOAT_EQ(items[0].fill_amount, 0.35f);
    EXPECT_EQ(items[0].texture, "textures/bar.png");
    // The full rectangle is reported; the renderer cuts the fill.
    EXPECT_EQ(items[0].max - items[0].min, (Vec2{200, 20}));
}

TEST_F(UiFixture, TextSizeIsInPixelsAfterTheCanvasScale) {
    canvas->add_component<CanvasScaler>().scale_factor = 1.5f;
    Object& o = world.create_object("Label", canvas);
    o.add_component<UiRect>();
    o.add_component<Text>().font_size = 24;
    std::vector<UiDrawItem> items;
    collect_ui_draw_items(world, kScreen, items);
    ASSERT_EQ(items.size(), 1u);
    // 24 units times the canvas scale of 1.5.
    EXPECT_FLOAT_EQ(items[0].font_size, 36.0f);
}

}  // namespace
}  // namespace afus
