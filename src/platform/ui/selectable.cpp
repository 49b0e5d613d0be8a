/*
 * Keeps the pressed, selected and hovered flags of a widget and turns them into a tint on its
 * target graphic. The handlers only record flags; update derives the state from them each frame
 * and starts a fade when it differs from the one shown. Enabling, disabling and set_colors skip
 * the fade. Selection makes a round trip: select asks the event system, and the flag changes when
 * on_select or on_deselect arrives. Navigation picks the next widget by comparing screen
 * rectangles.
 */
#include "platform/ui/selectable.h"

#include <algorithm>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace afus {

void ColorBlock::describe(Describe<ColorBlock>& d) {
    d.field("normalColor", &ColorBlock::normal_color)
        .field("highlightedColor", &ColorBlock::highlighted_color)
        .field("pressedColor", &ColorBlock::pressed_color)
        .field("selectedColor", &ColorBlock::selected_color)
        .field("disabledColor", &ColorBlock::disabled_color)
        .field("colorMultiplier", &ColorBlock::color_multiplier)
        .field("fadeDuration", &ColorBlock::fade_duration);
}

AFUS_DEFINE_COMPONENT(Selectable)

void Selectable::describe(Describe<Selectable>& d) {
    d.field("interactable", &Selectable::interactable)
        .enumeration("transition", &Selectable::transition, {"None", "ColorTint"})
        .field("targetGraphic", &Selectable::target_graphic)
        .field("colors", &Selectable::colors)
        .method("SetInteractable", &Selectable::set_interactable)
        .method("Select", &Selectable::select);
}

void Selectable::awake() {
    (void)world().system<UiSystem>();
    if (!target_graphic) target_graphic = Ref<UiGraphic>(object().get_component<UiGraphic>());
}

// A second chance for a graphic added after awake. The transition is applied again because the one
// from on_enable may have had no target to tint.
void Selectable::start() {
    if (target_graphic) return;
    target_graphic = Ref<UiGraphic>(object().get_component<UiGraphic>());
    apply_transition(true);
}

void Selectable::on_enable() { apply_transition(true); }

// The flags are cleared before the transition, since state() reads them. Otherwise a widget
// disabled while held would keep its pressed tint and still count as pressed when enabled again.
void Selectable::on_disable() {
    pointer_inside_ = false;
    pointer_down_ = false;
    has_selection_ = false;
    apply_transition(true);
}

bool Selectable::is_interactable() const { return interactable && group_state_of(object()).interactable; }

// The order of the tests is the priority. A widget that is held and hovered shows Pressed, and
// after release, while still selected, it shows Selected even with the pointer over it.
Selectable::State Selectable::state() const {
    if (!is_interactable()) return State::Disabled;
    if (pointer_down_) return State::Pressed;
    if (has_selection_) return State::Selected;
    if (pointer_inside_) return State::Highlighted;
    return State::Normal;
}

Color Selectable::target_tint(State s) const {
    // White leaves the graphic's own colour unchanged, because the drawn colour is a product.
    if (transition == Transition::None) return Color::white();
    Color c;
    switch (s) {
        case State::Normal: c = colors.normal_color; break;
        case State::Highlighted: c = colors.highlighted_color; break;
        case State::Pressed: c = colors.pressed_color; break;
        case State::Selected: c = colors.selected_color; break;
        case State::Disabled: c = colors.disabled_color; break;
    }
    return c * colors.color_multiplier;
}

// Records the state being shown, then either jumps to its colour or sets up a fade for update to
// advance. A fade_length_ of 0 means no fade is running.
void Selectable::apply_transition(bool instant) {
    shown_state_ = state();
    transition_started_ = true;
    Color target = target_tint(shown_state_);
    if (instant || colors.fade_duration <= 0) {
        tint_ = fade_from_ = fade_to_ = target;
        fade_elapsed_ = fade_length_ = 0;
    } else {
        // Starts from the tint on screen rather than the old state's colour, so a fade interrupted
        // halfway does not jump.
        fade_from_ = tint_;
        fade_to_ = target;
        fade_elapsed_ = 0;
        fade_length_ = colors.fade_duration;
    }
    if (UiGraphic* g = target_graphic.get()) g->tint = tint_;
}

void Selectable::set_colors(const ColorBlock& block) {
    colors = block;
    apply_transition(true);
}

void Selectable::update() {
    // The state can change without an event (a canvas group turned
    // non-interactable), so it is checked every frame.
    State s = state();
    if (!transition_started_) {
        apply_transition(true);
    } else if (s != shown_state_) {
        // Must be tested before the colour comparison below: a new state usually has a new colour
        // too, and would otherwise be shown without its fade.
        apply_transition(false);
    } else if (fade_length_ <= 0 && !(target_tint(s) == fade_to_)) {
        // The colour block was written directly: show it at once.
        apply_transition(true);
    }
    if (fade_length_ > 0) {
        // With a fade of 0.1 s and a frame of 0.025 s, t is 0.25 and the tint is a quarter of the
        // way. The clamp stops a long frame from overshooting.
        fade_elapsed_ += world().time().unscaled_delta_time;
        float t = std::clamp(fade_elapsed_ / fade_length_, 0.0f, 1.0f);
        tint_ = fade_from_ * (1.0f - t) + fade_to_ * t;
        if (t >= 1.0f) {
            tint_ = fade_to_;
            // Ends the fade, which also lets the check for a directly written colour block work
            // again.
            fade_length_ = 0;
        }
    }
    // Written every frame, so a target graphic assigned later also receives the tint.
    if (UiGraphic* g = target_graphic.get()) g->tint = tint_;
}

void Selectable::on_pointer_enter(const PointerEventData&) { pointer_inside_ = true; }

void Selectable::on_pointer_exit(const PointerEventData&) { pointer_inside_ = false; }

void Selectable::on_pointer_down(const PointerEventData& event) {
    if (event.button != PointerButton::Left) return;
    // A widget that is not interactable is not selected, but the press is still recorded. state()
    // hides it behind Disabled until the widget becomes interactable.
    if (is_interactable()) select();
    pointer_down_ = true;
}

void Selectable::on_pointer_up(const PointerEventData& event) {
    if (event.button != PointerButton::Left) return;
    pointer_down_ = false;
}

void Selectable::on_select() { has_selection_ = true; }

void Selectable::on_deselect() { has_selection_ = false; }

void Selectable::select() {
    if (EventSystem* es = EventSystem::current(world())) es->set_selected(&object());
}

void Selectable::on_move(MoveDirection direction) {
    if (Selectable* next = find_selectable(direction)) next->select();
}

// Scores each usable widget by its position relative to this one's facing edge and returns the
// best, or null when none lies ahead. None as a direction and an object without a screen rectangle
// also give null.
Selectable* Selectable::find_selectable(MoveDirection direction) const {
    Vec2 dir;
    switch (direction) {
        case MoveDirection::Left: dir = {-1, 0}; break;
        case MoveDirection::Right: dir = {1, 0}; break;
        case MoveDirection::Up: dir = {0, 1}; break;
        case MoveDirection::Down: dir = {0, -1}; break;
        case MoveDirection::None: return nullptr;
    }
    std::optional<ScreenRect> mine = ui_screen_rect(object());
    if (!mine) return nullptr;
    // Measured from the edge facing the move, so a wide neighbour beside a
    // narrow one is not preferred just for its centre being nearer.
    Vec2 c = mine->center();
    Vec2 half = mine->size() * 0.5f;
    Vec2 from{c.x + dir.x * half.x, c.y + dir.y * half.y};

    std::vector<Selectable*> all;
    world().find_all_of_type<Selectable>(all);
    Selectable* best = nullptr;
    float best_score = 0;
    for (Selectable* s : all) {
        if (s == this || !s->is_active_and_enabled() || !s->is_interactable()) continue;
        std::optional<ScreenRect> r = ui_screen_rect(s->object());
        if (!r) continue;
        Vec2 v = r->center() - from;
        // The dot product is the distance ahead in the move's direction; zero or less means beside
        // or behind.
        float along = v.x * dir.x + v.y * dir.y;
        if (along <= 0) continue;
        // Nearer and straighter ahead scores higher.
        float score = along / std::max(v.length_squared(), 1e-6f);
        if (score > best_score) {
            best_score = score;
            best = s;
        }
    }
    return best;
}

}  // namespace afus
