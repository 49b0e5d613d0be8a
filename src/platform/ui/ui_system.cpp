#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace afus {

namespace {

// Navigation: a held direction moves once, again after kRepeatDelay, then
// every kRepeatInterval (real seconds); a stick must leave the centre by
// kMoveDeadZone to count.
constexpr double kRepeatDelay = 0.5;
constexpr double kRepeatInterval = 0.1;
constexpr float kMoveDeadZone = 0.6f;
// Two presses on one handler this close together count as a double click.
constexpr double kDoubleClickTime = 0.3;

MoveDirection move_direction(Vec2 move) {
    if (move.length_squared() < kMoveDeadZone * kMoveDeadZone) return MoveDirection::None;
    if (std::abs(move.x) > std::abs(move.y)) return move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

// The deepest object that is `a` or one of its ancestors and also `b` or one
// of b's ancestors.
Object* common_root(Object* a, Object* b) {
    if (!a || !b) return nullptr;
    for (Object* t = a; t; t = t->parent())
        if (b == t || b->is_descendant_of(*t)) return t;
    return nullptr;
}

GroupState apply_group(GroupState above, const Object& o) {
    const CanvasGroup* g = o.get_component<CanvasGroup>();
    if (!g || !g->enabled()) return above;
    GroupState s = g->ignore_parent_groups ? GroupState{} : above;
    s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    s.interactable = s.interactable && g->interactable;
    s.blocks_raycasts = s.blocks_raycasts && g->blocks_raycasts;
    return s;
}

}  // namespace

void UiSystem::set_screen_size(Vec2 size) {
    // A minimised window reports 0 x 0; keeping the last real size keeps the
    // layout meaningful.
    if (size.x > 0 && size.y > 0) screen_size_ = size;
}

const PointerEventData* UiSystem::pointer(int pointer_id) const {
    for (const PointerState& p : pointers_)
        if (p.data.pointer_id == pointer_id) return &p.data;
    return nullptr;
}

void UiSystem::before_clear(World&) {
    pointers_.clear();
    last_move_ = MoveDirection::None;
    moves_in_a_row_ = 0;
}

// ---------------------------------------------------------------- canvases and graphics

void UiSystem::sort_canvases() {
    canvas_scratch_.clear();
    canvases_.clear();
    world_.find_all_of_type(Canvas::static_type(), canvas_scratch_);
    for (Component* c : canvas_scratch_) {
        auto* canvas = static_cast<Canvas*>(c);
        if (canvas->is_active_and_enabled() && canvas->is_root()) canvases_.push_back(canvas);
    }
    // Insertion sort: stable, and unlike std::stable_sort it needs no
    // scratch buffer (no allocation per frame); there are only a few canvases.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->sort_order > canvases_[j]->sort_order; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
}

void UiSystem::visit_all(Vec2 screen_size, VisitFn fn, void* context) {
    sort_canvases();
    for (Canvas* canvas : canvases_) {
        float scale = canvas->scale_factor(screen_size);
        UiLayout layout = root_canvas_layout(scale, screen_size);
        visit_object(canvas->object(), layout, apply_group(GroupState{}, canvas->object()), canvas->sort_order,
                     scale, canvas->raycast, fn, context);
    }
}

void UiSystem::visit_object(Object& object, const UiLayout& layout, GroupState group, int sort_order, float scale,
                            bool raycast, VisitFn fn, void* context) {
    for (const auto& c : object.components()) {
        if (!c->type().is_a(UiGraphic::static_type()) || !c->is_active_and_enabled()) continue;
        fn(context, GraphicVisit{static_cast<UiGraphic&>(*c), layout, group, sort_order, scale, raycast});
    }
    for (Object* child : object.children()) {
        if (!child->active_in_hierarchy()) continue;
        // A disabled nested canvas hides everything below it.
        if (const Canvas* nested = child->get_component<Canvas>(); nested && !nested->enabled()) continue;
        Vec3 s = child->transform().local_scale();
        UiLayout child_l = child_layout(layout, child->get_component<UiRect>(), {s.x, s.y});
        visit_object(*child, child_l, apply_group(group, *child), sort_order, scale, raycast, fn, context);
    }
}

void UiSystem::raycast_all(Vec2 screen_position, std::vector<RaycastResult>& out) {
    out.clear();
    int depth = 0;
    for_each_graphic(screen_size_, [&](const GraphicVisit& v) {
        int d = depth++;
        if (!v.raycast || !v.graphic.raycast_target || !v.group.blocks_raycasts) return;
        if (!v.layout.screen_rect().contains(screen_position)) return;
        out.push_back({ObjectRef(&v.graphic.object()), v.sort_order, d, screen_position});
    });
    // Visited back to front; the front-most element comes first.
    std::reverse(out.begin(), out.end());
}

// ---------------------------------------------------------------- pointer processing

UiSystem::PointerState& UiSystem::state_for(int pointer_id, bool is_touch) {
    for (PointerState& p : pointers_)
        if (p.data.pointer_id == pointer_id) return p;
    PointerState& p = pointers_.emplace_back();
    p.data.pointer_id = pointer_id;
    p.is_touch = is_touch;
    return p;
}

void UiSystem::process_input(const UiFrameInput& input) {
    set_screen_size(input.screen_size);
    for (const PointerSample& s : input.pointers) last_pointer_position_ = s.position;

    EventSystem* es = EventSystem::current(world_);
    if (!es) return;

    es->submitted_.reset();
    process_navigation(input, *es);

    for (PointerState& p : pointers_) p.seen = false;
    for (const PointerSample& s : input.pointers) {
        bool known = pointer(s.pointer_id) != nullptr;
        PointerState& st = state_for(s.pointer_id, s.is_touch);
        st.seen = true;
        PointerEventData& data = st.data;
        data.delta = known ? s.position - data.position : Vec2{};
        data.position = s.position;
        data.button = PointerButton::Left;
        data.used = false;

        raycast_all(s.position, hits_);
        Object* current = hits_.empty() ? nullptr : hits_.front().object.get();
        data.pointer_current_raycast = ObjectRef(current);

        if (s.pressed) process_press(data, current, input.real_time, *es);
        if (s.released) process_release(data, current, s.is_touch);
        if (!(s.is_touch && s.released)) {
            enter_and_exit(data, current);
            process_drag(data, *es);
        }
    }
    // A finger that was lifted, or vanished without being lifted (the
    // device lost it), leaves the pointer's objects in a released state.
    for (std::size_t i = 0; i < pointers_.size();) {
        PointerState& p = pointers_[i];
        bool lifted = false;
        for (const PointerSample& s : input.pointers)
            if (s.pointer_id == p.data.pointer_id && s.is_touch && s.released) lifted = true;
        if (p.is_touch && !p.seen && p.data.pointer_press.get()) process_release(p.data, nullptr, true);
        if (p.is_touch && (lifted || !p.seen)) {
            pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void UiSystem::process_press(PointerEventData& data, Object* current, double now, EventSystem& es) {
    data.eligible_for_click = true;
    data.delta = {};
    data.dragging = false;
    data.use_drag_threshold = true;
    data.press_position = data.position;
    data.pointer_press_raycast = ObjectRef(current);

    // Pressing anything that cannot take the selection clears it.
    if (find_event_handler<SelectHandler>(current) != es.selected()) es.set_selected(nullptr);

    // A finger starts hovering as it lands; the mouse may have jumped here
    // since the last frame. Either way the element hears enter before down.
    enter_and_exit(data, current);

    Object* pressed = nullptr;
    for (Object* o = current; o; o = o->parent())
        if (deliver_pointer_down(*o, data)) {
            pressed = o;
            break;
        }
    if (!pressed) pressed = find_event_handler<PointerClickHandler>(current);

    if (pressed && pressed == data.pointer_press.get() && now - data.click_time < kDoubleClickTime)
        ++data.click_count;
    else
        data.click_count = 1;
    data.click_time = now;

    data.pointer_press = ObjectRef(pressed);
    data.raw_pointer_press = ObjectRef(current);
    Object* drag = find_event_handler<DragHandler>(current);
    data.pointer_drag = ObjectRef(drag);
    if (drag) deliver_initialize_potential_drag(*drag, data);
}

void UiSystem::process_release(PointerEventData& data, Object* current, bool is_touch) {
    Object* pressed = data.pointer_press.get();
    if (pressed) deliver_pointer_up(*pressed, data);
    // The press handler may have been deactivated by its own pointer-up.
    pressed = data.pointer_press.get();
    Object* up_handler = find_event_handler<PointerClickHandler>(current);
    if (pressed && pressed == up_handler && data.eligible_for_click) deliver_pointer_click(*pressed, data);
    Object* drag = data.pointer_drag.get();
    if (drag && data.dragging) deliver_end_drag(*drag, data);

    data.eligible_for_click = false;
    data.pointer_press.reset();
    data.raw_pointer_press.reset();
    data.dragging = false;
    data.pointer_drag.reset();

    // A lifted finger hovers nothing; the mouse goes on hovering.
    if (is_touch) enter_and_exit(data, nullptr);
}

void UiSystem::process_drag(PointerEventData& data, const EventSystem& es) {
    Object* drag = data.pointer_drag.get();
    if (!drag || data.delta == Vec2{}) return;
    if (!data.dragging) {
        float threshold = static_cast<float>(std::max(es.pixel_drag_threshold, 0));
        bool past = !data.use_drag_threshold ||
                    (data.position - data.press_position).length_squared() >= threshold * threshold;
        if (!past) return;
        deliver_begin_drag(*drag, data);
        data.dragging = true;
    }
    // A drag that starts on a button inside a draggable panel takes the
    // press away from the button: it gets its pointer-up and no click.
    Object* pressed = data.pointer_press.get();
    if (pressed != drag) {
        if (pressed) deliver_pointer_up(*pressed, data);
        data.eligible_for_click = false;
        data.pointer_press.reset();
        data.raw_pointer_press.reset();
    }
    if (Object* d = data.pointer_drag.get()) deliver_drag(*d, data);
}

void UiSystem::enter_and_exit(PointerEventData& data, Object* new_enter) {
    if (!new_enter || !data.pointer_enter.get()) {
        // Objects destroyed since they were entered resolve to empty and are skipped.
        for (std::size_t i = 0; i < data.hovered.size(); ++i)
            if (Object* o = data.hovered[i].get()) deliver_pointer_exit(*o, data);
        data.hovered.clear();
        if (!new_enter) {
            data.pointer_enter.reset();
            return;
        }
    }
    Object* old = data.pointer_enter.get();
    if (old == new_enter) return;
    Object* common = common_root(old, new_enter);
    for (Object* t = old; t && t != common; t = t->parent()) {
        deliver_pointer_exit(*t, data);
        std::erase(data.hovered, ObjectRef(t));
    }
    data.pointer_enter = ObjectRef(new_enter);
    for (Object* t = new_enter; t && t != common; t = t->parent()) {
        deliver_pointer_enter(*t, data);
        data.hovered.emplace_back(t);
    }
}

void UiSystem::process_navigation(const UiFrameInput& input, EventSystem& es) {
    if (!es.send_navigation_events) return;
    MoveDirection dir = move_direction(input.move);
    if (dir == MoveDirection::None) {
        last_move_ = MoveDirection::None;
        moves_in_a_row_ = 0;
    } else {
        bool same = dir == last_move_;
        if (!same) moves_in_a_row_ = 0;
        if (!same || input.real_time >= next_move_time_) {
            next_move_time_ = input.real_time + (moves_in_a_row_ == 0 ? kRepeatDelay : kRepeatInterval);
            ++moves_in_a_row_;
            last_move_ = dir;
            if (Object* sel = es.selected()) deliver_move(*sel, dir);
        }
    }
    if (input.submit)
        if (Object* sel = es.selected())
            if (deliver_submit(*sel)) es.submitted_ = ObjectRef(sel);
}

}  // namespace afus
