/*
 * Turns pointer events into two on-screen axis values. A press fixes the centre and the owning
 * pointer, drags measure the offset from that centre, and a release or disabling goes back to
 * zero. Each new value passes through set_value, which keeps the stored value, the input system's
 * axes and the knob in step.
 */
#include "platform/input/touch_joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(TouchJoystick)

void TouchJoystick::describe(Describe<TouchJoystick>& d) {
    d.field("horizontalAxisName", &TouchJoystick::horizontal_axis_name)
        .field("verticalAxisName", &TouchJoystick::vertical_axis_name)
        .field("radius", &TouchJoystick::radius)
        .field("deadZone", &TouchJoystick::dead_zone)
        .enumeration("axisOptions", &TouchJoystick::axis_options, {"Both", "OnlyHorizontal", "OnlyVertical"})
        .field("floating", &TouchJoystick::floating)
        .field("knob", &TouchJoystick::knob);
}

void TouchJoystick::awake() {
    // Registering the axes now lets readers ask for them before the first touch.
    set_value({});
}

void TouchJoystick::on_disable() {
    // A hidden joystick must not leave the player walking.
    pressed_ = false;
    set_value({});
}

Vec2 TouchJoystick::rest_center() const {
    if (std::optional<UiLayout> l = compute_ui_layout(object())) return l->screen_rect().center();
    return {};
}

void TouchJoystick::on_pointer_down(const PointerEventData& event) {
    if (pressed_ && event.pointer_id != pointer_id_) return;  // a second finger in the zone
    pressed_ = true;
    pointer_id_ = event.pointer_id;
    center_ = floating ? event.position : rest_center();
    // A floating stick reads 0 at this point, since the press position is its centre; a fixed one
    // takes up the finger's offset from the middle of its rectangle at once.
    on_drag(event);
}

void TouchJoystick::on_drag(const PointerEventData& event) {
    if (!pressed_) {
        // A drag handed over without its press: measure from the rest centre.
        pressed_ = true;
        pointer_id_ = event.pointer_id;
        center_ = floating ? event.press_position : rest_center();
    }
    if (event.pointer_id != pointer_id_) return;
    float pixels_per_unit = 1.0f;
    if (std::optional<UiLayout> l = compute_ui_layout(object())) pixels_per_unit = std::abs(l->scale.x);
    // Event positions are pixels while radius is canvas units: radius 100 at scale 1.5 gives a
    // reach of 150, so an offset of 75 pixels reads 0.5.
    float reach = radius * pixels_per_unit;
    // Written as a negation so that a NaN reach also ends here, before the division.
    if (!(reach > 0)) {
        set_value({});
        return;
    }
    Vec2 v = (event.position - center_) / reach;
    if (axis_options == AxisOptions::OnlyHorizontal) v.y = 0;
    if (axis_options == AxisOptions::OnlyVertical) v.x = 0;
    float len = v.length();
    if (len > 1.0f) v = v / len;
    // Nothing is rescaled outside the dead zone: with 0.2 the value steps from 0 straight to 0.2.
    if (len < std::clamp(dead_zone, 0.0f, 1.0f)) v = {};
    set_value(v);
}

void TouchJoystick::on_pointer_up(const PointerEventData& event) {
    if (!pressed_ || event.pointer_id != pointer_id_) return;
    pressed_ = false;
    set_value({});
}

void TouchJoystick::on_initialize_potential_drag(PointerEventData& event) { event.use_drag_threshold = false; }

void TouchJoystick::set_value(Vec2 v) {
    value_ = v;
    InputSystem& input = world().system<InputSystem>();
    if (!horizontal_axis_name.empty()) input.set_on_screen_axis(horizontal_axis_name, v.x);
    if (!vertical_axis_name.empty()) input.set_on_screen_axis(vertical_axis_name, v.y);
    if (UiRect* k = knob.get()) k->anchored_position = v * radius;
}

}  // namespace afus
