// The root of an interface and the settings that apply to a whole subtree:
// Canvas (a screen-space overlay), CanvasScaler (how canvas units map to
// pixels) and CanvasGroup (alpha, interactivity and ray-cast blocking for an
// object and everything below it).
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

// ---------------------------------------------------------------- Canvas
// Drawn over the screen. The topmost object with a Canvas is the root of an
// interface; a Canvas below another one is laid out as part of its parent and
// its sort order is ignored. Its rectangle is the whole screen, in canvas
// units (pixels divided by the scale factor).
class Canvas : public Component {
    AFUS_COMPONENT(Canvas, Component)
    static void describe(Describe<Canvas>& d);

    // ---- settings
    int sort_order = 0;   // higher draws later (on top) and is hit first
    bool raycast = true;  // the event system looks at this canvas's elements

    // ---- phases
    void awake() override;

    // ---- queries
    // Pixels per canvas unit for this screen size (the scaler's, else 1).
    float scale_factor(Vec2 screen_size) const;
    // True for the topmost canvas of its hierarchy.
    bool is_root() const;
};

// ---------------------------------------------------------------- CanvasScaler
// On the canvas object. ConstantPixelSize: one unit is scale_factor pixels.
// ScaleWithScreenSize: the canvas behaves as if the screen were
// reference_resolution, blending between matching its width (0) and its
// height (1) in log space, so a screen twice as wide and half as tall with
// match 0.5 keeps the scale at 1. ScaleWithShortSide: the screen's short
// side maps onto the reference's short side, whichever way the device is
// held, so controls laid out for a phone held sideways keep their size
// (and fit side by side) when it is held upright.
class CanvasScaler : public Component {
    AFUS_COMPONENT(CanvasScaler, Component)
    static void describe(Describe<CanvasScaler>& d);

    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ScaleWithShortSide };

    // ---- settings
    ScaleMode ui_scale_mode = ScaleMode::ConstantPixelSize;
    float scale_factor = 1.0f;                     // ConstantPixelSize: pixels per unit
    Vec2 reference_resolution = {800.0f, 600.0f};  // ScaleWithScreenSize, ScaleWithShortSide: pixels
    float match_width_or_height = 0.0f;            // 0 width .. 1 height

    // ---- queries
    float scale_for(Vec2 screen_size) const;
};

// ---------------------------------------------------------------- CanvasGroup
// Multiplies the alpha of everything below it and can make that subtree
// non-interactable or transparent to the pointer. Groups nest (alphas
// multiply, any false wins) up to a group that ignores its parents.
class CanvasGroup : public Component {
    AFUS_COMPONENT(CanvasGroup, Component)
    static void describe(Describe<CanvasGroup>& d);

    // ---- settings
    float alpha = 1.0f;           // 0..1; 0 hides but still blocks the pointer
    bool interactable = true;     // false: widgets below show disabled and ignore clicks
    bool blocks_raycasts = true;  // false: the pointer passes through this subtree
    bool ignore_parent_groups = false;
};

// What the canvas groups above an object (and on it) add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks_raycasts = true;
};
GroupState group_state_of(const Object& object);

}  // namespace afus
