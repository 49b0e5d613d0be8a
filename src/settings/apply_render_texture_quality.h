// ApplyRenderTextureQuality: in every scene that draws into a render texture
// (the levels, "muno"), sizes that texture to the stored quality level on
// start. It only reads the choice; the settings menu's
// RenderTextureQualityManager writes it.
//
// ApplyRenderTextureQuality, in order:
//   levels       QualityLevel and its table of sizes
//   settings     renderTexture (a render texture's name; "MainView" is the main view)
//   phases       start
//   entry points ApplyQualitySetting(level)
#pragma once

#include <string>

#include "platform/core/component.h"

namespace afus {

class RenderTexture;

class ApplyRenderTextureQuality : public Component {
    AFUS_COMPONENT(ApplyRenderTextureQuality, Component)
    static void describe(Describe<ApplyRenderTextureQuality>& d);

    // ---- levels
    // The same numbers and sizes as RenderTextureQualityManager's (both read
    // the renderer's table), so a level needs nothing of the menu.
    enum class QualityLevel { VeryLow = 0, Low = 1, MediumLow = 2, Medium = 3, High = 4, Ultra = 5 };
    // Release, take the level's size from the renderer's table (levels 0..5
    // only; another number keeps the size), create. The menu's manager sizes
    // its texture the same way.
    static void resize_to_level(RenderTexture& texture, int level);

    // ---- settings
    std::string renderTexture;  // empty: one warning on start, nothing else

    // ---- phases
    // Reads the stored level (3 when none) and applies it; writes nothing.
    void start() override;

    // ---- entry points
    // Release, resize (levels 0..5 only), create, log.
    void ApplyQualitySetting(int level);
};

}  // namespace afus
