// Pointer events: the record a pointer (a finger or the mouse) carries through
// the interface, and the handler interfaces components implement to receive
// them.
//
// A component takes part by also deriving from the handler classes it needs:
//
//     class ButtonScaler : public Component, public PointerEnterHandler,
//                          public PointerUpHandler, public PointerExitHandler {
//         void on_pointer_enter(const PointerEventData& e) override;
//         ...
//     };
//
// The event system finds handlers with dynamic_cast, so nothing needs to be
// registered. Only enabled components on active objects receive events.
//
// Index: PointerButton, PointerEventData, MoveDirection, handler interfaces.
#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace afus {

enum class PointerButton { Left, Right, Middle };

// Pointer ids: the mouse is kMousePointerId; a finger is its finger id (>= 0);
// records made in code (gamepad bridges) carry kCodePointerId.
inline constexpr int kMousePointerId = -1;
inline constexpr int kCodePointerId = -100;

// ---------------------------------------------------------------- PointerEventData
// One record per pointer, kept by the event system from press to release (a
// finger) or for the whole session (the mouse). Positions are screen pixels
// with the origin at the bottom-left corner.
struct PointerEventData {
    int pointer_id = kCodePointerId;
    PointerButton button = PointerButton::Left;
    Vec2 position;        // now
    Vec2 delta;           // since the previous frame
    Vec2 press_position;  // where the current press began

    ObjectRef pointer_enter;            // deepest object the pointer is over (hover chain)
    ObjectRef pointer_press;            // the object that took pointer-down (or will take the click)
    ObjectRef raw_pointer_press;        // the element hit at press time, handler or not
    ObjectRef pointer_drag;             // the object that takes the drag events
    ObjectRef pointer_current_raycast;  // front-most element under the pointer now
    ObjectRef pointer_press_raycast;    // front-most element under the pointer at press time
    std::vector<ObjectRef> hovered;     // every object of the hover chain

    bool eligible_for_click = false;  // cleared once a drag takes over the press
    bool dragging = false;
    bool use_drag_threshold = true;   // a handler of potential drags may turn it off
    int click_count = 0;
    double click_time = 0;            // real seconds of the last click

    bool used = false;
    void use() { used = true; }
};

// Navigation by keyboard or gamepad stick.
enum class MoveDirection { Left, Up, Right, Down, None };

// ---------------------------------------------------------------- handlers
// Each is delivered to every enabled component of the target object that
// implements it. Pointer-down, click and drag go to the nearest object up
// the hierarchy from the element hit that has a handler; enter and exit go
// to every object of the hover chain.

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void on_pointer_enter(const PointerEventData& event) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void on_pointer_exit(const PointerEventData& event) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void on_pointer_down(const PointerEventData& event) = 0;
};
// Goes to the object that took pointer-down, wherever the pointer is now.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void on_pointer_up(const PointerEventData& event) = 0;
};
// Only when pointer-down and pointer-up happened over the same handler.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void on_pointer_click(const PointerEventData& event) = 0;
};
// At press time, before any drag: may clear use_drag_threshold so that drags
// arrive from the first pixel (joysticks, sliders).
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void on_initialize_potential_drag(PointerEventData& event) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void on_begin_drag(const PointerEventData& event) = 0;
};
// While pressed and moving, once the drag threshold is passed.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void on_drag(const PointerEventData& event) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void on_end_drag(const PointerEventData& event) = 0;
};
// The event system's selected object changed to (or away from) this object.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void on_select() = 0;
};
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void on_deselect() = 0;
};
// The submit button (Return, gamepad south) while this object is selected.
class SubmitHandler {
public:
    virtual ~SubmitHandler() = default;
    virtual void on_submit() = 0;
};
// A navigation move while this object is selected.
class MoveHandler {
public:
    virtual ~MoveHandler() = default;
    virtual void on_move(MoveDirection direction) = 0;
};

}  // namespace afus
