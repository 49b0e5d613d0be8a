// Typed messages: whole characters one at a time (never half of a 4-byte
// character, a letter with its vowel signs), in the language of the moment,
// with the backing faded in and out around them; Arabic typed this way is
// shaped right to left at every step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/font_library.h"
#include "platform/text/text_layout.h"
#include "platform/ui/graphic.h"
#include "settings/bilingual_typing_from_button.h"
#include "settings/language.h"
#include "settings/typed_characters.h"
#include "settings_fixture.h"

namespace afus::test {
namespace {

// Collects the pieces that typing would add one after another. The loop ends only because
// next_typed_character_end() returns a position beyond pos, even at a byte that is not valid text.
std::vector<std::string> split_typed(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = next_typed_character_end(text, pos);
        out.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

TEST(TypedCharacters, ACharacterKeepsItsBytesMarksAndJoinedParts) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> characters;
    };
    // A piece may span several code points: the flags row has four regional indicators that pair
    // up into two flags, and the keycap is a digit with two marks after it. The last row ends in a
    // three-byte sequence cut short, and its two bytes come out as two pieces so that typing still
    // moves on.
    const Case cases[] = {
        {"ascii", "Hi!", {"H", "i", "!"}},
        {"letter with its vowel sign", "جُم", {"جُ", "م"}},
        {"shadda and fatha", "مَّا", {"مَّ", "ا"}},
        {"beyond the basic plane", "a🐪b", {"a", "🐪", "b"}},
        {"variation selector", "⚠️!", {"⚠️", "!"}},
        {"skin tone", "👋🏽.", {"👋🏽", "."}},
        {"joined family", "👩‍👧x", {"👩‍👧", "x"}},
        {"flag", "🇲🇦🇩🇿", {"🇲🇦", "🇩🇿"}},
        {"keycap", "1️⃣", {"1️⃣"}},
        {"line end", "a\r\nb", {"a", "\r\n", "b"}},
        {"stray bytes move on one at a time", "a\xff\xe2\x82", {"a", "\xff", "\xe2", "\x82"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split_typed(c.text), c.characters);
        // The count is worked out separately from the split, and the typing time depends on it, so
        // both must agree on where characters end.
        EXPECT_EQ(typed_character_count(c.text), c.characters.size());
    }
}

TEST(TypedCharacters, EveryPartlyTypedMessageIsWholeTextAndArabicRunsRightToLeft) {
    FontLibrary fonts;
    const std::string messages[] = {"هذه جُمجُمة حيوان، لا شيء مهم هنا.", "Camels 🐪 drink here 👋🏽.",
                                    "انظر 🐪 هنا"};
    for (const std::string& message : messages) {
        SCOPED_TRACE(message);
        std::string typed;
        for (const std::string& c : split_typed(message)) {
            typed += c;
            // Cleaning would alter text that ends in the middle of a character, so an unchanged
            // result means that this step is valid by itself.
            EXPECT_EQ(clean_utf8(typed), typed) << "no broken character at any step";
        }
    }
    std::string typed;
    for (const std::string& c : split_typed(messages[0])) {
        typed += c;
        // Each step is shaped anew from the whole text so far. The message opens with an Arabic
        // letter, so its direction must be right to left from the first step on; a line that
        // changed direction later would jump across the screen.
        const ShapedText shaped = shape_text(fonts, fonts.default_chain(), typed, {});
        ASSERT_EQ(shaped.line_count(), 1);
        EXPECT_TRUE(shaped.lines[0].right_to_left) << typed;
    }
}

// The text and the opaque backing are given visible values before the first frame, so a test that
// finds them empty and transparent knows that the component hid them when it started.
struct Hint {
    Hint() {
        Object& o = s.world.create_object("skull");
        typing = &o.add_component<BilingualTypingFromButton>();
        text = &s.add<Text>("hint text");
        backing = &s.add<Image>("hint backing");
        backing->color = {0.1f, 0.1f, 0.1f, 1};
        text->text = "left over";
        typing->uiText = text;
        typing->backgroundImage = backing;
        s.frames(1);
    }
    // Messages arrive from the probe during a physics step.
    void touch() { s.world.send_message_upwards(typing->object(), "Afus"); }

    SettingsWorld s;
    BilingualTypingFromButton* typing = nullptr;
    Text* text = nullptr;
    Image* backing = nullptr;
};

// The timeline is a 0.3 s fade-in to alpha 0.8, then 0.05 s per character, 1.5 s with the full
// message, 1 s with the empty backing and a 0.3 s fade-out. The 48 characters of the English
// message take 2.4 s.
TEST(BilingualTypingFromButton, StartsHiddenAndTypesTheMessageOfTheLanguageInTheGivenTime) {
    struct Case {
        Language language;
        const char* message;
    };
    const Case cases[] = {{Language::Arabic, "هذه جُمجُمة حيوان، لا شيء مهم هنا."},
                          {Language::English, "This is an animal skull. Nothing important here."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Hint h;
        EXPECT_EQ(h.text->text, "");
        EXPECT_FLOAT_EQ(h.backing->color.a, 0);
        EXPECT_FLOAT_EQ(h.backing->color.r, 0.1f) << "only the alpha changes";
        LanguageSettings::SetLanguage(c.language);
        h.touch();
        EXPECT_TRUE(h.typing->isTyping);
        h.s.run_seconds(0.3f + 2 * kDt);
        EXPECT_NEAR(h.backing->color.a, 0.8f, 1e-6f) << "faded in";
        const std::size_t count = typed_character_count(c.message);
        if (c.language == Language::English) {
            EXPECT_EQ(count, 48u);
        }
        // Stops about 0.1 s before the last character is due; for English that is 2.3 s of the 2.4
        // s. The 0.15 s run further down then carries it past the end.
        h.s.run_seconds(0.05f * static_cast<float>(count) - 0.1f);
        EXPECT_NE(h.text->text, c.message) << "still typing";
        // Searching backwards from position 0 can match only at the very start, so this holds
        // exactly when the message begins with the shown text.
        EXPECT_EQ(std::string(c.message).rfind(h.text->text, 0), 0u) << "a beginning of the message";
        h.s.run_seconds(0.15f);
        EXPECT_EQ(h.text->text, c.message);
        h.s.run_seconds(1.5f);
        EXPECT_EQ(h.text->text, "") << "cleared after the hide delay";
        EXPECT_NEAR(h.backing->color.a, 0.8f, 1e-6f) << "the empty backing stays";
        h.s.run_seconds(1.0f + 0.3f + 3 * kDt);
        EXPECT_FLOAT_EQ(h.backing->color.a, 0);
        EXPECT_FALSE(h.typing->isTyping);
    }
}

TEST(BilingualTypingFromButton, ATouchDuringAMessageIsIgnoredAndTheLanguageIsReadAfterTheFadeIn) {
    Hint h;
    LanguageSettings::SetLanguage(Language::Arabic);
    // A message of two characters takes 0.1 s to type, which keeps the sums below short.
    h.typing->englishMessage = "ok";
    h.touch();
    h.s.run_seconds(0.1f);
    // Changed 0.1 s into the 0.3 s fade-in. The message is chosen after the fade, so the English
    // one appears although the touch came while Arabic was set.
    LanguageSettings::SetLanguage(Language::English);  // before the message is chosen
    h.touch();
    h.s.run_seconds(0.3f + 0.1f + 1.0f);
    EXPECT_EQ(h.text->text, "ok");
    // By now 3.4 s have passed since the first touch, while a full message takes 0.3 + 0.1 + 1.5 +
    // 1.0 + 0.3 = 3.2 s. If the second touch had been queued, typing would still be under way.
    h.s.run_seconds(1.5f + 0.3f + 0.1f);
    EXPECT_EQ(h.text->text, "") << "one message only: a second one would still be showing";
    EXPECT_FALSE(h.typing->isTyping);
}

TEST(BilingualTypingFromButton, AtTimeScaleZeroNothingMovesUntilTimeRunsAgain) {
    Hint h;
    LanguageSettings::SetLanguage(Language::English);
    h.s.world.time().time_scale = 0;
    h.s.frames(1);  // the game paused a frame ago
    h.touch();
    // The touch is accepted during the pause, but the fade and the typing count scaled time and
    // stay at their start. Once time runs, the same touch plays out: 0.3 s of fade, 48 characters
    // in 2.4 s and a little to spare.
    h.s.run_seconds(5);
    EXPECT_EQ(h.text->text, "");
    EXPECT_FLOAT_EQ(h.backing->color.a, 0);
    h.s.world.time().time_scale = 1;
    h.s.run_seconds(0.3f + 2.4f + 0.1f);
    EXPECT_EQ(h.text->text, h.typing->englishMessage);
}

TEST(BilingualTypingFromButton, WithoutABackingItStillTypesAndClears) {
    Hint h;
    LanguageSettings::SetLanguage(Language::English);
    h.typing->backgroundImage = nullptr;
    h.typing->englishMessage = "abc";
    h.touch();
    // Three characters take 0.15 s and the rest is margin. Had the 0.3 s fade-in been waited for,
    // no text would be showing yet.
    h.s.run_seconds(0.15f + 0.05f);
    EXPECT_EQ(h.text->text, "abc") << "no fade-in to wait for";
    // The 1.5 s and 1.0 s waits still apply without a backing, but no fade-out follows them.
    h.s.run_seconds(1.5f + 1.0f + 0.1f);
    EXPECT_EQ(h.text->text, "");
    EXPECT_FALSE(h.typing->isTyping);
}

TEST(BilingualTypingFromButton, HidingTheObjectMidMessageLeavesNothingBehind) {
    Hint h;
    LanguageSettings::SetLanguage(Language::English);
    h.touch();
    // Far enough to be typing: 0.3 s go to the fade-in, and about six characters fit into the
    // rest.
    h.s.run_seconds(0.6f);
    ASSERT_NE(h.text->text, "");
    h.typing->object().set_active(false);
    // Checked without stepping a frame, so the text and the backing must be cleared by the hiding
    // itself, as the interrupted message will not reach its own clean-up.
    EXPECT_EQ(h.text->text, "");
    EXPECT_FLOAT_EQ(h.backing->color.a, 0);
    h.typing->object().set_active(true);
    h.touch();
    // A touch during a message is ignored, so this works only if hiding also reset isTyping and
    // did not leave the hint locked.
    EXPECT_TRUE(h.typing->isTyping) << "a new touch starts again";
}

}  // namespace
}  // namespace afus::test
