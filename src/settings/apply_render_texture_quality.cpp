#include "settings/apply_render_texture_quality.h"

#include <optional>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_system.h"
#include "progress/keys/progress_keys.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ApplyRenderTextureQuality)

void ApplyRenderTextureQuality::describe(Describe<ApplyRenderTextureQuality>& d) {
    AFUS_FIELD(d, renderTexture);
    d.method("ApplyQualitySetting", &ApplyRenderTextureQuality::ApplyQualitySetting);
}

// The sizes are the renderer's quality table: one table, however many
// components read it.
const char* ApplyRenderTextureQuality::level_name(int level) { return quality_level_name(level); }

bool ApplyRenderTextureQuality::level_size(int level, int& width, int& height) {
    const std::optional<RenderSize> size = quality_level_size(level);
    if (!size) return false;
    width = size->width;
    height = size->height;
    return true;
}

void ApplyRenderTextureQuality::start() {
    ApplyQualitySetting(
        prefs().get_int(progress_keys::render_texture_quality, progress_keys::render_texture_quality_default));
}

void ApplyRenderTextureQuality::ApplyQualitySetting(int level) {
    if (renderTexture.empty()) {
        log_warning("RenderTexture غير محدد في هذا المشهد!");
        return;
    }
    // Made on first use: the scene's camera may not have drawn into it yet.
    RenderTexture& texture = world().system<RenderSystem>().render_texture(renderTexture);
    // Released first, so the old size's device memory is gone before the new one is made.
    texture.release();
    int width = 0, height = 0;
    if (level_size(level, width, height)) texture.set_size(width, height);
    texture.create();
    const char* name = level_name(level);
    log_message("[Scene] RenderTexture applied with " + (name ? std::string(name) : std::to_string(level)) +
                " quality: " + std::to_string(texture.width()) + "x" + std::to_string(texture.height()));
}

}  // namespace afus
