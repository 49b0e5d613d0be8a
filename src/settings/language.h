// The game's text language, Arabic or English: one value for the whole
// process, read from the store ("language") at its first use and changed only
// through SetLanguage, which keeps the store in step.
//
// Index: Language, LanguageSettings, LanguageSelector, LanguageChoiceDisplay.
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- Language
enum class Language { Arabic = 0, English = 1 };

// ---------------------------------------------------------------- LanguageSettings
// Class-wide, no instances.
class LanguageSettings {
public:
    static constexpr std::string_view LANGUAGE_KEY = "language";

    // The current language. The first call of the process reads the store:
    // the stored int when there is one (any value but 0 reads as English
    // wherever the language picks a text), else Arabic.
    static Language currentLanguage();
    // Sets it, writes the int and flushes.
    static void SetLanguage(Language lang);

    // As a restarted program would: the next currentLanguage() reads the store
    // again. For tests, which play several runs of the game in one process.
    static void forget_for_new_run();

private:
    static Language current_;
    static bool loaded_;
};

// ---------------------------------------------------------------- LanguageSelector
// The settings screen's two language buttons.
class LanguageSelector : public Component {
    AFUS_COMPONENT(LanguageSelector, Component)
    static void describe(Describe<LanguageSelector>& d);

    // ---- entry points
    void SetArabic();
    void SetEnglish();
};

// ---------------------------------------------------------------- LanguageChoiceDisplay
// Shows which language is chosen on the settings screen: arabicMark while the
// language is Arabic, englishMark otherwise, checked each frame, so the
// screen shows the choice however it was made and whenever it opens again.
class LanguageChoiceDisplay : public Component {
    AFUS_COMPONENT(LanguageChoiceDisplay, Component)
    static void describe(Describe<LanguageChoiceDisplay>& d);

    // ---- settings
    ObjectRef arabicMark;
    ObjectRef englishMark;

    // ---- phases
    void update() override;
};

}  // namespace afus
