// A scroll position from 0 to 1 (1 is the top of a vertical scroll view),
// set by dragging its handle or by code. The handle covers `size` of the
// track.
#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_rect.h"

namespace afus {

class Scrollbar : public Selectable,
                  public InitializePotentialDragHandler,
                  public DragHandler {
    AFUS_COMPONENT(Scrollbar, Selectable)
    static void describe(Describe<Scrollbar>& d);

    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // ---- settings
    float size = 0.2f;        // 0..1 of the track the handle covers
    int number_of_steps = 0;  // 0 or 1: continuous; n: n evenly spaced values
    Direction direction = Direction::BottomToTop;
    Ref<UiRect> handle_rect;  // its parent is the track
    Event on_value_changed;   // argument: the new value (float)

    // ---- phases
    void on_enable() override;
    void update() override;

    // ---- handlers
    void on_pointer_down(const PointerEventData& event) override;
    void on_initialize_potential_drag(PointerEventData& event) override;
    void on_drag(const PointerEventData& event) override;
    void on_move(MoveDirection direction) override;

    // ---- entry points
    void set_value(float v);  // clamped to 0..1; notifies on a change; named method "SetValue"
    void set_value_without_notify(float v);

    // ---- queries
    float value() const;

private:
    float clamp_value(float v) const;
    void set_from_pointer(Vec2 screen_position);
    void refresh_visuals();
    float value_ = 0.0f;
};

}  // namespace afus
