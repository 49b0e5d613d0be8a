// The language: read from the store once per run, changed only through the
// selector's buttons, which store and flush it; the settings screen shows it.
#include <gtest/gtest.h>

#include "settings/language.h"
#include "settings_fixture.h"

namespace afus::test {
namespace {

// Each inner block is one run of the program. Closing the first world and building the second on
// the same file makes LanguageSettings forget its cached language, so the second run has only the
// file to go by. English is stored as 1 and Arabic as 0.
TEST(LanguageSettings, EachRunReadsTheStoreOnceAndTheButtonsKeepItInStep) {
    const std::string file = temporary_prefs_file("language.json");
    {
        SettingsWorld s(file);
        EXPECT_EQ(LanguageSettings::currentLanguage(), Language::Arabic) << "first run";
        s.add<LanguageSelector>("selector").SetEnglish();
        EXPECT_EQ(LanguageSettings::currentLanguage(), Language::English);
        EXPECT_EQ(prefs().get_int("language", -1), 1);
        EXPECT_FALSE(prefs().dirty()) << "flushed";
    }
    {
        SettingsWorld s(file);  // the program started again
        EXPECT_EQ(LanguageSettings::currentLanguage(), Language::English) << "read from the store";
        // This write must come after the first read above. The language is cached by then, so the
        // changed store goes unnoticed until the next run.
        prefs().set_int("language", 0);
        EXPECT_EQ(LanguageSettings::currentLanguage(), Language::English) << "read once per run";
        s.add<LanguageSelector>("selector").SetArabic();
        EXPECT_EQ(LanguageSettings::currentLanguage(), Language::Arabic);
        EXPECT_EQ(prefs().get_int("language", -1), 0);
    }
}

TEST(LanguageSettings, AStoredNumberOtherThanZeroIsNotArabic) {
    SettingsWorld s;
    // Stored before the first read of the language; afterwards the cached value would hide it.
    prefs().set_int("language", 7);
    EXPECT_NE(LanguageSettings::currentLanguage(), Language::Arabic);
}

TEST(LanguageChoiceDisplay, TheChosenLanguageIsMarkedWheneverTheScreenOpens) {
    SettingsWorld s;
    prefs().set_int("language", 1);
    Object& arabic = s.world.create_object("arabic mark");
    Object& english = s.world.create_object("english mark");
    LanguageChoiceDisplay& display = s.add<LanguageChoiceDisplay>("display");
    display.arabicMark = arabic.ref();
    display.englishMark = english.ref();
    s.frames(1);
    EXPECT_FALSE(arabic.active_self());
    EXPECT_TRUE(english.active_self());
    // The display is never hidden and shown again here: one frame after the change both marks have
    // swapped, so it also follows a choice made while the screen is open.
    LanguageSettings::SetLanguage(Language::Arabic);
    s.frames(1);
    EXPECT_TRUE(arabic.active_self());
    EXPECT_FALSE(english.active_self());
}

}  // namespace
}  // namespace afus::test
