/*
 * Checks the cache that keeps shaped text so that a repeated request is not shaped again. Each
 * test builds its own cache over the shared fonts, so the hit and miss counters start fresh and
 * show which path a call took. Results come back as pointers that keep the text alive, even after
 * the cache has dropped its entry.
 */
#include "platform/text/shaped_text_cache.h"

#include <gtest/gtest.h>

#include "text_test_support.h"

namespace afus {
namespace {

using text_test::default_chain;
using text_test::kArabicSentence;
using text_test::kEnglishSentence;

TEST(ShapedTextCache, SecondIdenticalCallHits) {
    ShapedTextCache cache(text_test::fonts());
    const TextLayoutOptions options{.pixel_size = 24, .wrap_width = 300};
    const auto first = cache.shape(default_chain(), kArabicSentence, options);
    // A new string with the same characters, so the key has to compare the text itself and not its
    // address.
    const auto second = cache.shape(default_chain(), std::string(kArabicSentence), options);
    EXPECT_EQ(cache.misses(), 1u);
    EXPECT_EQ(cache.hits(), 1u);
    // The hit returns the very object that the miss made, not an equal copy.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->glyphs.size(), text_test::shape(kArabicSentence, options).glyphs.size());
}

TEST(ShapedTextCache, AnyChangeInTheKeyMisses) {
    ShapedTextCache cache(text_test::fonts());
    const TextLayoutOptions base{.pixel_size = 24};
    // Puts DejaVu in front, so the chain differs from the default one in the order of its fonts.
    const FontChain other_chain = text_test::fonts().chain_with_font_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    cache.shape(default_chain(), kEnglishSentence, base);

    struct Case {
        const char* what;
        const FontChain* chain;
        std::string_view text;
        TextLayoutOptions options;
    };
    // Each variant changes one option from base, so a failing case points at the option that the
    // key ignores.
    TextLayoutOptions bigger = base, wrapped = base, right = base, bottom = base;
    bigger.pixel_size = 25;
    wrapped.wrap_width = 100;
    right.horizontal = HorizontalAlignment::Right;
    bottom.vertical = VerticalAlignment::Bottom;
    const Case cases[] = {{"text", &default_chain(), kEnglishSentence.substr(0, 10), base},
                          {"chain", &other_chain, kEnglishSentence, base},
                          {"size", &default_chain(), kEnglishSentence, bigger},
                          {"wrap width", &default_chain(), kEnglishSentence, wrapped},
                          {"alignment", &default_chain(), kEnglishSentence, right},
                          {"vertical alignment", &default_chain(), kEnglishSentence, bottom}};
    // Starts at 1 from the call above. Each case must add exactly one, so the six cases end at 7.
    std::size_t misses = cache.misses();
    for (const Case& c : cases) {
        cache.shape(*c.chain, c.text, c.options);
        EXPECT_EQ(cache.misses(), ++misses) << c.what;
    }
    EXPECT_EQ(cache.hits(), 0u);
}

TEST(ShapedTextCache, LeastRecentlyUsedGoesFirstAndHeldResultsStayValid) {
    // Room for two entries, so the third distinct text forces one out.
    ShapedTextCache cache(text_test::fonts(), 2);
    const auto a = cache.shape(default_chain(), "a", {});
    cache.shape(default_chain(), "b", {});
    cache.shape(default_chain(), "a", {});  // "b" is now the oldest
    // By now there have been three misses, for a, b and c, and one hit, for the second a.
    cache.shape(default_chain(), "c", {});
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.hits(), 1u);

    cache.shape(default_chain(), "a", {});
    EXPECT_EQ(cache.hits(), 2u) << "a was used more recently than b";
    // Shaped anew as the fourth miss.
    cache.shape(default_chain(), "b", {});
    EXPECT_EQ(cache.misses(), 4u) << "b was evicted";

    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(a->glyphs.size(), 1u) << "a holder keeps its result past eviction";
}

}  // namespace
}  // namespace afus
