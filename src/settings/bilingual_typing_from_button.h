// BilingualTypingFromButton: an object the player can inspect (an animal
// skull, a sign). When the hand button's probe touches it (message Afus), a
// dark backing fades in, a message in the current language is typed into a
// text one character at a time, stays, is cleared, and the backing fades out.
//
// Characters are whole: a letter with its vowel signs, an emoji with its
// modifiers, never half of a 4-byte character. The text component shapes the
// partial text each frame, so Arabic joins and runs right to left as its
// letters appear.
//
// BilingualTypingFromButton, in order:
//   settings     uiText, backgroundImage, arabicMessage, englishMessage,
//                typingSpeed, hideDelay, extraBackgroundDelay, fadeSpeed, maxAlpha
//   state        isTyping
//   phases       start (backing transparent, text empty), on_disable (a
//                sequence cut short by hiding the object leaves nothing behind)
//   messages     Afus (the interaction probe)
//   sequences    TypeMessage, FadeImage(img, startAlpha, endAlpha)
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/ui/graphic.h"

namespace afus {

class BilingualTypingFromButton : public Component {
    AFUS_COMPONENT(BilingualTypingFromButton, Component)
    static void describe(Describe<BilingualTypingFromButton>& d);

    // ---- settings
    Ref<Text> uiText;            // empty: the timing runs, nothing is shown
    Ref<Image> backgroundImage;  // empty: no fades
    std::string arabicMessage = "هذه جُمجُمة حيوان، لا شيء مهم هنا.";
    std::string englishMessage = "This is an animal skull. Nothing important here.";
    float typingSpeed = 0.05f;          // seconds between characters
    float hideDelay = 1.5f;             // seconds the full message stays
    float extraBackgroundDelay = 1.0f;  // seconds the empty backing stays
    float fadeSpeed = 0.3f;             // seconds each fade lasts; 0 or less: at once
    float maxAlpha = 0.8f;              // the backing's opacity when shown

    // ---- state
    bool isTyping = false;  // a message sequence is running

    // ---- phases
    void start() override;
    void on_disable() override;

    // ---- messages
    // Starts TypeMessage unless one is running.
    void Afus();

    // ---- sequences (scaled time: nothing moves at time scale 0)
    Sequence TypeMessage();
    Sequence FadeImage(Ref<Image> img, float startAlpha, float endAlpha);

private:
    void set_text(const std::string& value);
    static void set_alpha(Image& img, float alpha);
};

}  // namespace afus
