/*
 * Turns a level number into a resized render texture, a stored choice and a marked button. The six
 * Set... entry points and start all lead to ApplyQualitySetting, which leaves the sizing to
 * ApplyRenderTextureQuality's shared function and then calls UpdateButtonStates. The level number
 * is also the button's place in the list, so both must keep the same order.
 */
#include "settings/render_texture_quality_manager.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "progress/keys/progress_keys.h"
#include "settings/apply_render_texture_quality.h"

namespace afus {

AFUS_DEFINE_COMPONENT(RenderTextureQualityManager)

void RenderTextureQualityManager::describe(Describe<RenderTextureQualityManager>& d) {
    AFUS_FIELD(d, renderTexture);
    AFUS_FIELD(d, veryLowButton);
    AFUS_FIELD(d, lowButton);
    AFUS_FIELD(d, mediumLowButton);
    AFUS_FIELD(d, mediumButton);
    AFUS_FIELD(d, highButton);
    AFUS_FIELD(d, ultraButton);
    AFUS_FIELD(d, activeColor);
    AFUS_FIELD(d, normalColor);
    d.method("SetVeryLow", &RenderTextureQualityManager::SetVeryLow)
        .method("SetLow", &RenderTextureQualityManager::SetLow)
        .method("SetMediumLow", &RenderTextureQualityManager::SetMediumLow)
        .method("SetMedium", &RenderTextureQualityManager::SetMedium)
        .method("SetHigh", &RenderTextureQualityManager::SetHigh)
        .method("SetUltra", &RenderTextureQualityManager::SetUltra)
        .method("ApplyQualitySetting", &RenderTextureQualityManager::ApplyQualitySetting);
}

// Takes the same path as a click, so opening the menu also writes the level back to the store,
// including the default when nothing was stored.
void RenderTextureQualityManager::start() {
    ApplyQualitySetting(
        prefs().get_int(progress_keys::render_texture_quality, progress_keys::render_texture_quality_default));
}

void RenderTextureQualityManager::ApplyQualitySetting(int level) {
    // Leaves before the store and the buttons are touched, so the menu does not show a level that
    // was not applied.
    if (renderTexture.empty()) {
        log_warning("RenderTexture غير محدد!");
        return;
    }
    // Made on first use, so the menu may size a texture before its camera draws.
    RenderTexture& texture = world().system<RenderSystem>().render_texture(renderTexture);
    ApplyRenderTextureQuality::resize_to_level(texture, level);

    // The level is stored as given: a number outside 0..5 keeps the texture's size but is still
    // written.
    prefs().set_int(progress_keys::render_texture_quality, level);
    progress_keys::flush_progress();

    const char* name = quality_level_name(level);
    log_message("RenderTexture set to " + (name ? std::string(name) : std::to_string(level)) + " quality: " +
                std::to_string(texture.width()) + "x" + std::to_string(texture.height()));
    UpdateButtonStates(level);
}

void RenderTextureQualityManager::UpdateButtonStates(int currentLevel) {
    Button* buttons[] = {veryLowButton.get(), lowButton.get(),  mediumLowButton.get(),
                         mediumButton.get(),  highButton.get(), ultraButton.get()};
    // Level 3 matches index 3, so mediumButton is marked and the other five are set back to
    // normal. A level outside 0..5 matches none, which leaves all the assigned buttons selectable.
    for (int i = 0; i < static_cast<int>(std::size(buttons)); ++i) UpdateButton(buttons[i], currentLevel == i);
}

void RenderTextureQualityManager::UpdateButton(Button* button, bool isActive) {
    if (!button) return;
    button->set_interactable(!isActive);
    // Edited as a copy of the whole block, so the button's other colours pass through set_colors
    // unchanged.
    ColorBlock block = button->colors;
    block.normal_color = isActive ? activeColor : normalColor;
    button->set_colors(block);
}

}  // namespace afus
