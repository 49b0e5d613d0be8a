// The event system: which interface element the pointer is over, and the
// pointer events that follow from it; the selected object; and delivery of
// pointer events from code.
//
// One EventSystem component per scene. Each frame, right after input is
// sampled, the input system hands the interface every pointer (the mouse and
// each finger) and the navigation input; the interface then
//   1. ray-casts each pointer: the front-most element under it, in drawing
//      order (canvases by sort order, then hierarchy order), skipping
//      inactive objects, disabled graphics, graphics that are not ray-cast
//      targets and subtrees whose canvas group does not block ray casts;
//   2. delivers, in this order for a pointer pressed and released in one
//      frame: enter (fingers), down, up, click (only when down and up were
//      over the same handler), end of drag, exit (fingers); then, for a
//      pointer that stays, enter and exit as it moves and the drag events;
//   3. moves the selection on navigation input and sends submit to it.
//
// Without an active EventSystem nothing is delivered by the pointer (code
// may still deliver events itself).
//
// Index: RaycastResult, EventSystem, delivering events from code.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/pointer_event.h"

namespace afus {

// ---------------------------------------------------------------- RaycastResult
struct RaycastResult {
    ObjectRef object;      // the element hit (the graphic's object)
    int sort_order = 0;    // of its root canvas
    int depth = 0;         // drawing position: higher is in front
    Vec2 screen_position;
};

// ---------------------------------------------------------------- EventSystem
class EventSystem : public Component {
    AFUS_COMPONENT(EventSystem, Component)
    static void describe(Describe<EventSystem>& d);

    // ---- settings
    ObjectRef first_selected;            // selected on start
    int pixel_drag_threshold = 10;       // pixels a press moves before it becomes a drag
    bool send_navigation_events = true;  // stick, arrows and submit move and press the selection

    // ---- phases
    void awake() override;
    void start() override;

    // ---- the selection
    Object* selected() const { return selected_.get(); }
    // Deselects the old object and selects the new one (their select and
    // deselect handlers run); null clears it.
    void set_selected(Object* object);  // also the named method "SetSelectedGameObject"

    // ---- queries
    // Every element under a screen position, front-most first. `out` is
    // cleared first.
    void raycast_all(Vec2 screen_position, std::vector<RaycastResult>& out) const;
    // A fresh pointer record at the last known pointer position, as a touch
    // at that place would carry (for delivering events from code).
    PointerEventData make_pointer_event() const;
    // True while that pointer is over an interface element.
    bool is_pointer_over_element(int pointer_id = kMousePointerId) const;
    // The object this frame's submit (gamepad 0 or Return) pressed at
    // sampling time, or null; kept until the next sampling. Code running later
    // in the frame (a gamepad bridge) can tell that the press was handled even
    // if the selection has been cleared or moved since.
    Object* submitted_this_frame() const { return submitted_.get(); }

    // The enabled EventSystem of the world (the first, if a scene has more).
    static EventSystem* current(World& world);

private:
    friend class UiSystem;  // records the submit as it delivers it

    ObjectRef selected_;
    ObjectRef submitted_;
};

// ---------------------------------------------------------------- delivery from code
// Each delivers `event` to every enabled component of `target` (that object
// only, not its parents) implementing the handler, exactly as the event
// system does for a touch, and returns whether any did. Gamepad bridges call
// deliver_pointer_down then deliver_pointer_up in one frame for a tap; the
// handlers see them in that order.
bool deliver_pointer_enter(Object& target, const PointerEventData& event);
bool deliver_pointer_exit(Object& target, const PointerEventData& event);
bool deliver_pointer_down(Object& target, const PointerEventData& event);
bool deliver_pointer_up(Object& target, const PointerEventData& event);
bool deliver_pointer_click(Object& target, const PointerEventData& event);
bool deliver_initialize_potential_drag(Object& target, PointerEventData& event);
bool deliver_begin_drag(Object& target, const PointerEventData& event);
bool deliver_drag(Object& target, const PointerEventData& event);
bool deliver_end_drag(Object& target, const PointerEventData& event);
bool deliver_submit(Object& target);
bool deliver_move(Object& target, MoveDirection direction);

// The nearest object from `object` up to the root with an enabled component
// implementing Handler, or null.
template <class Handler>
Object* find_event_handler(Object* object);

}  // namespace afus

#include "platform/core/object.h"

namespace afus {

template <class Handler>
bool has_event_handler(const Object& object) {
    for (const auto& c : object.components())
        if (c->is_active_and_enabled() && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

template <class Handler>
Object* find_event_handler(Object* object) {
    for (Object* o = object; o; o = o->parent())
        if (has_event_handler<Handler>(*o)) return o;
    return nullptr;
}

}  // namespace afus
