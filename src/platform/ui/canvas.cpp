/*
 * Works out the scale between canvas units and pixels, and the combined group settings of an
 * object. Nothing is cached: each query reads the components again, walking up the parents where
 * needed, so a changed setting shows at the next call. A canvas takes its scale from the scaler on
 * its own object.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace afus {

// ---------------------------------------------------------------- Canvas
AFUS_DEFINE_COMPONENT(Canvas)

void Canvas::describe(Describe<Canvas>& d) {
    d.field("sortOrder", &Canvas::sort_order).field("raycast", &Canvas::raycast);
}

void Canvas::awake() { (void)world().system<UiSystem>(); }

float Canvas::scale_factor(Vec2 screen_size) const {
    const CanvasScaler* scaler = object().get_component<CanvasScaler>();
    // A disabled scaler counts as none.
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->scale_for(screen_size);
}

bool Canvas::is_root() const {
    // Starts at the parent, so the object's own canvas does not count. Only presence is tested: a
    // disabled canvas above still makes this one nested.
    for (const Object* o = object().parent(); o; o = o->parent())
        if (o->get_component<Canvas>()) return false;
    return true;
}

// ---------------------------------------------------------------- CanvasScaler
AFUS_DEFINE_COMPONENT(CanvasScaler)

void CanvasScaler::describe(Describe<CanvasScaler>& d) {
    d.enumeration("uiScaleMode", &CanvasScaler::ui_scale_mode,
                  {"ConstantPixelSize", "ScaleWithScreenSize", "ScaleWithShortSide"})
        .field("scaleFactor", &CanvasScaler::scale_factor)
        .field("referenceResolution", &CanvasScaler::reference_resolution)
        .field("matchWidthOrHeight", &CanvasScaler::match_width_or_height);
}

float CanvasScaler::scale_for(Vec2 screen_size) const {
    // A zero or negative factor falls back to 1, since canvas units are pixels divided by this
    // value.
    if (ui_scale_mode == ScaleMode::ConstantPixelSize) return scale_factor > 0 ? scale_factor : 1.0f;
    // A degenerate reference or screen (a minimised window) keeps the scale
    // usable rather than dividing by zero.
    if (reference_resolution.x <= 0 || reference_resolution.y <= 0 || screen_size.x <= 0 || screen_size.y <= 0)
        return 1.0f;
    // With a reference of 800 x 600, a 1920 x 1080 screen gives 1080 / 600 = 1.8, and so does 1080
    // x 1920.
    if (ui_scale_mode == ScaleMode::ScaleWithShortSide)
        return std::min(screen_size.x, screen_size.y) / std::min(reference_resolution.x, reference_resolution.y);
    float match = std::clamp(match_width_or_height, 0.0f, 1.0f);
    float log_w = std::log2(screen_size.x / reference_resolution.x);
    float log_h = std::log2(screen_size.y / reference_resolution.y);
    // Blending logarithms gives a weighted geometric mean: width ratio 2, height ratio 1 and match
    // 0.5 give 2^0.5, about 1.41.
    return std::exp2(log_w + (log_h - log_w) * match);
}

// ---------------------------------------------------------------- CanvasGroup
AFUS_DEFINE_COMPONENT(CanvasGroup)

void CanvasGroup::describe(Describe<CanvasGroup>& d) {
    d.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocks_raycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignore_parent_groups);
}

GroupState group_state_of(const Object& object) {
    GroupState s;
    for (const Object* o = &object; o; o = o->parent()) {
        const CanvasGroup* g = o->get_component<CanvasGroup>();
        // A disabled group neither contributes nor stops the walk, even if it ignores its parents.
        if (!g || !g->enabled()) continue;
        s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        s.interactable = s.interactable && g->interactable;
        s.blocks_raycasts = s.blocks_raycasts && g->blocks_raycasts;
        // Tested after the group's own values are applied, so only those above it are left out:
        // alpha 0.5 under 0.5 gives 0.25, or 0.5 when the inner group ignores parents.
        if (g->ignore_parent_groups) break;
    }
    return s;
}

}  // namespace afus
