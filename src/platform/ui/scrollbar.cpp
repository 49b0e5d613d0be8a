/*
 * Turns presses, drags and navigation moves into a clamped, optionally stepped position, and lays
 * out the handle to match. Player input ends in set_value, which stores the value, moves the
 * handle and only then notifies listeners. The handle is placed purely through its anchors, as
 * fractions of its parent, and is refreshed every frame because settings can be written directly.
 * The inherited Selectable phases and press handling run first, so tint and selection keep
 * working.
 */
#include "platform/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

namespace afus {

namespace {

bool is_horizontal(Scrollbar::Direction d) {
    return d == Scrollbar::Direction::LeftToRight || d == Scrollbar::Direction::RightToLeft;
}
bool is_reversed(Scrollbar::Direction d) {
    return d == Scrollbar::Direction::RightToLeft || d == Scrollbar::Direction::TopToBottom;
}

}  // namespace

AFUS_DEFINE_COMPONENT(Scrollbar)

void Scrollbar::describe(Describe<Scrollbar>& d) {
    // The property writes through the quiet setter, so assigning it raises no event, while the
    // named method SetValue does notify.
    d.property("value", &Scrollbar::value, &Scrollbar::set_value_without_notify)
        .field("size", &Scrollbar::size)
        .field("numberOfSteps", &Scrollbar::number_of_steps)
        .enumeration("direction", &Scrollbar::direction, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"})
        .field("handleRect", &Scrollbar::handle_rect)
        .field("onValueChanged", &Scrollbar::on_value_changed)
        .method("SetValue", &Scrollbar::set_value);
}

// NaN is replaced first because its comparisons are all false and clamp cannot be relied on to
// catch it. Stepping needs at least 2 steps, or the division would be by zero. With 5 steps, 0.6 *
// 4 = 2.4 rounds to 2 and gives 0.5.
float Scrollbar::clamp_value(float v) const {
    if (v != v) v = 0;
    v = std::clamp(v, 0.0f, 1.0f);
    if (number_of_steps > 1) {
        float steps = static_cast<float>(number_of_steps - 1);
        v = std::round(v * steps) / steps;
    }
    return v;
}

// Clamped again on reading, since number_of_steps may have changed after value_ was stored.
float Scrollbar::value() const { return clamp_value(value_); }

void Scrollbar::set_value(float v) {
    float old = value();
    value_ = clamp_value(v);
    refresh_visuals();
    // Compared after clamping, so a drag that stays within one step does not notify.
    if (value_ != old) on_value_changed.invoke(Value::number(value_));
}

void Scrollbar::set_value_without_notify(float v) {
    value_ = clamp_value(v);
    refresh_visuals();
}

void Scrollbar::on_enable() {
    Selectable::on_enable();
    refresh_visuals();
}

void Scrollbar::update() {
    Selectable::update();
    refresh_visuals();
}

void Scrollbar::refresh_visuals() {
    UiRect* handle = handle_rect.get();
    if (!handle) return;
    float s = std::clamp(size, 0.0f, 1.0f);
    float v = value();
    if (is_reversed(direction)) v = 1.0f - v;
    // The handle's low edge travels only over the part of the track it leaves free: with size 0.2
    // and v 0.5 it covers 0.4 to 0.6, and with v 1 it covers 0.8 to 1. The other axis keeps
    // anchors 0 and 1.
    float lo = v * (1.0f - s), hi = lo + s;
    Vec2 a0{0, 0}, a1{1, 1};
    if (is_horizontal(direction)) {
        a0.x = lo;
        a1.x = hi;
    } else {
        a0.y = lo;
        a1.y = hi;
    }
    handle->anchor_min = a0;
    handle->anchor_max = a1;
}

void Scrollbar::set_from_pointer(Vec2 screen_position) {
    const Object* track = &object();
    if (UiRect* h = handle_rect.get(); h && h->object().parent()) track = h->object().parent();
    std::optional<UiLayout> l = compute_ui_layout(*track);
    if (!l) return;
    Vec2 local = l->to_local(screen_position);
    bool horizontal = is_horizontal(direction);
    float lo = horizontal ? l->min.x : l->min.y, hi = horizontal ? l->max.x : l->max.y;
    float at = horizontal ? local.x : local.y;
    // The handle's centre follows the pointer, so the usable track is shorter
    // by the handle's length.
    float s = std::clamp(size, 0.0f, 1.0f);
    // On a track from 0 to 200 with size 0.2, half is 20 and usable is 160, so a pointer at 100
    // gives (100 - 20) / 160 = 0.5.
    float half = (hi - lo) * s * 0.5f;
    float usable = (hi - lo) - 2 * half;
    // A handle as long as its track has nowhere to go, so the value stays and the division by zero
    // is avoided.
    if (usable <= 0) return;
    float n = std::clamp((at - lo - half) / usable, 0.0f, 1.0f);
    if (is_reversed(direction)) n = 1.0f - n;
    set_value(n);
}

void Scrollbar::on_pointer_down(const PointerEventData& event) {
    Selectable::on_pointer_down(event);
    if (event.button != PointerButton::Left || !is_interactable()) return;
    set_from_pointer(event.position);
}

void Scrollbar::on_initialize_potential_drag(PointerEventData& event) { event.use_drag_threshold = false; }

void Scrollbar::on_drag(const PointerEventData& event) {
    if (event.button != PointerButton::Left || !is_active_and_enabled() || !is_interactable()) return;
    set_from_pointer(event.position);
}

void Scrollbar::on_move(MoveDirection move) {
    bool along = is_horizontal(direction) ? (move == MoveDirection::Left || move == MoveDirection::Right)
                                          : (move == MoveDirection::Up || move == MoveDirection::Down);
    // Moves across the bar, or on one that is not interactable, go on to the neighbouring widget.
    if (!along || !is_interactable()) {
        Selectable::on_move(move);
        return;
    }
    float step = number_of_steps > 1 ? 1.0f / static_cast<float>(number_of_steps - 1) : 0.1f;
    bool increase = move == MoveDirection::Right || move == MoveDirection::Up;
    if (is_reversed(direction)) increase = !increase;
    set_value(value() + (increase ? step : -step));
}

}  // namespace afus
