// A value between min_value and max_value, set by dragging along the slider or
// by code. Its fill rectangle grows from the start edge to the value and its
// handle sits at the value.
//
// Setting the value notifies only the bindings and listeners attached at that
// moment, and only when the value changes; a settings screen can therefore
// set a slider from the stored value first and attach its listener after,
// without hearing its own write.
#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_rect.h"

namespace afus {

class Slider : public Selectable,
               public InitializePotentialDragHandler,
               public DragHandler {
    AFUS_COMPONENT(Slider, Selectable)
    static void describe(Describe<Slider>& d);

    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // ---- settings
    float min_value = 0.0f;
    float max_value = 1.0f;
    bool whole_numbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<UiRect> fill_rect;    // stretched from the start edge to the value
    Ref<UiRect> handle_rect;  // placed at the value; its parent is the track
    Event on_value_changed;   // argument: the new value (float)

    // ---- phases
    void on_enable() override;
    void update() override;  // keeps the fill and handle in place

    // ---- handlers
    void on_pointer_down(const PointerEventData& event) override;
    void on_initialize_potential_drag(PointerEventData& event) override;
    void on_drag(const PointerEventData& event) override;
    void on_move(MoveDirection direction) override;

    // ---- entry points
    // Clamped to the range (and rounded with whole_numbers).
    void set_value(float v);  // also the named method "SetValue"
    void set_value_without_notify(float v);

    // ---- queries
    float value() const;
    float normalized_value() const;  // 0 at min_value, 1 at max_value

private:
    float clamp_value(float v) const;
    void set_stored_value(float v) { value_ = v; }
    void set_from_pointer(Vec2 screen_position);
    void refresh_visuals();
    float value_ = 0.0f;  // as written; value() clamps
};

}  // namespace afus
