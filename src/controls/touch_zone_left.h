// TouchZoneLeft: a screen area (an interface element with an Image, so the
// pointer can hit it) whose pointer-down, drag and pointer-up are handed,
// unchanged, to an on-screen joystick, so that a finger anywhere in the
// area drives that joystick.
//
// TouchZoneLeft, in order:
//   settings   joystick
//   handlers   pointer down, drag, pointer up
//
// The zone does not take part in drag initialisation, so the event system's
// drag threshold (pixelDragThreshold) applies before drags reach the
// joystick; the press alone already sets the joystick's value.
#pragma once

#include "platform/core/component.h"
#include "platform/input/touch_joystick.h"
#include "platform/ui/pointer_event.h"

namespace afus {

class TouchZoneLeft : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
    AFUS_COMPONENT(TouchZoneLeft, Component)
    static void describe(Describe<TouchZoneLeft>& d);

    // ---- settings
    Ref<TouchJoystick> joystick;  // receives the zone's events; empty: they go nowhere

    // ---- handlers
    void on_pointer_down(const PointerEventData& event) override;
    void on_drag(const PointerEventData& event) override;
    void on_pointer_up(const PointerEventData& event) override;
};

}  // namespace afus
