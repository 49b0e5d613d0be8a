// UTF-8 <-> UTF-16 for typed text: exact round trips, unit counts, and the
// documented handling of broken input on both sides.
#include <gtest/gtest.h>

#include "platform/device/utf16.h"

namespace afus {
namespace {

TEST(Utf16, WellFormedTextRoundTrips) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"Skull", u"Skull"},
        {"جمجمة حيوان", u"جمجمة حيوان"},
        {"€ and \xEF\xBF\xBF", u"\u20AC and \uFFFF"},                 // three-byte forms up to U+FFFF
        {"📱", std::u16string{0xD83D, 0xDCF1}},                         // one emoji, two units
        {"⚠️ Device ID غير متوفر!", u"\u26A0\uFE0F Device ID غير متوفر!"},
        {"\xF4\x8F\xBF\xBF", std::u16string{0xDBFF, 0xDFFF}},           // U+10FFFF
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // a zero is a character, not the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(utf16_to_utf8(c.utf16), c.utf8) << c.utf8;
        EXPECT_EQ(utf16_length(c.utf8), c.utf16.size()) << c.utf8;
    }
}

// One U+FFFD per maximal subpart: the byte that breaks a sequence starts the next one.
TEST(Utf16, IllFormedUtf8BecomesReplacementCharacters) {
    constexpr char16_t R = 0xFFFD;
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"stray continuation", "a\x80z", {u'a', R, u'z'}},
        {"invalid lead bytes", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"encoded surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"truncated at the end", "ok\xF0\x9F\x93", {u'o', u'k', R}},
        {"truncated before ASCII", "\xE2\x82z", {R, u'z'}},
        {"truncated before a lead byte", "\xD8\xD8\xA8", {R, 0x0628}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16) << c.what;
        EXPECT_EQ(utf16_length(c.utf8), c.utf16.size()) << c.what;
    }
}

TEST(Utf16, UnpairedSurrogatesAreDropped) {
    struct Case {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {"high half at the end", {u'a', u'b', 0xD83D}, "ab"},
        {"low half alone", {0xDCF1, u'x'}, "x"},
        {"halves in the wrong order", {0xDCF1, 0xD83D}, ""},
        {"high half before a character", {0xD83D, u'x'}, "x"},
        {"two high halves then a low one", {0xD83D, 0xD83D, 0xDCF1}, "📱"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf16_to_utf8(c.utf16), c.utf8) << c.what;
}

// How a typed message grows: a prefix cut inside the emoji shows what came before.
TEST(Utf16, TypedPrefixesNeverShowHalfAnEmoji) {
    const std::u16string units = utf8_to_utf16("Hi📱!");
    ASSERT_EQ(units.size(), 5u);
    const char* shown[] = {"", "H", "Hi", "Hi", "Hi📱", "Hi📱!"};
    for (std::size_t n = 0; n <= units.size(); ++n)
        EXPECT_EQ(utf16_to_utf8(std::u16string_view(units).substr(0, n)), shown[n]) << n << " units";
}

}  // namespace
}  // namespace afus
