/*
 * Checks the glyph atlas, which packs rendered glyphs into one coverage texture, and the software
 * drawing that goes through it into a bitmap. A first request renders a glyph and marks its area
 * dirty, and a repeat returns the stored entry. A full atlas first grows in height, and once it
 * cannot, it is cleared and its generation goes up, so rectangles handed out earlier hold only
 * within one generation. The drawing tests shape text, render it and count inked pixels instead of
 * comparing images.
 */
#include "platform/text/glyph_atlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/text/text_bitmap.h"
#include "text_test_support.h"

namespace afus {
namespace {

using text_test::fonts;

// Index 1 is the Latin font, between the Arabic one and the last resort.
int latin_font() { return fonts().default_chain().fonts[1]; }
// Looks the glyph up by character alone, without shaping. The result is dereferenced, so c must be
// a character that the Latin font has.
std::uint32_t glyph_for(char32_t c) { return *fonts().nominal_glyph(latin_font(), c); }

// The right and bottom edges are excluded, and an empty rectangle gives 0.
int max_coverage(const GlyphAtlas& atlas, PixelRect r) {
    int best = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) best = std::max(best, int(atlas.pixel(x, y)));
    return best;
}

// Treats rectangles as half-open, so neighbours that touch do not overlap. With a at x 0 and b at
// x 10, both 10 wide, 0 < 20 holds but 10 < 10 does not.
bool overlaps(PixelRect a, PixelRect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Takes a row-by-row copy, so the pixels can be compared after the atlas has grown.
std::vector<std::uint8_t> copy_of(const GlyphAtlas& atlas, PixelRect r) {
    std::vector<std::uint8_t> out;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) out.push_back(atlas.pixel(x, y));
    return out;
}

// ---------------------------------------------------------------- atlas

TEST(GlyphAtlas, RendersOnceAndReportsWhatChanged) {
    GlyphAtlas atlas(fonts());
    EXPECT_FALSE(atlas.is_dirty());
    const AtlasGlyph a = atlas.find_or_add(latin_font(), glyph_for(U'A'), 32);
    ASSERT_TRUE(a.valid);
    ASSERT_FALSE(a.rect.empty());
    // Coverage is one byte, 0 to 255, so a peak above 200 shows solid ink and not a faint smear.
    EXPECT_GT(max_coverage(atlas, a.rect), 200);
    EXPECT_GT(a.bearing_y, 15) << "a capital stands well above the baseline at 32 px";
    EXPECT_EQ(atlas.dirty_rect(), a.rect);

    // Plays the part of the upload: from here on, only new changes may mark the atlas dirty.
    atlas.clear_dirty();
    const AtlasGlyph again = atlas.find_or_add(latin_font(), glyph_for(U'A'), 32);
    EXPECT_EQ(again.rect, a.rect);
    EXPECT_EQ(atlas.glyph_count(), 1u);
    EXPECT_FALSE(atlas.is_dirty()) << "a glyph already there needs no upload";

    // Size is part of what identifies an entry, so the same letter at 20 px gets a rectangle of
    // its own.
    const AtlasGlyph other_size = atlas.find_or_add(latin_font(), glyph_for(U'A'), 20);
    EXPECT_EQ(atlas.dirty_rect(), other_size.rect);
    EXPECT_FALSE(overlaps(other_size.rect, a.rect));

    const AtlasGlyph space = atlas.find_or_add(latin_font(), glyph_for(U' '), 32);
    // A space has nothing to draw but is still a valid entry, so a caller has to look at valid and
    // at the empty rectangle separately.
    EXPECT_TRUE(space.valid);
    EXPECT_TRUE(space.rect.empty());

    // An unknown font id and a negative size both give an invalid glyph.
    EXPECT_FALSE(atlas.find_or_add(99, 5, 32).valid);
    EXPECT_FALSE(atlas.find_or_add(latin_font(), glyph_for(U'A'), -1).valid);
}

TEST(GlyphAtlas, PackedGlyphsNeverOverlap) {
    GlyphAtlas atlas(fonts(), {.width = 256, .height = 256});
    std::vector<AtlasGlyph> placed;
    // Three sizes and two scripts give glyphs of many heights, which tries the packing harder than
    // one size would.
    for (float size : {12.0f, 18.0f, 27.0f})
        for (const char* text : {text_test::kArabicSentence.data(), text_test::kEnglishSentence.data()})
            for (const PositionedGlyph& g : text_test::shape(text, {.pixel_size = size}).glyphs) {
                const AtlasGlyph a = atlas.find_or_add(g.font, g.glyph, g.pixel_size);
                ASSERT_TRUE(a.valid);
                if (!a.rect.empty()) placed.push_back(a);
            }
    // After a clear, new glyphs may take old places, and rectangles from before and after it could
    // then overlap without any mistake in the packing.
    ASSERT_EQ(atlas.generation(), 0u) << "the test wants one generation; make the atlas bigger";
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const PixelRect r = placed[i].rect;
        // A free border of at least one pixel runs round the atlas: x is 1 or more, and with a
        // width of 256, x + width is 255 at most.
        EXPECT_TRUE(r.x >= 1 && r.y >= 1 && r.x + r.width < atlas.width() && r.y + r.height < atlas.height());
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            // Equal rectangles are one stored glyph that the text used twice, not a clash.
            if (!(placed[j].rect == r)) {
                EXPECT_FALSE(overlaps(r, placed[j].rect)) << i << " and " << j;
            }
        }
    }
}

TEST(GlyphAtlas, GrowsKeepingGlyphsThenClearsWhenItCannotGrow) {
    // The height can go from 64 to 128 and no further, so a few small glyphs are enough to reach
    // both the growth and the clear.
    GlyphAtlas atlas(fonts(), {.width = 64, .height = 64, .max_height = 128});
    const AtlasGlyph first = atlas.find_or_add(latin_font(), glyph_for(U'W'), 24);
    const std::vector<std::uint8_t> first_pixels = copy_of(atlas, first.rect);

    // Consecutive ids are different glyphs, so the atlas keeps filling until its height changes.
    // The counter runs on into the second loop, which needs glyphs not yet stored.
    std::uint32_t glyph = 30;  // any glyph ids the font has
    while (atlas.height() == 64) atlas.find_or_add(latin_font(), glyph++, 24);
    EXPECT_EQ(atlas.height(), 128);
    EXPECT_EQ(atlas.dirty_rect(), (PixelRect{0, 0, 64, 128})) << "a taller texture is uploaded whole";
    EXPECT_EQ(atlas.generation(), 0u);
    // Growth keeps entries where they were, so text laid out before it can go on using its
    // rectangles.
    EXPECT_EQ(atlas.find_or_add(latin_font(), glyph_for(U'W'), 24).rect, first.rect);
    EXPECT_EQ(copy_of(atlas, first.rect), first_pixels);

    // The loop below fills the taller atlas until it is cleared. Its limit of 2000 ends the loop
    // if no clear comes, and the generation check then fails.
    atlas.clear_dirty();
    while (atlas.generation() == 0 && glyph < 2000) atlas.find_or_add(latin_font(), glyph++, 24);
    EXPECT_EQ(atlas.generation(), 1u);
    EXPECT_EQ(atlas.glyph_count(), 1u) << "only the glyph that did not fit is there after the clear";
    // The clear also wipes places outside the new glyph, so the whole texture counts as changed.
    EXPECT_EQ(atlas.dirty_rect(), (PixelRect{0, 0, 64, 128}));
    EXPECT_EQ(atlas.height(), 128);
}

TEST(GlyphAtlas, AGlyphLargerThanTheAtlasIsLeftOut) {
    LogCapture log;
    GlyphAtlas atlas(fonts(), {.width = 32, .height = 32, .max_height = 32});
    // At 200 px the letter is larger than the 32 by 32 limit, so neither growing nor clearing
    // could make room.
    EXPECT_FALSE(atlas.find_or_add(latin_font(), glyph_for(U'W'), 200).valid);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(atlas.find_or_add(latin_font(), glyph_for(U'W'), 200).valid);
    EXPECT_EQ(log.lines().size(), 1u) << "remembered, not retried every frame";
}

// ---------------------------------------------------------------- software drawing

int ink_in(const TextBitmap& b, int x0, int y0, int x1, int y1) {
    // Counts pixels with alpha above 0, however faint; x1 and y1 are excluded.
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += b.alpha_at(x, y) > 0;
    return count;
}

TEST(TextBitmapDrawing, InkLandsInTheTextArea) {
    GlyphAtlas atlas(fonts());
    for (std::string_view text : {text_test::kEnglishSentence, text_test::kArabicSentence}) {
        const ShapedText shaped = text_test::shape(text, {.pixel_size = 24});
        TextBitmap bitmap = TextBitmap::make_alpha(800, 100);
        render_text_to_bitmap(atlas, shaped, bitmap, {10, 10});
        // Bounds are relative to the origin passed to the renderer, here 10, 10. The right and
        // bottom edges are rounded up to take in partly covered pixels: a right bound of 200.3
        // becomes 211.
        const int left = 10 + int(shaped.bounds.left), right = 10 + int(std::ceil(shaped.bounds.right));
        const int top = 10 + int(shaped.bounds.top), bottom = 10 + int(std::ceil(shaped.bounds.bottom));
        EXPECT_GT(ink_in(bitmap, left, top, right, bottom), 300) << text;
        // The same count for the whole bitmap and for the text area means that nothing was drawn
        // elsewhere. The two extra columns at each side allow for glyphs that reach slightly past
        // their advance.
        EXPECT_EQ(ink_in(bitmap, 0, 0, 800, 100), ink_in(bitmap, left - 2, top, right + 2, bottom)) << text;
        // Ink spreads across the whole line, not one spot.
        const int middle = (left + right) / 2;
        EXPECT_GT(ink_in(bitmap, left, top, middle, bottom), 100) << text;
        EXPECT_GT(ink_in(bitmap, middle, top, right, bottom), 100) << text;
    }
}

TEST(TextBitmapDrawing, RgbaTakesTheColour) {
    GlyphAtlas atlas(fonts());
    TextBitmap bitmap = TextBitmap::make_rgba(200, 60);
    render_text_to_bitmap(atlas, text_test::shape("Skull", {.pixel_size = 32}), bitmap, {}, Color(1, 0, 0, 1));
    int solid = 0;
    // Four bytes per pixel with alpha last, so each step of 4 is one pixel.
    for (std::size_t i = 0; i < bitmap.pixels.size(); i += 4) {
        if (bitmap.pixels[i + 3] == 0) continue;
        // Holds for partly covered edge pixels too: coverage goes into alpha alone, and the red is
        // not scaled by it.
        EXPECT_EQ(bitmap.pixels[i + 0], 255);
        EXPECT_EQ(bitmap.pixels[i + 1], 0);
        solid += bitmap.pixels[i + 3] == 255;
    }
    EXPECT_GT(solid, 50);

    LogCapture log;
    TextBitmap broken{.width = 10, .height = 10};  // no pixel storage
    render_text_to_bitmap(atlas, text_test::shape("Skull"), broken);
    // The bitmap claims 100 pixels but holds none, and the call reports that with a single line.
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace afus
