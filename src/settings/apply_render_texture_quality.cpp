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

void ApplyRenderTextureQuality::resize_to_level(RenderTexture& texture, int level) {
    // Released first, so the old size's device memory is gone before the new one is made.
    texture.release();
    if (const std::optional<RenderSize> size = quality_level_size(level)) texture.set_size(size->width, size->height);
    texture.create();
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
    resize_to_level(texture, level);
    const char* name = quality_level_name(level);
    log_message("[Scene] RenderTexture applied with " + (name ? std::string(name) : std::to_string(level)) +
                " quality: " + std::to_string(texture.width()) + "x" + std::to_string(texture.height()));
}

}  // namespace afus
