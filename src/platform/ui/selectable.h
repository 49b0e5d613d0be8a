// The shared part of every widget the player presses: Button, Toggle, Slider
// and Scrollbar. It tracks the pointer (inside, down), the event system's
// selection and its interactable flag, and tints its target graphic with the
// colour of its state, fading over `fade_duration` seconds of real time (so a
// paused game's menus still respond).
//
// Selectable, in order:
//   settings   interactable, transition, target_graphic, colors
//   state      pointer_inside, pointer_down, selected (what the tint shows)
//   phases     awake and start (own graphic as the default target),
//              on_enable, update (the fade), on_disable (back to normal at once)
//   handlers   pointer enter, exit, down, up; select, deselect; move
//   queries    is_interactable, state, current_tint, find_selectable
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event.h"

namespace afus {

// The colours of a widget's states. Each is multiplied by color_multiplier.
struct ColorBlock {
    static void describe(Describe<ColorBlock>& d);

    Color normal_color = Color::white();
    Color highlighted_color = {0.9608f, 0.9608f, 0.9608f, 1.0f};  // pointer over it
    Color pressed_color = {0.7843f, 0.7843f, 0.7843f, 1.0f};      // pointer down on it
    Color selected_color = {0.9608f, 0.9608f, 0.9608f, 1.0f};     // the event system's selection
    Color disabled_color = {0.7843f, 0.7843f, 0.7843f, 0.502f};   // not interactable
    float color_multiplier = 1.0f;  // 1..5 in practice; lets a block brighten
    float fade_duration = 0.1f;     // real seconds; 0 changes at once
};

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
    AFUS_COMPONENT(Selectable, Component)
    static void describe(Describe<Selectable>& d);

    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    // ---- settings
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<UiGraphic> target_graphic;  // empty: the graphic on this object, taken on awake or start
    ColorBlock colors;

    // ---- phases
    void awake() override;
    void start() override;  // code may add the image after the widget
    void on_enable() override;
    void update() override;
    void on_disable() override;

    // ---- handlers
    void on_pointer_enter(const PointerEventData& event) override;
    void on_pointer_exit(const PointerEventData& event) override;
    void on_pointer_down(const PointerEventData& event) override;
    void on_pointer_up(const PointerEventData& event) override;
    void on_select() override;
    void on_deselect() override;
    // Moves the event system's selection to the nearest interactable widget
    // in that direction (sliders and scrollbars take moves along their axis).
    void on_move(MoveDirection direction) override;

    // ---- entry points
    void set_interactable(bool value) { interactable = value; }
    // Replaces the colour block and shows the new colour at once.
    void set_colors(const ColorBlock& block);
    void select();  // makes this object the event system's selection

    // ---- queries
    // Its own flag and every canvas group above it.
    bool is_interactable() const;
    State state() const;
    bool pointer_inside() const { return pointer_inside_; }
    bool pointer_down() const { return pointer_down_; }
    bool has_selection() const { return has_selection_; }
    // The tint now laid over the target graphic.
    Color current_tint() const { return tint_; }
    // The nearest active interactable widget whose centre lies in `direction`
    // on the screen, or null.
    Selectable* find_selectable(MoveDirection direction) const;

private:
    Color target_tint(State s) const;
    void apply_transition(bool instant);

    bool pointer_inside_ = false;
    bool pointer_down_ = false;
    bool has_selection_ = false;
    bool transition_started_ = false;
    State shown_state_ = State::Normal;
    Color tint_ = Color::white();
    Color fade_from_ = Color::white();
    Color fade_to_ = Color::white();
    float fade_elapsed_ = 0;
    float fade_length_ = 0;
};

}  // namespace afus
