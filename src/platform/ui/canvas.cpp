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
    d.field("sortOrder", &Canvas::sortOrder).field("raycast", &Canvas::raycast);
}

void Canvas::awake() { (void)world().system<UiSystem>(); }

float Canvas::scale_factor(Vec2 screen_size) const {
    const CanvasScaler* scaler = object().get_component<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->scale_for(screen_size);
}

bool Canvas::is_root() const {
    for (const Object* o = object().parent(); o; o = o->parent())
        if (o->get_component<Canvas>()) return false;
    return true;
}

// ---------------------------------------------------------------- CanvasScaler
AFUS_DEFINE_COMPONENT(CanvasScaler)

void CanvasScaler::describe(Describe<CanvasScaler>& d) {
    d.enumeration("uiScaleMode", &CanvasScaler::uiScaleMode, {"ConstantPixelSize", "ScaleWithScreenSize", "ScaleWithShortSide"})
        .field("scaleFactor", &CanvasScaler::scaleFactor)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::scale_for(Vec2 screen_size) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // A degenerate reference or screen (a minimised window) keeps the scale
    // usable rather than dividing by zero.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen_size.x <= 0 || screen_size.y <= 0)
        return 1.0f;
    if (uiScaleMode == ScaleMode::ScaleWithShortSide)
        return std::min(screen_size.x, screen_size.y) / std::min(referenceResolution.x, referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float log_w = std::log2(screen_size.x / referenceResolution.x);
    float log_h = std::log2(screen_size.y / referenceResolution.y);
    return std::exp2(log_w + (log_h - log_w) * match);
}

// ---------------------------------------------------------------- CanvasGroup
AFUS_DEFINE_COMPONENT(CanvasGroup)

void CanvasGroup::describe(Describe<CanvasGroup>& d) {
    d.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

GroupState group_state_of(const Object& object) {
    GroupState s;
    for (const Object* o = &object; o; o = o->parent()) {
        const CanvasGroup* g = o->get_component<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        s.interactable = s.interactable && g->interactable;
        s.blocks_raycasts = s.blocks_raycasts && g->blocksRaycasts;
        if (g->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace afus
