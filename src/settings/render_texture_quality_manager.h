// RenderTextureQualityManager: the settings menu's render quality choice.
// Each of its six level buttons calls one Set... entry point; the chosen
// level resizes the scene's render texture, is stored ("RenderTextureQuality",
// flushed) and its button is tinted as chosen and made not interactable.
//
// RenderTextureQualityManager, in order:
//   levels       QualityLevel and its table of sizes
//   settings     renderTexture (a render texture's name; "MainView" is the main
//                view), the six level buttons, activeColor, normalColor
//   phases       start (applies the stored level, 3 when none)
//   entry points SetVeryLow ... SetUltra, ApplyQualitySetting(level)
//   marking      UpdateButtonStates(currentLevel), UpdateButton(button, isActive)
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

class Button;
class RenderTexture;

class RenderTextureQualityManager : public Component {
    AFUS_COMPONENT(RenderTextureQualityManager, Component)
    static void describe(Describe<RenderTextureQualityManager>& d);

    // ---- levels
    // Stored by number. ApplyRenderTextureQuality has the same levels (both
    // read the renderer's table), so either works in a scene without the other.
    enum class QualityLevel { VeryLow = 0, Low = 1, MediumLow = 2, Medium = 3, High = 4, Ultra = 5 };

    // ---- settings
    std::string renderTexture;  // empty: a warning on every apply, nothing stored
    Ref<Button> veryLowButton, lowButton, mediumLowButton, mediumButton, highButton, ultraButton;
    Color activeColor{0, 1, 0, 1};  // the chosen level's normal tint
    Color normalColor{1, 1, 1, 1};  // every other button's normal tint

    // ---- phases
    void start() override;

    // ---- entry points (the level buttons' clicks)
    void SetVeryLow() { ApplyQualitySetting(0); }
    void SetLow() { ApplyQualitySetting(1); }
    void SetMediumLow() { ApplyQualitySetting(2); }
    void SetMedium() { ApplyQualitySetting(3); }
    void SetHigh() { ApplyQualitySetting(4); }
    void SetUltra() { ApplyQualitySetting(5); }
    // Release, resize (levels 0..5 only), create, store and flush, log, mark.
    void ApplyQualitySetting(int level);

    // ---- marking
    void UpdateButtonStates(int currentLevel);
    // The chosen level's button cannot be chosen again; only the normal colour
    // of its colour block changes.
    void UpdateButton(Button* button, bool isActive);
};

}  // namespace afus
