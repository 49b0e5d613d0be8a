// afus interface drawing list: what the renderer needs to draw the interface.
//
// The interface model lives in ui/; the renderer never walks canvases itself.
// Once a frame it asks for a flat list of rectangles and text runs, already
// laid out in screen pixels and already tinted, and draws them in order.
//
// Contract:
//  - Positions are screen pixels with the origin at the bottom-left corner,
//    x to the right, y up (the same frame as pointer positions).
//  - Items come in drawing order: canvases by sort order (lower first, ties
//    in scene order), then each canvas's elements in hierarchy order (a
//    parent before its children, earlier siblings before later ones). Later
//    items cover earlier ones.
//  - Only active objects with enabled components inside an enabled canvas
//    are listed; elements whose drawn alpha is 0 (canvas-group alpha 0, or a
//    colour or tint with alpha 0, such as a toggle's hidden check mark) are
//    left out.
//  - Rectangles are whole: a filled image reports its full rectangle with
//    fill_amount, and the renderer cuts the fill.
//  - `color` already includes the canvas-group alpha and, for a button's
//    target image, the button's current tint.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace afus {

class World;

struct UiDrawItem {
    enum class Kind { Rect, Text } kind = Kind::Rect;
    Vec2 min, max;             // screen pixels, origin bottom-left
    Color color;               // already multiplied by canvas-group alpha and button tint
    std::string texture;       // asset path ("asset:" prefix removed) or empty for a flat colour
    float fill_amount = 1;     // 0..1, used when fill_method is not 0
    int fill_method = 0;       // 0 none, 1 horizontal, 2 vertical, 3 radial360
    int fill_origin = 0;       // horizontal: 0 left 1 right; vertical: 0 bottom 1 top;
                               // radial360: 0 bottom 1 right 2 top 3 left (clockwise)
    std::string text;          // UTF-8, exactly as the Text component holds it
    std::string font;          // as the Text names it: "Arial.ttf" (built in) or "asset:fonts/NAME.ttf"
    float font_size = 14;      // pixels, already multiplied by the canvas scale
    int align_h = 0;           // 0 left 1 centre 2 right
    int align_v = 0;           // 0 top 1 middle 2 bottom
    bool wrap = true;          // wrap at the rectangle's width
};

// Replaces the contents of `out` with the interface of every canvas of the
// world, in drawing order. `screen_size` is the window's size in pixels;
// canvases with a scaler use it to scale from their reference resolution.
// `out` keeps its capacity, so a caller that reuses one vector from frame to
// frame does not allocate in steady state.
void collect_ui_draw_items(World& world, Vec2 screen_size, std::vector<UiDrawItem>& out);

}  // namespace afus
