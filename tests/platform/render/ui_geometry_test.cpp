// Interface geometry on the CPU: rectangles and their fills, batching by
// texture, and text placed inside its rectangle.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ui_geometry_local.h"

namespace afus {
namespace {

// Each test sends a list of items through build() and then measures the triangles left in
// vertices_, so the checks hold for the shape drawn and mostly don't depend on how it is cut up.
class UiGeometryTest : public ::testing::Test {
protected:
    UiGeometryTest() : shaped_(fonts_), atlas_(fonts_), geometry_(fonts_, shaped_, atlas_, AFUS_CONTENT_DIR) {}

    // The defaults give a whole rectangle: with fill_method 0 the fill amount has no effect. No
    // texture is set, which puts the item in a glyph atlas batch.
    static UiDrawItem rect(Vec2 min, Vec2 max, int fill_method = 0, float fill = 1, int origin = 0) {
        UiDrawItem item;
        item.min = min;
        item.max = max;
        item.fill_method = fill_method;
        item.fill_amount = fill;
        item.fill_origin = origin;
        return item;
    }
    // The same two vectors serve every call. Tests that build several times in a row rely on each
    // build replacing what the last one left there.
    void build(std::vector<UiDrawItem> items) { geometry_.build(items, vertices_, batches_); }
    // Adds up half the absolute cross product of each triangle. The absolute value makes winding
    // irrelevant, and an overlap would count twice. For (0,0), (100,0), (0,50) it gives |100 * 50
    // - 0 * 0| / 2 = 2500.
    float area() const {
        float a = 0;
        // Written as i + 2 < size because size is unsigned: size - 2 would wrap to a huge number
        // for an empty list.
        for (std::size_t i = 0; i + 2 < vertices_.size(); i += 3) {
            const Vec3 p = vertices_[i].position, q = vertices_[i + 1].position, r = vertices_[i + 2].position;
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return a;
    }
    // With no vertices this returns the 1e9 starting value, and high() returns -1e9, so both mean
    // something only after a build that drew something.
    Vec2 low() const {
        Vec2 r{1e9f, 1e9f};
        for (const auto& v : vertices_) r = {std::min(r.x, v.position.x), std::min(r.y, v.position.y)};
        return r;
    }
    Vec2 high() const {
        Vec2 r{-1e9f, -1e9f};
        for (const auto& v : vertices_) r = {std::max(r.x, v.position.x), std::max(r.y, v.position.y)};
        return r;
    }

    // The order of these four matters. Members are constructed in declaration order, and each
    // later one is handed the earlier ones by the constructor.
    FontLibrary fonts_;
    ShapedTextCache shaped_;
    GlyphAtlas atlas_;
    UiGeometry geometry_;
    std::vector<SpriteVertex> vertices_;
    std::vector<SpriteBatch> batches_;
};

// The rectangle is 100 wide and 50 high. A quarter from the right covers 25 units, so x runs from
// 110 - 25 = 85 to 110; a fifth from the bottom covers 10, so y runs from 20 to 30.
TEST_F(UiGeometryTest, LinearFillsCoverTheirShareFromTheirOrigin) {
    struct Case { int method, origin; float fill; Vec2 low, high; };
    const Case cases[] = {
        {0, 0, 0.3f, {10, 20}, {110, 70}},   // no fill method: all of it
        {1, 0, 0.5f, {10, 20}, {60, 70}},    // horizontal from the left
        {1, 1, 0.25f, {85, 20}, {110, 70}},  // horizontal from the right
        {2, 0, 0.2f, {10, 20}, {110, 30}},   // vertical from the bottom
        {2, 1, 0.5f, {10, 45}, {110, 70}},   // vertical from the top
    };
    for (const Case& c : cases) {
        build({rect({10, 20}, {110, 70}, c.method, c.fill, c.origin)});
        // Two triangles: a linear fill shortens the rectangle and adds no corners.
        ASSERT_EQ(vertices_.size(), 6u);
        EXPECT_EQ(low(), c.low) << c.method << "/" << c.origin;
        EXPECT_EQ(high(), c.high) << c.method << "/" << c.origin;
    }
    UiDrawItem textured = rect({10, 20}, {110, 70}, 1, 1, 0);
    textured.texture = "icons/coin.png";
    // The check below reads the third vertex, so it relies on the builder's corner order putting a
    // right-hand corner there. Textured items use coordinates up to 1, unlike atlas items, which
    // use pixels.
    build({textured});
    EXPECT_FLOAT_EQ(vertices_[2].uv.x, 1);  // a full fill shows the whole texture
    build({rect({10, 20}, {110, 70}, 1, 0, 0), rect({0, 0}, {0, 50})});
    EXPECT_TRUE(vertices_.empty());  // nothing filled, and an empty rectangle
}

// The sweep turns around the centre, here (100, 50). Quarter turns end on the centre lines, so the
// share of the turn equals the share of the area although the rectangle is not square: 0.25 gives
// 5000 of 20000.
TEST_F(UiGeometryTest, RadialFillSweepsClockwiseFromItsOrigin) {
    const Vec2 lo{0, 0}, hi{200, 100};
    struct Case { int origin; float fill; float share; Vec2 low, high; };
    const Case cases[] = {
        {2, 0.25f, 0.25f, {100, 50}, {200, 100}},  // from the top: the top-right quarter
        {0, 0.25f, 0.25f, {0, 0}, {100, 50}},      // from the bottom: bottom-left
        {1, 0.5f, 0.5f, {0, 0}, {200, 50}},        // from the right: the lower half
        {3, 1.0f, 1.0f, {0, 0}, {200, 100}},
    };
    for (const Case& c : cases) {
        build({rect(lo, hi, 3, c.fill, c.origin)});
        EXPECT_NEAR(area(), c.share * 200 * 100, 1.0f) << "origin " << c.origin;
        EXPECT_NEAR(low().x, c.low.x, 1e-3f) << "origin " << c.origin;
        EXPECT_NEAR(low().y, c.low.y, 1e-3f) << "origin " << c.origin;
        EXPECT_NEAR(high().x, c.high.x, 1e-3f) << "origin " << c.origin;
        EXPECT_NEAR(high().y, c.high.y, 1e-3f) << "origin " << c.origin;
    }
}

TEST_F(UiGeometryTest, BatchesBreakOnlyWhereTheTextureChanges) {
    UiDrawItem a = rect({0, 0}, {10, 10}), b = a, c = a, d = a;
    c.texture = "icons/coin.png";
    d.texture = "icons/coin.png";
    UiDrawItem invisible = a;
    // An item with zero alpha must add no vertices. If it did, the first batch would count 18
    // instead of 12.
    invisible.color.a = 0;
    UiDrawItem label;
    label.kind = UiDrawItem::Kind::Text;
    label.min = {0, 0};
    label.max = {200, 40};
    label.text = "Go";
    label.font_size = 20;
    // The order is the test: a and b make the first batch, c and d the second, and a, label, a the
    // third. The later shapes may not join the first batch, since that would draw them before the
    // icons.
    build({a, b, invisible, c, d, a, label, a});
    ASSERT_EQ(batches_.size(), 3u);
    // Untextured shapes and text share the glyph atlas: one batch.
    EXPECT_EQ(batches_[0].source, SpriteBatch::Source::Glyphs);
    EXPECT_EQ(batches_[0].count, 12u);
    EXPECT_EQ(batches_[1].source, SpriteBatch::Source::Texture);
    EXPECT_EQ(batches_[1].texture, "icons/coin.png");
    EXPECT_EQ(batches_[1].first, 12u);
    EXPECT_EQ(batches_[2].first, 24u);
    EXPECT_EQ(batches_[2].source, SpriteBatch::Source::Glyphs);
    // The number of glyphs depends on the fonts installed, so the last batch is only required to
    // reach the end of the vertices.
    EXPECT_EQ(batches_[2].first + batches_[2].count, vertices_.size()) << "the label and the last shape join it";
    // An untextured shape samples the atlas's full-coverage texel, so it draws in its plain colour.
    const PixelRect solid = atlas_.solid_texel();
    ASSERT_FALSE(solid.empty());
    EXPECT_EQ(atlas_.pixel(solid.x, solid.y), 255);
    // The added half puts the sample at the centre of the texel, where filtering does not mix in
    // its neighbours.
    EXPECT_EQ(vertices_[0].uv, (Vec2{static_cast<float>(solid.x) + 0.5f, static_cast<float>(solid.y) + 0.5f}));
}

TEST_F(UiGeometryTest, TextGlyphsLieInsideTheirRectangle) {
    if (fonts_.default_chain().empty()) GTEST_SKIP() << "no fonts installed";
    // One right-to-left text with joined letters and marks, and one left-to-right text, must both
    // keep to the same rectangle.
    for (const char* text : {"هذه جُمجُمة حيوان، لا شيء مهم هنا.", "This is an animal skull. Nothing important here."}) {
        UiDrawItem item;
        item.kind = UiDrawItem::Kind::Text;
        item.min = {100, 40};
        item.max = {900, 110};
        item.text = text;
        item.font = "Arial.ttf";
        item.font_size = 30;
        item.align_h = 1;
        item.align_v = 1;
        build({item});
        ASSERT_EQ(batches_.size(), 1u) << text;
        EXPECT_EQ(batches_[0].source, SpriteBatch::Source::Glyphs);
        // More than 15 quads of six vertices each, so a text that lost most of its glyphs cannot
        // pass the bounds checks below by being small.
        EXPECT_GT(vertices_.size(), 6u * 15) << text;
        EXPECT_GE(low().x, item.min.x);
        EXPECT_LE(high().x, item.max.x);
        EXPECT_GE(low().y, item.min.y);
        EXPECT_LE(high().y, item.max.y);
        // Centred: as much room on the left as on the right.
        EXPECT_NEAR(low().x - item.min.x, item.max.x - high().x, 6.0f) << text;
        // Atlas coordinates in pixels, inside the atlas.
        for (const auto& v : vertices_) {
            EXPECT_LE(v.uv.x, static_cast<float>(atlas_.width()));
            EXPECT_LE(v.uv.y, static_cast<float>(atlas_.height()));
        }
    }
}

}  // namespace
}  // namespace afus
