/*
 * Types a message into uiText one character at a time over a backing image that fades in before it
 * and out after it. Afus starts TypeMessage, which waits for a FadeImage at each end and asks
 * LanguageSettings for the language in between. isTyping ties the parts together: TypeMessage
 * holds it for its whole run, Afus does nothing while it is set, and on_disable resets it along
 * with the text and the backing.
 */
#include "settings/bilingual_typing_from_button.h"

#include <algorithm>

#include "platform/core/world.h"
#include "settings/language.h"
#include "settings/typed_characters.h"

namespace afus {

AFUS_DEFINE_COMPONENT(BilingualTypingFromButton)

void BilingualTypingFromButton::describe(Describe<BilingualTypingFromButton>& d) {
    AFUS_FIELD(d, uiText);
    AFUS_FIELD(d, backgroundImage);
    AFUS_FIELD(d, arabicMessage);
    AFUS_FIELD(d, englishMessage);
    AFUS_FIELD(d, typingSpeed);
    AFUS_FIELD(d, hideDelay);
    AFUS_FIELD(d, extraBackgroundDelay);
    AFUS_FIELD(d, fadeSpeed);
    AFUS_FIELD(d, maxAlpha);
    AFUS_FIELD(d, isTyping);
    d.method("Afus", &BilingualTypingFromButton::Afus);
}

void BilingualTypingFromButton::start() {
    if (Image* img = backgroundImage.get()) set_alpha(*img, 0);
    set_text({});
}

void BilingualTypingFromButton::on_disable() {
    // The object's sequences stop with it; without this a message cut short
    // would stay on screen and isTyping would refuse every later Afus.
    if (!isTyping) return;
    isTyping = false;
    set_text({});
    if (Image* img = backgroundImage.get()) set_alpha(*img, 0);
}

void BilingualTypingFromButton::Afus() {
    if (isTyping) return;
    start_sequence(TypeMessage());
}

Sequence BilingualTypingFromButton::TypeMessage() {
    isTyping = true;
    set_text({});
    if (backgroundImage) co_await wait_for(start_sequence(FadeImage(backgroundImage, 0, maxAlpha)));

    // Read after the fade-in: a language chosen meanwhile applies to this message.
    const std::string message =
        LanguageSettings::currentLanguage() != Language::Arabic ? englishMessage : arabicMessage;
    std::string typed;
    typed.reserve(message.size());
    // pos and end are byte offsets, so the bytes of one character are appended together; end must
    // lie past pos or the loop would not finish. An empty message skips the loop and goes on to
    // the hideDelay wait.
    for (std::size_t pos = 0; pos < message.size();) {
        const std::size_t end = next_typed_character_end(message, pos);
        typed.append(message, pos, end - pos);
        pos = end;
        set_text(typed);
        co_await wait_seconds(typingSpeed);
    }
    co_await wait_seconds(hideDelay);

    set_text({});
    co_await wait_seconds(extraBackgroundDelay);
    if (backgroundImage) co_await wait_for(start_sequence(FadeImage(backgroundImage, maxAlpha, 0)));
    // Cleared only after the fade-out has been waited for, so a touch during the pauses or the
    // closing fade cannot start a second message over this one.
    isTyping = false;
}

Sequence BilingualTypingFromButton::FadeImage(Ref<Image> img, float startAlpha, float endAlpha) {
    // A zero duration would divide by zero (and 0 / 0 at time scale 0 never ends).
    if (fadeSpeed <= 0) {
        if (Image* i = img.get()) set_alpha(*i, endAlpha);
        co_return;
    }
    float t = 0;
    while (t < 1) {
        // With fadeSpeed 0.5 and frames of 0.125 seconds, t grows by 0.25, so a fade from 0 to 0.8
        // shows 0.2, 0.4, 0.6, 0.8. The clamp stops a long last frame from going past endAlpha.
        t += world().time().delta_time / fadeSpeed;
        const float alpha = startAlpha + (endAlpha - startAlpha) * std::clamp(t, 0.0f, 1.0f);
        if (Image* i = img.get()) set_alpha(*i, alpha);
        co_await next_frame();
    }
}

void BilingualTypingFromButton::set_text(const std::string& value) {
    if (Text* text = uiText.get()) text->set_text(value);
}

void BilingualTypingFromButton::set_alpha(Image& img, float alpha) { img.color.a = alpha; }

}  // namespace afus
