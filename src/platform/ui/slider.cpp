/*
 * Maps a value in a configurable range to a position along a track and back again. Presses, drags
 * and moves along the axis end in set_value, which clamps, redraws and notifies only on a real
 * change. For drawing, the value becomes a 0 to 1 fraction that sets the anchors of the fill and
 * the handle, either of which may be absent. The direction is applied at the edges, when drawing
 * and when reading input, so the stored value does not depend on it.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

namespace afus {

namespace {

bool is_horizontal(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft;
}
bool is_reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}

}  // namespace

AFUS_DEFINE_COMPONENT(Slider)

void Slider::describe(Describe<Slider>& d) {
    d.field("minValue", &Slider::min_value)
        .field("maxValue", &Slider::max_value)
        .field("wholeNumbers", &Slider::whole_numbers)
        .enumeration("direction", &Slider::direction, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"})
        .field("fillRect", &Slider::fill_rect)
        .field("handleRect", &Slider::handle_rect)
        // Scene files write the value as stored: it is clamped when read, so
        // the order of "value" and the range in a file does not matter.
        .property("value", &Slider::value, &Slider::set_stored_value)
        .field("onValueChanged", &Slider::on_value_changed)
        .method("SetValue", &Slider::set_value);
}

// The bounds are sorted first because clamp requires low <= high, while min_value may be set above
// max_value.
float Slider::clamp_value(float v) const {
    float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    if (v != v) v = lo;  // NaN from a bad division keeps the slider usable
    v = std::clamp(v, lo, hi);
    if (whole_numbers) v = std::round(v);
    return v;
}

// value_ may lie outside a range that changed later. If it holds 8 and max_value drops to 5, this
// reads 5, and 8 again once the maximum is restored.
float Slider::value() const { return clamp_value(value_); }

// Equal bounds return 0 instead of dividing by zero. A range written backwards still works: from
// 10 to 0, a value of 8 gives -2 / -10 = 0.2.
float Slider::normalized_value() const {
    if (max_value == min_value) return 0.0f;
    return std::clamp((value() - min_value) / (max_value - min_value), 0.0f, 1.0f);
}

void Slider::set_value(float v) {
    // Taken before the write, and compared after clamping and rounding: with whole numbers, going
    // from 3 to 3.2 stores 3 and raises no event. The visuals are already up to date when
    // listeners run.
    float old = value();
    value_ = clamp_value(v);
    refresh_visuals();
    if (value_ != old) on_value_changed.invoke(Value::number(value_));
}

void Slider::set_value_without_notify(float v) {
    value_ = clamp_value(v);
    refresh_visuals();
}

void Slider::on_enable() {
    Selectable::on_enable();
    refresh_visuals();
}

void Slider::update() {
    Selectable::update();
    // Repeated every frame so that a range or direction written directly still moves the fill and
    // handle.
    refresh_visuals();
}

void Slider::refresh_visuals() {
    float n = normalized_value();
    bool horizontal = is_horizontal(direction);
    int axis = horizontal ? 0 : 1;
    auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (UiRect* fill = fill_rect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // The fill grows from the end where the value is lowest. At n = 0.3 it spans 0 to 0.3, or
        // 0.7 to 1 when reversed.
        if (is_reversed(direction)) set(lo, 1.0f - n);
        else set(hi, n);
        fill->anchor_min = lo;
        fill->anchor_max = hi;
    }
    if (UiRect* handle = handle_rect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // Both anchors meet at one point on the axis, so the handle's anchors add no length there,
        // while across the track they span it fully.
        float at = is_reversed(direction) ? 1.0f - n : n;
        set(lo, at);
        set(hi, at);
        handle->anchor_min = lo;
        handle->anchor_max = hi;
    }
}

void Slider::set_from_pointer(Vec2 screen_position) {
    // The track is the handle's parent (or the fill's), else the slider itself.
    const Object* track = &object();
    if (UiRect* h = handle_rect.get(); h && h->object().parent()) track = h->object().parent();
    else if (UiRect* f = fill_rect.get(); f && f->object().parent()) track = f->object().parent();
    std::optional<UiLayout> l = compute_ui_layout(*track);
    // Without a layout the pointer cannot be placed on the track, so the value is left alone.
    if (!l) return;
    Vec2 local = l->to_local(screen_position);
    int axis = is_horizontal(direction) ? 0 : 1;
    float lo = axis == 0 ? l->min.x : l->min.y, hi = axis == 0 ? l->max.x : l->max.y;
    float at = axis == 0 ? local.x : local.y;
    if (hi <= lo) return;
    // On a track from -100 to 100, a pointer at 50 gives 150 / 200 = 0.75. Reversed that is 0.25,
    // which in a range of 0 to 10 sets 2.5. Pointers beyond the ends stick to the ends.
    float n = std::clamp((at - lo) / (hi - lo), 0.0f, 1.0f);
    if (is_reversed(direction)) n = 1.0f - n;
    set_value(min_value + (max_value - min_value) * n);
}

void Slider::on_pointer_down(const PointerEventData& event) {
    // The base call comes first so the slider is selected and marked as pressed before its value
    // jumps to the pointer.
    Selectable::on_pointer_down(event);
    if (event.button != PointerButton::Left || !is_interactable()) return;
    set_from_pointer(event.position);
}

void Slider::on_initialize_potential_drag(PointerEventData& event) { event.use_drag_threshold = false; }

void Slider::on_drag(const PointerEventData& event) {
    // Checked on each drag event, so a slider turned off in the middle of a drag stops following
    // the pointer.
    if (event.button != PointerButton::Left || !is_active_and_enabled() || !is_interactable()) return;
    set_from_pointer(event.position);
}

void Slider::on_move(MoveDirection move) {
    bool along = is_horizontal(direction) ? (move == MoveDirection::Left || move == MoveDirection::Right)
                                          : (move == MoveDirection::Up || move == MoveDirection::Down);
    if (!along || !is_interactable()) {
        Selectable::on_move(move);
        return;
    }
    // One unit for whole numbers, else a tenth of the range: 5 for a range of 0 to 50.
    float step = whole_numbers ? 1.0f : (max_value - min_value) * 0.1f;
    bool increase = move == MoveDirection::Right || move == MoveDirection::Up;
    // Flipped so the handle moves the way the player pressed: on a RightToLeft slider, Right
    // lowers the value and the handle goes right.
    if (is_reversed(direction)) increase = !increase;
    set_value(value() + (increase ? step : -step));
}

}  // namespace afus
