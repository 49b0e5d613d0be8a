/*
 * Checks text layout from UTF-8 input to positioned glyphs in lines, including wrapping, alignment
 * and broken input. The tests shape a text and follow each glyph back through its cluster, the
 * byte offset of the letter it came from. Glyphs are stored in visual order from left to right, so
 * within text of one direction the clusters rise along a left-to-right line and fall along a
 * right-to-left one. Each line refers to a range in that one glyph list.
 */
#include "platform/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/log.h"
#include "text_test_support.h"

namespace afus {
namespace {

using text_test::glyphs_at;
using text_test::is_arabic_font;
using text_test::kArabicSentence;
using text_test::kEnglishSentence;
using text_test::shape;

// The result is in bytes, not letters. A part that is not found records a failure and returns
// npos, and the caller carries on.
std::size_t offset_of(std::string_view text, std::string_view part) {
    const std::size_t at = text.find(part);
    EXPECT_NE(at, std::string_view::npos) << part;
    return at;
}

// Gives the pen position of the first glyph made from the letter at that byte. If there is none,
// it returns NaN, for which each less-than or greater-than check is false, so the caller's
// comparisons fail as well.
float x_of(const ShapedText& shaped, std::size_t byte_offset) {
    const auto found = glyphs_at(shaped, byte_offset);
    EXPECT_FALSE(found.empty()) << "no glyph for byte " << byte_offset;
    return found.empty() ? std::numeric_limits<float>::quiet_NaN() : found.front().pen.x;
}

// Drops positions and clusters, so two texts compare equal when they draw the same glyphs, even if
// their byte offsets differ.
std::vector<std::uint32_t> glyph_ids(const ShapedText& shaped) {
    std::vector<std::uint32_t> ids;
    for (const PositionedGlyph& g : shaped.glyphs) ids.push_back(g.glyph);
    return ids;
}

// ---------------------------------------------------------------- Arabic

TEST(ArabicShaping, SentenceUsesTheArabicFontRightToLeft) {
    const ShapedText shaped = shape(kArabicSentence);
    ASSERT_EQ(shaped.line_count(), 1);
    EXPECT_TRUE(shaped.lines[0].right_to_left);
    ASSERT_FALSE(shaped.empty());
    for (const PositionedGlyph& g : shaped.glyphs) {
        EXPECT_TRUE(is_arabic_font(g.font)) << "glyph for byte " << g.cluster << " from "
                                            << text_test::fonts().font_family_name(g.font);
        // Glyph 0 is what a font gives for a character it lacks.
        EXPECT_NE(g.glyph, 0u);
    }
    // Visual order left to right is logical order backwards.
    for (std::size_t i = 1; i < shaped.glyphs.size(); ++i)
        EXPECT_LE(shaped.glyphs[i].cluster, shaped.glyphs[i - 1].cluster) << "glyph " << i;
    // Searches by drawn position and not by index, so the pen positions are checked as well as the
    // stored order.
    const auto rightmost = std::max_element(shaped.glyphs.begin(), shaped.glyphs.end(),
                                            [](const auto& a, const auto& b) { return a.pen.x < b.pen.x; });
    EXPECT_EQ(rightmost->cluster, 0u) << "the first letter must be drawn right-most";
}

TEST(ArabicShaping, LettersTakeTheirJoiningForms) {
    // A letter on its own is shaped to its isolated form.
    const ShapedText alone = shape("ه");
    ASSERT_EQ(alone.glyphs.size(), 1u);
    // Kept for comparison: where the letter joins its neighbour, it must get another glyph id.
    const std::uint32_t isolated = alone.glyphs[0].glyph;

    const ShapedText sentence = shape(kArabicSentence);
    // "هذه": the first ه joins the ذ (initial form); the last follows ذ, which
    // never joins forward, so it is shaped as in "ذه" on its own (the font
    // draws that case with a glyph of its own).
    ASSERT_EQ(glyphs_at(sentence, 0).size(), 1u);
    EXPECT_NE(glyphs_at(sentence, 0)[0].glyph, isolated);
    // These letters take two bytes each, so the third letter of the first word starts at byte 4.
    ASSERT_EQ(glyphs_at(sentence, 4).size(), 1u);
    const ShapedText thal_heh = shape("ذه");
    EXPECT_EQ(glyphs_at(sentence, 4)[0].glyph, glyphs_at(thal_heh, 2).at(0).glyph);
    // هنا starts with the same letter, which joins forward there too, so it must get the glyph
    // used at byte 0.
    const auto initial_in_huna = glyphs_at(sentence, offset_of(kArabicSentence, "هنا"));
    ASSERT_EQ(initial_in_huna.size(), 1u);
    EXPECT_EQ(initial_in_huna[0].glyph, glyphs_at(sentence, 0)[0].glyph);
    // "حيوان": the middle ي is neither its isolated nor its nominal glyph.
    const std::size_t yeh = offset_of(kArabicSentence, "يوان");
    ASSERT_EQ(glyphs_at(sentence, yeh).size(), 1u);
    EXPECT_NE(glyphs_at(sentence, yeh)[0].glyph, shape("ي").glyphs.at(0).glyph);
    // The nominal glyph is what the font's character map gives before any joining, so a match
    // would mean that shaping had no effect.
    EXPECT_NE(glyphs_at(sentence, yeh)[0].glyph, text_test::fonts().nominal_glyph(alone.glyphs[0].font, U'ي'));
}

TEST(ArabicShaping, LamAlefIsOneLigature) {
    EXPECT_EQ(shape("لا").glyphs.size(), 1u);

    const ShapedText sentence = shape(kArabicSentence);
    // The space in the search text picks a لا that ends its word.
    const std::size_t lam = offset_of(kArabicSentence, "لا ");
    EXPECT_EQ(glyphs_at(sentence, lam).size(), 1u);
    // The ligature keeps the cluster of its first letter, so two bytes on, at the alef, no glyph
    // is found.
    EXPECT_TRUE(glyphs_at(sentence, lam + 2).empty()) << "the alef is part of the ligature";
}

TEST(ArabicShaping, MarksSitOnTheirLetter) {
    const ShapedText sentence = shape(kArabicSentence, {.pixel_size = 32});
    const std::size_t jeem = offset_of(kArabicSentence, "جُ");
    const auto cluster = glyphs_at(sentence, jeem);  // the damma shares its letter's cluster
    ASSERT_EQ(cluster.size(), 2u);
    const auto mark = std::find_if(cluster.begin(), cluster.end(), [](const auto& g) { return g.advance == 0; });
    ASSERT_NE(mark, cluster.end()) << "the mark takes no advance";
    // Takes whichever of the two glyphs is not the mark, so the test does not rely on their order
    // within the cluster.
    const auto& base = mark == cluster.begin() ? cluster[1] : cluster[0];
    // A loose check around the middle of the letter, as the exact place depends on the font. With
    // an advance of 20 the mark may lie up to 28 px from the centre.
    EXPECT_NEAR(mark->pen.x, base.pen.x + base.advance * 0.5f, base.advance + 8.0f);
}

// ---------------------------------------------------------------- English and mixed

TEST(LatinShaping, EnglishRunsLeftToRightWithTheLatinFont) {
    const ShapedText shaped = shape(kEnglishSentence);
    ASSERT_EQ(shaped.line_count(), 1);
    EXPECT_FALSE(shaped.lines[0].right_to_left);
    ASSERT_FALSE(shaped.empty());
    // Strictly rising: no two glyphs of this sentence share a cluster, and each pen lies to the
    // right of the one before.
    for (std::size_t i = 1; i < shaped.glyphs.size(); ++i) {
        EXPECT_GT(shaped.glyphs[i].cluster, shaped.glyphs[i - 1].cluster);
        EXPECT_GT(shaped.glyphs[i].pen.x, shaped.glyphs[i - 1].pen.x);
    }
    for (const PositionedGlyph& g : shaped.glyphs) EXPECT_FALSE(is_arabic_font(g.font));
    EXPECT_EQ(text_test::fonts().font_family_name(shaped.glyphs[0].font), "Noto Sans");
}

TEST(MixedShaping, EnglishInsideArabicStaysLeftToRight) {
    const std::string_view text = "قال Hello World اليوم";
    const ShapedText shaped = shape(text);
    ASSERT_EQ(shaped.line_count(), 1);
    EXPECT_TRUE(shaped.lines[0].right_to_left);
    // Expected from left to right: اليوم, Hello, World, قال. The line as a whole reads from the
    // right, while the two English words keep their own order.
    const float qaf = x_of(shaped, 0);
    const float hello = x_of(shaped, offset_of(text, "Hello"));
    const float world = x_of(shaped, offset_of(text, "World"));
    const float today = x_of(shaped, offset_of(text, "اليوم"));
    EXPECT_LT(hello, world);
    EXPECT_GT(qaf, world) << "the first Arabic word reads first, from the right";
    EXPECT_LT(today, hello) << "the last Arabic word ends on the left";
}

TEST(MixedShaping, ArabicInsideEnglishStaysRightToLeft) {
    const std::string_view text = "Say مرحبا now";
    const ShapedText shaped = shape(text);
    ASSERT_EQ(shaped.line_count(), 1);
    EXPECT_FALSE(shaped.lines[0].right_to_left);
    const std::size_t meem = offset_of(text, "مرحبا");
    const float say = x_of(shaped, 0);
    const float first_arabic = x_of(shaped, meem);
    // Four letters of two bytes each come first, so the fifth starts 8 bytes in.
    const float last_arabic = x_of(shaped, meem + 8);  // the final alef
    const float now = x_of(shaped, offset_of(text, "now"));
    // Expected from left to right: Say, then the Arabic word with its last letter first, then now.
    EXPECT_GT(first_arabic, last_arabic);
    EXPECT_LT(say, last_arabic);
    EXPECT_GT(now, first_arabic);
}

TEST(Direction, ForcedDirectionOverridesTheFirstStrongLetter) {
    const ShapedText auto_dir = shape("Hello.");
    const ShapedText rtl = shape("Hello.", {.direction = TextDirection::RightToLeft});
    EXPECT_FALSE(auto_dir.lines[0].right_to_left);
    EXPECT_TRUE(rtl.lines[0].right_to_left);
    // Byte 5 is the full stop after the five letters of Hello. It has no direction of its own, so
    // the paragraph decides which side it goes to.
    EXPECT_GT(x_of(auto_dir, 5), x_of(auto_dir, 0));
    EXPECT_LT(x_of(rtl, 5), x_of(rtl, 0)) << "a right-to-left paragraph puts the full stop on the left";
    // The other way round: left alone, this sentence gives a right-to-left line.
    EXPECT_FALSE(shape(kArabicSentence, {.direction = TextDirection::LeftToRight}).lines[0].right_to_left);
}

// ---------------------------------------------------------------- broken input

TEST(BrokenInput, EveryBytePrefixOfTheArabicSentenceShapesCleanly) {
    // Runs from the empty text to the whole sentence, so the cut also falls inside letters of two
    // bytes.
    for (std::size_t length = 0; length <= kArabicSentence.size(); ++length) {
        const std::string_view prefix = kArabicSentence.substr(0, length);
        const ShapedText shaped = shape(prefix);
        for (const PositionedGlyph& g : shaped.glyphs) {
            EXPECT_NE(g.glyph, 0u) << "prefix " << length;
            // A cluster at or past the length would point outside the text that was passed in.
            EXPECT_LT(g.cluster, length) << "prefix " << length;
        }
        // A prefix cut inside a letter draws what the prefix before that letter draws.
        std::size_t boundary = length;
        while (boundary > 0 && (static_cast<unsigned char>(kArabicSentence[boundary]) & 0xC0) == 0x80) --boundary;
        // UTF-8 continuation bytes have 10 as their top two bits, which is what the mask above
        // tests. A cut at 3 inside a two-byte letter that starts at 2 steps back to 2. If nothing
        // changed, the cut was between letters and there is nothing to compare.
        if (boundary != length) {
            EXPECT_EQ(glyph_ids(shaped), glyph_ids(shape(kArabicSentence.substr(0, boundary)))) << "prefix " << length;
        }
    }
}

// Malformed bytes go and the good text around them stays. Tabs become spaces, a carriage return
// before a newline is removed, and so is a control byte such as 0x01.
TEST(BrokenInput, CleanUtf8DropsWhatCannotBeDrawn) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // Literals such as "a\x80" "b" are split because a hex escape takes in as many hex digits as
    // follow, and b is one. The two surrogate halves are D83D and DCE2, which join as 0x10000 +
    // (0x3D << 10) + 0xE2 = 0x1F4E2.
    const Case cases[] = {
        {"abc", "abc"},
        {"a\xD8", "a"},                            // cut two-byte letter
        {"\xE2\x9C", ""},                          // cut three-byte sequence
        {"\xF0\x9F\x93", ""},                      // cut four-byte sequence
        {"a\x80" "b", "ab"},                       // stray continuation byte
        {"\xC0\xAF", ""},                          // overlong
        {"\xF4\x90\x80\x80", ""},                  // past U+10FFFF
        {"\xFF" "x", "x"},
        {"\xED\xA0\xBD", ""},                      // high surrogate alone
        {"\xED\xB3\xA2" "x", "x"},                 // low surrogate alone
        {"\xED\xA0\xBD\xED\xB3\xA2", "\xF0\x9F\x93\xA2"},  // both halves, one at a time: U+1F4E2
        {"\xED\xA0\xBD" "a", "a"},
        {"\xEF\xBF\xBD" "ok", "ok"},               // U+FFFD
        {"a\tb\r\nc\x01", "a b\nc"},
        {"\xD9\x84\xD8\xA7", "\xD9\x84\xD8\xA7"},  // "لا" untouched
    };
    for (const Case& c : cases) EXPECT_EQ(clean_utf8(c.input), c.expected) << "input " << c.input;
}

TEST(BrokenInput, EmojiWithoutAFontAreLeftOut) {
    struct Case {
        std::string_view text;
        std::string_view emoji;
    };
    // The last case puts a variation selector, U+FE0F, after the emoji; it stays in the text that
    // the result is compared with.
    const Case cases[] = {{"✅", "✅"}, {"📢", "📢"}, {"Done ✅", "✅"}, {"📢 Banner shown.", "📢"},
                          {"تم ✅ الحفظ", "✅"}, {"📢\xEF\xB8\x8F ok", "📢"}};
    const FontChain& chain = text_test::default_chain();
    for (const Case& c : cases) {
        const ShapedText shaped = shape(c.text);
        for (const PositionedGlyph& g : shaped.glyphs) EXPECT_NE(g.glyph, 0u) << c.text;
        char32_t emoji = 0;
        {
            // Decode the emoji's one code point (three or four bytes).
            const auto* b = reinterpret_cast<const unsigned char*>(c.emoji.data());
            // Three bytes carry 4 + 6 + 6 bits and four bytes carry 3 + 6 + 6 + 6. For ✅, E2 9C 85
            // gives 2 << 12 | 0x1C << 6 | 5 = 0x2705.
            emoji = c.emoji.size() == 3 ? char32_t((b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F))
                                        : char32_t((b[0] & 0x07) << 18 | (b[1] & 0x3F) << 12 | (b[2] & 0x3F) << 6 |
                                                   (b[3] & 0x3F));
        }
        // The installed fonts decide which result is right: if one has the emoji, a glyph must
        // appear, and if not, the text must draw as though the emoji were absent.
        const bool some_font_has_it = std::any_of(chain.fonts.begin(), chain.fonts.end(),
                                                  [&](int f) { return text_test::fonts().has_character(f, emoji); });
        if (some_font_has_it) {
            EXPECT_FALSE(glyphs_at(shaped, c.text.find(c.emoji)).empty()) << c.text;
            continue;
        }
        // Removes the emoji's bytes only, so "Done ✅" is compared with "Done " and its trailing
        // space.
        std::string without(c.text);
        without.erase(without.find(c.emoji), c.emoji.size());
        EXPECT_EQ(glyph_ids(shaped), glyph_ids(shape(without))) << c.text;
    }
}

TEST(BrokenInput, BadArgumentsGiveEmptyTextAndOneWarning) {
    // NaN needs a case of its own, because a check such as size <= 0 is false for it and would let
    // it through.
    const float bad_sizes[] = {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), 1e6f};
    for (float size : bad_sizes) {
        LogCapture log;
        const ShapedText shaped = shape(kEnglishSentence, {.pixel_size = size});
        EXPECT_TRUE(shaped.empty());
        EXPECT_EQ(shaped.line_count(), 0);
        EXPECT_EQ(log.lines().size(), 1u) << "size " << size;
    }
    LogCapture log;
    FontLibrary no_fonts(FontSearchList{});
    // Id 7 names no font in a library that holds none, and the next call passes a chain from that
    // same empty library.
    EXPECT_TRUE(shape_text(no_fonts, FontChain{{7}}, kEnglishSentence, {}).empty());
    EXPECT_TRUE(shape_text(no_fonts, no_fonts.default_chain(), kEnglishSentence, {}).empty());
    // Counts this message alone, since building a default chain without fonts can log a line of
    // its own.
    EXPECT_EQ(log.count("text: the font chain has no usable font; text left empty"), 1u) << "warned once, not per frame";
    // Empty text has no lines at all, not one empty line.
    EXPECT_EQ(shape("").line_count(), 0);
}

// ---------------------------------------------------------------- lines and alignment

TEST(Wrapping, EnglishBreaksAtSpacesWithinTheWidth) {
    const ShapedText shaped = shape(kEnglishSentence, {.pixel_size = 20, .wrap_width = 200});
    ASSERT_GE(shaped.line_count(), 2);
    for (int k = 0; k < shaped.line_count(); ++k) {
        const ShapedLine& line = shaped.lines[static_cast<std::size_t>(k)];
        EXPECT_LE(line.width, 200.0f) << "line " << k;
        ASSERT_GT(line.glyph_count, 0u);
        const std::uint32_t first = shaped.glyphs[line.first_glyph].cluster;
        EXPECT_TRUE(first == 0 || kEnglishSentence[first - 1] == ' ') << "line " << k << " starts inside a word";
        if (k > 0) {
            EXPECT_FLOAT_EQ(line.baseline - shaped.lines[static_cast<std::size_t>(k) - 1].baseline, shaped.line_height);
        }
    }
    // Each break drops one space: three lines have two breaks, so two glyphs fewer than the same
    // text unwrapped.
    EXPECT_EQ(shaped.glyphs.size(), shape(kEnglishSentence, {.pixel_size = 20}).glyphs.size() - (shaped.line_count() - 1))
        << "only the spaces at the breaks go";
}

TEST(Wrapping, ArabicLinesEachReadRightToLeft) {
    const ShapedText shaped = shape(kArabicSentence, {.pixel_size = 20, .wrap_width = 150});
    ASSERT_GE(shaped.line_count(), 2);
    EXPECT_FALSE(glyphs_at(shaped, 0).empty());
    // The first letter must be the last glyph in the first line's range. With first_glyph 0 and a
    // glyph_count of 12, its index is 11.
    EXPECT_EQ(shaped.lines[0].first_glyph + shaped.lines[0].glyph_count - 1,
              static_cast<std::uint32_t>(std::find_if(shaped.glyphs.begin(), shaped.glyphs.end(),
                                                      [](const auto& g) { return g.cluster == 0; }) -
                                         shaped.glyphs.begin()))
        << "the sentence starts at the right end of the first line";
    // Holds the cluster of the previous line's leftmost glyph, where that line ended. The next
    // line's rightmost glyph must not come earlier in the text, so the lines follow on from top to
    // bottom.
    std::uint32_t previous_line_last = 0;
    for (const ShapedLine& line : shaped.lines) {
        EXPECT_LE(line.width, 150.0f);
        // Begins at the second glyph, so that g - 1 stays inside the line. Equal clusters are
        // allowed, as a mark shares its letter's cluster.
        for (std::uint32_t g = line.first_glyph + 1; g < line.first_glyph + line.glyph_count; ++g)
            EXPECT_LE(shaped.glyphs[g].cluster, shaped.glyphs[g - 1].cluster);
        EXPECT_GE(shaped.glyphs[line.first_glyph + line.glyph_count - 1].cluster, previous_line_last);
        previous_line_last = shaped.glyphs[line.first_glyph].cluster;
    }
}

TEST(Wrapping, AWordWiderThanTheBoxBreaksBetweenLetters) {
    // There is no space to break at, so the 50 px limit forces breaks inside the word.
    const ShapedText shaped = shape("Supercalifragilistic", {.pixel_size = 20, .wrap_width = 50});
    EXPECT_GE(shaped.line_count(), 3);
    for (const ShapedLine& line : shaped.lines) {
        EXPECT_GT(line.glyph_count, 0u);
        EXPECT_LE(line.width, 50.0f);
    }
    // The word has 20 letters; a break between letters drops nothing, unlike one at a space.
    EXPECT_EQ(shaped.glyphs.size(), 20u);
}

TEST(Wrapping, NewlinesStartLinesAndEmptyLinesCount) {
    const ShapedText shaped = shape("one\ntwo\n\nthree");
    // Three newlines make four lines, and the two in a row leave the third one empty.
    ASSERT_EQ(shaped.line_count(), 4);
    EXPECT_EQ(shaped.lines[2].glyph_count, 0u);
    // Four baselines are three line heights apart, and the part above the first and below the last
    // is added once. The descender is added, so it counts as a positive depth.
    EXPECT_FLOAT_EQ(shaped.bounds.height(), 3 * shaped.line_height + shaped.ascender + shaped.descender);
}

TEST(Alignment, HorizontalAlignmentMovesThePen) {
    struct Case {
        HorizontalAlignment alignment;
        float expected_left_for_width_w_in_500;  // as a fraction of (500 - w)
    };
    const Case cases[] = {{HorizontalAlignment::Left, 0}, {HorizontalAlignment::Centre, 0.5f},
                          {HorizontalAlignment::Right, 1}};
    // Both scripts get the same expected values: left and right are sides of the box and do not
    // swap for right-to-left text.
    for (std::string_view text : {std::string_view("Nothing important here."), std::string_view("لا شيء مهم هنا.")}) {
        const ShapedText left = shape(text, {.pixel_size = 24, .box_width = 500});
        const float w = left.lines[0].width;
        for (const Case& c : cases) {
            const ShapedText shaped = shape(text, {.pixel_size = 24, .box_width = 500, .horizontal = c.alignment});
            const float expected = (500 - w) * c.expected_left_for_width_w_in_500;
            EXPECT_NEAR(shaped.lines[0].left, expected, 1e-3f) << text;
            // Measured as a shift from the left-aligned layout, because the first pen need not be
            // exactly at the line's left edge.
            EXPECT_NEAR(shaped.glyphs[0].pen.x - left.glyphs[0].pen.x, expected, 1e-3f) << text;
            EXPECT_NEAR(shaped.bounds.left, expected, 1e-3f);
        }
    }
}

TEST(Alignment, VerticalAlignmentPlacesTheLinesInTheBox) {
    struct Case {
        VerticalAlignment alignment;
        float fraction;  // of the free height above the text
    };
    const Case cases[] = {{VerticalAlignment::Top, 0}, {VerticalAlignment::Middle, 0.5f}, {VerticalAlignment::Bottom, 1}};
    for (const Case& c : cases) {
        const ShapedText shaped =
            shape(kEnglishSentence, {.pixel_size = 20, .wrap_width = 200, .box_height = 300, .vertical = c.alignment});
        // The height left over in the box. With 60 free, the text starts at 0, 30 or 60.
        const float free = 300 - shaped.bounds.height();
        // Without free height the three alignments would give the same place and the test would
        // prove nothing.
        ASSERT_GT(free, 0);
        EXPECT_NEAR(shaped.bounds.top, free * c.fraction, 1e-3f);
        // The first baseline lies one ascender below the top of the text, whatever the alignment.
        EXPECT_NEAR(shaped.lines[0].baseline, shaped.bounds.top + shaped.ascender, 1e-3f);
    }
}

}  // namespace
}  // namespace afus
