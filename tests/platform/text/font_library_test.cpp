/*
 * Checks how FontLibrary loads font files and orders them into the fallback chains used for
 * shaping. Some tests share the library from text_test::fonts(), while those that need a known
 * starting state build their own from a FontSearchList. Fonts are passed around as integer ids,
 * which the library turns back into a path, a family name or an answer about character coverage.
 * LogCapture is used to check that a problem is reported once and not at each call. The tests need
 * the Noto and DejaVu fonts installed.
 */
#include "platform/text/font_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/text/text_layout.h"
#include "text_test_support.h"

namespace afus {
namespace {

// Results of font_path are compared with this text, so it has to be spelled the way the library
// keeps it.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(FontChains, DefaultChainIsArabicThenLatinThenDejaVu) {
    FontLibrary& fonts = text_test::fonts();
    const FontChain& chain = fonts.default_chain();
    ASSERT_EQ(chain.fonts.size(), 3u) << "fonts-noto-core and fonts-dejavu-core are installed by tools/setup";
    EXPECT_TRUE(fonts.has_character(chain.fonts[0], U'ه'));
    EXPECT_FALSE(fonts.has_character(chain.fonts[0], U'A')) << "Arabic fonts have no Latin letters: hence the chain";
    EXPECT_EQ(fonts.font_family_name(chain.fonts[1]), "Noto Sans");
    EXPECT_EQ(fonts.font_family_name(chain.fonts[2]), "DejaVu Sans");
    EXPECT_TRUE(fonts.has_character(chain.fonts[2], U'ه') && fonts.has_character(chain.fonts[2], U'A'));
    // Compares addresses and not contents: the second call must return the same object.
    EXPECT_EQ(&fonts.default_chain(), &chain) << "built once";
}

TEST(FontChains, MissingFontsGiveOneWarningAndTheRestOfTheChain) {
    // Starts before the library is built, so that a warning from construction or from the first
    // chain is counted.
    LogCapture log;
    // The first Latin path does not exist and the second does, so the search has to move on within
    // a list. The other two lists have nothing to find.
    FontLibrary fonts(FontSearchList{.arabic = {"/nonexistent/Arabic.ttf"},
                                     .latin = {"/nonexistent/Latin.ttf", kDejaVu},
                                     .last_resort = {"/nonexistent/Last.ttf"}});
    const FontChain& chain = fonts.default_chain();
    ASSERT_EQ(chain.fonts.size(), 1u);
    EXPECT_EQ(fonts.font_path(chain.fonts[0]), kDejaVu);
    // Two lists came up empty, yet they share a single line that names both.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("Arabic, last-resort"), std::string::npos) << log.lines()[0].text;
    // The one font left covers both scripts, so text still shapes.
    EXPECT_FALSE(shape_text(fonts, chain, text_test::kArabicSentence, {}).empty());
    // Asking again must not repeat the warning, so the count stays at 1.
    fonts.default_chain();
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(FontChains, AGivenFontFileComesFirst) {
    FontLibrary& fonts = text_test::fonts();
    const FontChain chain = fonts.chain_with_font_file(kDejaVu);
    ASSERT_EQ(chain.fonts.size(), 3u) << "DejaVu moves to the front, it is not listed twice";
    EXPECT_EQ(fonts.font_path(chain.fonts[0]), kDejaVu);
    // With DejaVu first, the English letters come from it instead of Noto Sans.
    const ShapedText shaped = shape_text(fonts, chain, "Skull", {});
    ASSERT_FALSE(shaped.empty());
    EXPECT_EQ(shaped.glyphs[0].font, chain.fonts[0]);
}

TEST(FontChains, SceneFontNamesResolveUnderTheContentFolder) {
    FontLibrary& fonts = text_test::fonts();
    const FontChain& fallback = fonts.default_chain();
    // Loading the same path again gives the same id, so the cases can compare the first font of a
    // chain with this one.
    const int dejavu = *fonts.load_font_file(kDejaVu);
    struct Case {
        const char* name;
        const char* content_dir;
        int expected_first;  // -1: the default chain
        std::size_t warnings;
    };
    // A plain name that is not found falls back quietly. A path that climbs out of the folder, or
    // an absolute one, falls back with one warning, even when the file exists. The asset: prefix
    // and a trailing slash on the folder do not change the result.
    const Case cases[] = {
        {"Arial.ttf", AFUS_CONTENT_DIR, -1, 0},  // scenes name fonts this build does not ship
        {"", AFUS_CONTENT_DIR, -1, 0},
        {"dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype", dejavu, 0},
        {"asset:dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/", dejavu, 0},
        {"../../../../etc/hostname", AFUS_CONTENT_DIR, -1, 1},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", AFUS_CONTENT_DIR, -1, 1},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so the warning count covers just the two calls made for
        // it.
        LogCapture log;
        const FontChain& chain = fonts.chain_for_font_asset(c.name, c.content_dir);
        if (c.expected_first < 0) {
            // Compares contents, so an equal copy of the default chain would also pass.
            EXPECT_EQ(chain, fallback) << c.name;
        } else {
            ASSERT_FALSE(chain.empty());
            EXPECT_EQ(chain.fonts[0], c.expected_first) << c.name;
        }
        // Asked again (every label, every frame): the same chain, no second warning.
        EXPECT_EQ(&fonts.chain_for_font_asset(c.name, c.content_dir), &chain) << c.name;
        EXPECT_EQ(log.lines().size(), c.warnings) << c.name;
    }
}

TEST(FontFiles, SamePathLoadsOnce) {
    // With empty search lists a font can get in only through load_font_file, which makes the count
    // of 1 below exact.
    FontLibrary fonts(FontSearchList{});
    const auto first = fonts.load_font_file(kDejaVu);
    const auto again = fonts.load_font_file(kDejaVu);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(*first, *again);
    EXPECT_EQ(fonts.font_count(), 1);
}

TEST(FontFiles, BadFilesAreNamedInOneError) {
    // The process id in the name keeps test processes that run at the same time from sharing the
    // file.
    const std::string garbage = (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-afus_text_not_a_font.ttf")).string();
    {
        // The inner scope closes the stream, so the bytes are on disk before the library reads
        // them.
        std::ofstream out(garbage, std::ios::binary);
        out << "this is not a font, only some bytes";
    }
    // One path exists but holds no font, the other does not exist; both must fail in the same way.
    for (const std::string& path : {garbage, std::string("/nonexistent/Missing.ttf")}) {
        LogCapture log;
        // A new library for each path, so font_count starts from 0 and nothing is remembered from
        // the path before.
        FontLibrary fonts(FontSearchList{});
        EXPECT_FALSE(fonts.load_font_file(path).has_value());
        // Stops the test on a wrong count, because the next checks read the first entry.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.lines()[0].text.find(path), std::string::npos);
        EXPECT_EQ(fonts.font_count(), 0);
        // The chain carries on without it.
        EXPECT_TRUE(fonts.chain_with_font_file(path).empty());
    }
    std::remove(garbage.c_str());
}

}  // namespace
}  // namespace afus
