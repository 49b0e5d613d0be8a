/*
 * Works out where elements lie by climbing from an object to its root canvas, then applying
 * child_layout at each level on the way back down. The UiRect queries and ui_screen_rect all go
 * through compute_ui_layout, which caches nothing, so each call sees the current settings and
 * costs one step per ancestor.
 */
#include "platform/ui/ui_rect.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(UiRect)

void UiRect::describe(Describe<UiRect>& d) {
    d.field("anchorMin", &UiRect::anchor_min)
        .field("anchorMax", &UiRect::anchor_max)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchored_position)
        .field("size", &UiRect::size);
}

Vec2 UiRect::rect_size() const {
    std::optional<UiLayout> l = compute_ui_layout(object());
    if (!l) return size;  // no canvas above: the anchors span nothing
    return l->max - l->min;
}

std::optional<ScreenRect> UiRect::screen_rect() const {
    std::optional<UiLayout> l = compute_ui_layout(object());
    if (!l) return std::nullopt;
    return l->screen_rect();
}

std::optional<Vec2> UiRect::screen_to_local_point(Vec2 screen_point) const {
    std::optional<UiLayout> l = compute_ui_layout(object());
    if (!l) return std::nullopt;
    return l->to_local(screen_point);
}

// ---------------------------------------------------------------- layout

ScreenRect UiLayout::screen_rect() const {
    Vec2 a = to_screen(min), b = to_screen(max);
    // A negative scale mirrors the element; the rectangle stays ordered.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

Vec2 UiLayout::to_local(Vec2 screen) const {
    Vec2 d = screen - origin;
    // An axis scaled to zero cannot be inverted, so it reports 0, the pivot's own coordinate.
    return {scale.x != 0 ? d.x / scale.x : 0.0f, scale.y != 0 ? d.y / scale.y : 0.0f};
}

UiLayout root_canvas_layout(float scale_factor, Vec2 screen_size) {
    UiLayout l;
    // A zero or negative factor counts as 1. For a 1920 x 1080 screen and factor 2 the canvas is
    // 960 x 540 units, from (-480, -270) to (480, 270) around screen point (960, 540).
    float s = scale_factor > 0 ? scale_factor : 1.0f;
    Vec2 units = screen_size / s;
    l.origin = screen_size * 0.5f;
    l.scale = {s, s};
    l.min = units * -0.5f;
    l.max = units * 0.5f;
    return l;
}

UiLayout child_layout(const UiLayout& parent, const UiRect* rect, Vec2 local_scale) {
    Vec2 anchor_min{0, 0}, anchor_max{1, 1}, pivot{0.5f, 0.5f}, anchored{0, 0}, size_delta{0, 0};
    if (rect) {
        anchor_min = rect->anchor_min;
        anchor_max = rect->anchor_max;
        pivot = rect->pivot;
        anchored = rect->anchored_position;
        size_delta = rect->size;
    }
    Vec2 parent_size = parent.max - parent.min;
    Vec2 a0{parent.min.x + anchor_min.x * parent_size.x, parent.min.y + anchor_min.y * parent_size.y};
    Vec2 a1{parent.min.x + anchor_max.x * parent_size.x, parent.min.y + anchor_max.y * parent_size.y};
    // With anchors at 0 and 1, a parent 800 wide and size -20, the width is 780; a centred pivot
    // then puts x from -390 to 390, a margin of 10 on each side.
    Vec2 size = (a1 - a0) + size_delta;
    Vec2 reference{a0.x + (a1.x - a0.x) * pivot.x, a0.y + (a1.y - a0.y) * pivot.y};

    UiLayout l;
    // The offset goes through the parent's scale alone. The element's own scale enters only in the
    // next line, so changing it leaves the pivot where it is.
    l.origin = parent.to_screen(reference + anchored);
    l.scale = {parent.scale.x * local_scale.x, parent.scale.y * local_scale.y};
    l.min = {-pivot.x * size.x, -pivot.y * size.y};
    l.max = {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
    return l;
}

namespace {

Vec2 local_scale_of(const Object& o) {
    Vec3 s = o.transform().local_scale();
    return {s.x, s.y};
}

// Lays out `object` by first laying out its parents; returns false when no
// canvas is above it.
bool layout_up(const Object& object, Vec2 screen_size, UiLayout& out) {
    const Canvas* canvas = object.get_component<Canvas>();
    const Object* parent = object.parent();
    // A canvas that is not a root falls through and is laid out like any other child. The root's
    // own UiRect and local scale are not read here.
    if (canvas && canvas->is_root()) {
        out = root_canvas_layout(canvas->scale_factor(screen_size), screen_size);
        return true;
    }
    if (!parent) return false;
    UiLayout parent_layout;
    // The parent's layout is needed before the child's; on failure out is left untouched.
    if (!layout_up(*parent, screen_size, parent_layout)) return false;
    out = child_layout(parent_layout, object.get_component<UiRect>(), local_scale_of(object));
    return true;
}

}  // namespace

std::optional<UiLayout> compute_ui_layout(const Object& object, Vec2 screen_size) {
    UiLayout l;
    if (!layout_up(object, screen_size, l)) return std::nullopt;
    return l;
}

std::optional<UiLayout> compute_ui_layout(const Object& object) {
    const UiSystem* ui = object.world().find_system<UiSystem>();
    // Without a UiSystem in the world, the default screen size of UiFrameInput is used.
    return compute_ui_layout(object, ui ? ui->screen_size() : UiFrameInput{}.screen_size);
}

std::optional<ScreenRect> ui_screen_rect(const Object& object) {
    std::optional<UiLayout> l = compute_ui_layout(object);
    if (!l) return std::nullopt;
    return l->screen_rect();
}

}  // namespace afus
