/*
 * Keeps the selected object and hands pointer, submit, move and selection events to the handlers
 * on a single object. The delivery functions all go through one template, which finds handlers by
 * casting the object's components. Ray casts and live pointer records belong to the world's
 * UiSystem, which the component's methods query.
 */
#include "platform/ui/event_system.h"

#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(EventSystem)

void EventSystem::describe(Describe<EventSystem>& d) {
    d.field("firstSelected", &EventSystem::first_selected)
        .field("pixelDragThreshold", &EventSystem::pixel_drag_threshold)
        .field("sendNavigationEvents", &EventSystem::send_navigation_events)
        .method("SetSelectedGameObject", &EventSystem::set_selected);
}

void EventSystem::awake() { (void)world().system<UiSystem>(); }

void EventSystem::start() {
    // With no first object set, any selection made earlier is left alone.
    if (Object* first = first_selected.get()) set_selected(first);
}

namespace {

// Calls every matching component in list order, not just the first, and returns whether there was
// one. The size is read again on each pass, so a handler added during delivery receives the same
// event.
template <class Handler, class Call>
bool deliver(Object& target, Call&& call) {
    bool any = false;
    // Index loop: a handler may add components to its own object.
    for (std::size_t i = 0; i < target.components().size(); ++i) {
        // Fetched by index each time, because adding a component can move the list's storage.
        Component* c = target.components()[i].get();
        // Tested just before each call, so a component disabled by an earlier handler of this
        // event is skipped.
        if (!c->is_active_and_enabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c)) {
            call(*h);
            any = true;
        }
    }
    return any;
}

}  // namespace

// Selecting the object already selected does nothing, so its handlers do not run again.
void EventSystem::set_selected(Object* object) {
    Object* old = selected_.get();
    if (old == object) return;
    // Stored before any handler runs: on_deselect already sees the new selection, and a nested
    // call compares against it.
    selected_ = ObjectRef(object);
    // If A's handler selects C while B is being selected, the nested call finishes C's selection
    // first. The check below then finds C instead of B and returns without calling B's on_select.
    if (old) deliver<DeselectHandler>(*old, [](DeselectHandler& h) { h.on_deselect(); });
    // A deselect handler may have selected something else meanwhile; the
    // latest request wins.
    if (selected_.get() != object) return;
    if (object) deliver<SelectHandler>(*object, [](SelectHandler& h) { h.on_select(); });
}

void EventSystem::raycast_all(Vec2 screen_position, std::vector<RaycastResult>& out) const {
    world().system<UiSystem>().raycast_all(screen_position, out);
}

PointerEventData EventSystem::make_pointer_event() const {
    PointerEventData e;
    e.pointer_id = kCodePointerId;
    // Both positions are equal, so the record starts with no drag distance.
    e.position = e.press_position = world().system<UiSystem>().last_pointer_position();
    return e;
}

bool EventSystem::is_pointer_over_element(int pointer_id) const {
    const PointerEventData* p = world().system<UiSystem>().pointer(pointer_id);
    // A pointer id with no record counts as being over nothing.
    return p && p->pointer_enter.get() != nullptr;
}

EventSystem* EventSystem::current(World& world) {
    EventSystem* first = world.find_first_of_type<EventSystem>();
    // Also returns null when the world has no EventSystem, so callers must allow for that.
    if (!first || first->is_active_and_enabled()) return first;
    // The first one is disabled: rare, so the slower search is fine here.
    std::vector<EventSystem*> all;
    world.find_all_of_type<EventSystem>(all);
    for (EventSystem* e : all)
        if (e->is_active_and_enabled()) return e;
    return nullptr;
}

// ---------------------------------------------------------------- delivery

bool deliver_pointer_enter(Object& target, const PointerEventData& event) {
    return deliver<PointerEnterHandler>(target, [&](PointerEnterHandler& h) { h.on_pointer_enter(event); });
}
bool deliver_pointer_exit(Object& target, const PointerEventData& event) {
    return deliver<PointerExitHandler>(target, [&](PointerExitHandler& h) { h.on_pointer_exit(event); });
}
bool deliver_pointer_down(Object& target, const PointerEventData& event) {
    return deliver<PointerDownHandler>(target, [&](PointerDownHandler& h) { h.on_pointer_down(event); });
}
bool deliver_pointer_up(Object& target, const PointerEventData& event) {
    return deliver<PointerUpHandler>(target, [&](PointerUpHandler& h) { h.on_pointer_up(event); });
}
// Sends the click alone; a caller imitating a whole tap delivers down and up itself.
bool deliver_pointer_click(Object& target, const PointerEventData& event) {
    return deliver<PointerClickHandler>(target, [&](PointerClickHandler& h) { h.on_pointer_click(event); });
}
// The event is not const here, unlike in the other pointer deliveries: a handler's changes reach
// later handlers and the caller's record.
bool deliver_initialize_potential_drag(Object& target, PointerEventData& event) {
    return deliver<InitializePotentialDragHandler>(
        target, [&](InitializePotentialDragHandler& h) { h.on_initialize_potential_drag(event); });
}
bool deliver_begin_drag(Object& target, const PointerEventData& event) {
    return deliver<BeginDragHandler>(target, [&](BeginDragHandler& h) { h.on_begin_drag(event); });
}
bool deliver_drag(Object& target, const PointerEventData& event) {
    return deliver<DragHandler>(target, [&](DragHandler& h) { h.on_drag(event); });
}
bool deliver_end_drag(Object& target, const PointerEventData& event) {
    return deliver<EndDragHandler>(target, [&](EndDragHandler& h) { h.on_end_drag(event); });
}
// Carries no pointer record, so a handler cannot tell a position from it.
bool deliver_submit(Object& target) {
    return deliver<SubmitHandler>(target, [](SubmitHandler& h) { h.on_submit(); });
}
bool deliver_move(Object& target, MoveDirection direction) {
    return deliver<MoveHandler>(target, [&](MoveHandler& h) { h.on_move(direction); });
}

}  // namespace afus
