// The on-screen joystick: a press on its rectangle, then dragging, feeds two
// virtual axes with the finger's offset from the centre; letting go returns
// them (and the knob) to the centre.
//
// TouchJoystick, in order:
//   settings   horizontal_axis_name, vertical_axis_name, radius, dead_zone,
//              axis_options, floating, knob
//   state      value, is_pressed
//   phases     awake (makes its axes known), on_disable (lets go)
//   handlers   pointer down, drag, pointer up: public, so that another
//              component (a touch zone covering part of the screen) can hand
//              it the pointer events it receives, unchanged
//
// Axis value = offset / radius, clipped to the unit circle; below dead_zone
// (a fraction of the radius) it reads 0. The offset is measured in canvas
// units, so the joystick feels the same on every screen size.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_rect.h"

namespace afus {

class TouchJoystick : public Component,
                      public PointerDownHandler,
                      public PointerUpHandler,
                      public DragHandler,
                      public InitializePotentialDragHandler {
    AFUS_COMPONENT(TouchJoystick, Component)
    static void describe(Describe<TouchJoystick>& d);

    enum class AxisOptions { Both, OnlyHorizontal, OnlyVertical };

    // ---- settings
    std::string horizontal_axis_name = "Horizontal";
    std::string vertical_axis_name = "Vertical";
    float radius = 100.0f;   // canvas units: an offset this long reads 1
    float dead_zone = 0.0f;  // 0..1 of the radius
    AxisOptions axis_options = AxisOptions::Both;
    bool floating = false;   // the centre is where the press began, not the rectangle's centre
    Ref<UiRect> knob;        // follows the finger, clipped to the radius (optional)

    // ---- state
    Vec2 value() const { return value_; }  // each -1..1
    bool is_pressed() const { return pressed_; }

    // ---- phases
    void awake() override;
    void on_disable() override;

    // ---- handlers (also the entry points for a touch zone)
    void on_pointer_down(const PointerEventData& event) override;
    void on_drag(const PointerEventData& event) override;
    void on_pointer_up(const PointerEventData& event) override;
    // Drags count from the first pixel: a stick must answer small moves.
    void on_initialize_potential_drag(PointerEventData& event) override;

private:
    void set_value(Vec2 v);
    Vec2 rest_center() const;

    Vec2 value_;
    Vec2 center_;  // screen pixels
    bool pressed_ = false;
    int pointer_id_ = 0;
};

}  // namespace afus
