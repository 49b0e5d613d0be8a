/*
 * Keeps the chosen language in two static values, current_ and loaded_, and lets scene components
 * change and show it. The first currentLanguage() fills them from the store and later calls answer
 * from memory. LanguageSelector's buttons go through SetLanguage, which updates memory and store
 * together, and LanguageChoiceDisplay asks again each frame, so the two components need no link to
 * each other.
 */
#include "settings/language.h"

#include "platform/core/object.h"
#include "platform/prefs/prefs.h"
#include "progress/keys/progress_keys.h"

namespace afus {

// The key is spelled in two places; if one changed alone, the build stops here instead of the
// choice being stored under a second name.
static_assert(LanguageSettings::LANGUAGE_KEY == progress_keys::language);

// ---------------------------------------------------------------- LanguageSettings

Language LanguageSettings::current_ = Language::Arabic;
bool LanguageSettings::loaded_ = false;

Language LanguageSettings::currentLanguage() {
    if (!loaded_) {
        loaded_ = true;
        // Kept as stored, so a number other than 0 or 1 still reads as "not Arabic".
        current_ = prefs().has_key(LANGUAGE_KEY)
                       ? static_cast<Language>(prefs().get_int(LANGUAGE_KEY, progress_keys::language_default))
                       : Language::Arabic;
    }
    return current_;
}

void LanguageSettings::SetLanguage(Language lang) {
    // Marked as loaded even when nothing was read yet, or the next currentLanguage() would go to
    // the store for a value already known.
    loaded_ = true;
    current_ = lang;
    prefs().set_int(LANGUAGE_KEY, static_cast<int>(lang));
    progress_keys::flush_progress();
}

// Resets memory only; the stored choice stays and is what the next read finds.
void LanguageSettings::forget_for_new_run() {
    loaded_ = false;
    current_ = Language::Arabic;
}

// ---------------------------------------------------------------- LanguageSelector

AFUS_DEFINE_COMPONENT(LanguageSelector)

void LanguageSelector::describe(Describe<LanguageSelector>& d) {
    d.method("SetArabic", &LanguageSelector::SetArabic).method("SetEnglish", &LanguageSelector::SetEnglish);
}

void LanguageSelector::SetArabic() { LanguageSettings::SetLanguage(Language::Arabic); }
void LanguageSelector::SetEnglish() { LanguageSettings::SetLanguage(Language::English); }

// ---------------------------------------------------------------- LanguageChoiceDisplay

AFUS_DEFINE_COMPONENT(LanguageChoiceDisplay)

void LanguageChoiceDisplay::describe(Describe<LanguageChoiceDisplay>& d) {
    AFUS_FIELD(d, arabicMark);
    AFUS_FIELD(d, englishMark);
}

void LanguageChoiceDisplay::update() {
    const bool arabic = LanguageSettings::currentLanguage() == Language::Arabic;
    // Both marks come from one test, so a stored 7 shows the English mark, not neither.
    if (Object* o = arabicMark.get()) o->set_active(arabic);
    if (Object* o = englishMark.get()) o->set_active(!arabic);
}

}  // namespace afus
