// Interface rectangles and how they are laid out on the screen.
//
// Every interface element sits in its parent's rectangle. Its anchors are
// fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right);
// `size` is added to the anchors' span, so with both anchors at one point it
// is the plain width and height, and with anchors stretched to the parent's
// corners it is how much larger than the parent the element is. The pivot
// (a fraction of the element's own rectangle) is placed at the anchors'
// reference point plus `anchored_position`. The object's local scale (x, y)
// scales the element about its pivot; rotation is not used by the interface.
//
// Units: canvas units (screen pixels divided by the canvas's scale factor).
// Screen positions: pixels, origin bottom-left.
//
// An object under a canvas without a UiRect fills its parent.
//
// Index: UiRect, ScreenRect, UiLayout and the layout functions.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace afus {

// ---------------------------------------------------------------- ScreenRect
struct ScreenRect {
    Vec2 min, max;  // pixels, origin bottom-left
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges included.
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// ---------------------------------------------------------------- UiRect
class UiRect : public Component {
    AFUS_COMPONENT(UiRect, Component)
    static void describe(Describe<UiRect>& d);

    // ---- settings (may be written at any time; layout reads them when needed)
    Vec2 anchor_min = {0.5f, 0.5f};
    Vec2 anchor_max = {0.5f, 0.5f};
    Vec2 pivot = {0.5f, 0.5f};
    Vec2 anchored_position = {0, 0};  // canvas units
    Vec2 size = {100, 100};          // canvas units, added to the anchors' span

    // ---- queries (empty or false when the object is not under a canvas)
    // Width and height in canvas units.
    Vec2 rect_size() const;
    std::optional<ScreenRect> screen_rect() const;
    // A screen point in this rectangle's local units, relative to its pivot.
    std::optional<Vec2> screen_to_local_point(Vec2 screen_point) const;
};

// ---------------------------------------------------------------- layout
// Where an element lies: the screen position of its pivot, pixels per local
// unit, and its rectangle in local units relative to the pivot.
struct UiLayout {
    Vec2 origin;
    Vec2 scale = {1, 1};
    Vec2 min, max;

    ScreenRect screen_rect() const;
    Vec2 to_screen(Vec2 local) const { return {origin.x + local.x * scale.x, origin.y + local.y * scale.y}; }
    Vec2 to_local(Vec2 screen) const;
};

// The root canvas's layout for a screen size (pixels).
UiLayout root_canvas_layout(float scale_factor, Vec2 screen_size);
// A child's layout inside its parent's; `rect` may be null (fill the parent).
UiLayout child_layout(const UiLayout& parent, const UiRect* rect, Vec2 local_scale);
// The layout of any object under a canvas, for the screen size the interface
// last saw (UiSystem::screen_size); empty when the object has no canvas above it.
std::optional<UiLayout> compute_ui_layout(const Object& object);
// The same for a given screen size.
std::optional<UiLayout> compute_ui_layout(const Object& object, Vec2 screen_size);
// Convenience for tools and the scenario runner: an element's rectangle on
// the screen (its click point is the centre).
std::optional<ScreenRect> ui_screen_rect(const Object& object);

}  // namespace afus
