// The interface's part of the frame loop: it keeps every pointer's record,
// turns the sampled input into pointer events and navigation, and walks the
// canvases in drawing order for ray casts and drawing.
//
// The input system calls process_input once per frame, right after sampling
// (frame loop step 1); tests may call it directly with made-up input.
//
// Index: PointerSample, UiFrameInput, UiSystem.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_rect.h"

namespace afus {

class Canvas;
class UiGraphic;

// One pointer as sampled this frame.
struct PointerSample {
    int pointer_id = kMousePointerId;  // finger id for touches
    Vec2 position;                     // pixels, origin bottom-left
    bool pressed = false;              // went down this frame
    bool released = false;             // went up this frame (after pressed, when both)
    bool is_touch = false;             // fingers stop hovering when lifted
};

struct UiFrameInput {
    Vec2 screen_size = {1920, 1080};
    std::span<const PointerSample> pointers;
    Vec2 move;             // navigation: device axes "Horizontal", "Vertical", raw
    bool submit = false;   // the submit button went down this frame
    double real_time = 0;  // real seconds, for navigation repeats and click timing
};

class UiSystem : public WorldSystem {
public:
    static constexpr int frame_order = system_order::interface;
    explicit UiSystem(World& world) : world_(world) {}

    void process_input(const UiFrameInput& input);

    // The screen the interface was last laid out for (pixels).
    Vec2 screen_size() const { return screen_size_; }
    void set_screen_size(Vec2 size);

    // Every element under a position, front-most first; `out` is cleared.
    void raycast_all(Vec2 screen_position, std::vector<RaycastResult>& out);
    // The record of a pointer the system tracks, or null.
    const PointerEventData* pointer(int pointer_id) const;
    Vec2 last_pointer_position() const { return last_pointer_position_; }

    // Visits every graphic of every enabled root canvas in drawing order with
    // its layout and the state of the canvas groups above it.
    struct GraphicVisit {
        UiGraphic& graphic;
        const UiLayout& layout;
        const GroupState& group;
        int sort_order;
        float canvas_scale;  // pixels per canvas unit
        bool raycast;        // the canvas takes part in ray casts
    };
    template <class F>
    void for_each_graphic(Vec2 screen_size, F&& visit) {
        using Fn = std::remove_reference_t<F>;
        visit_all(screen_size, [](void* ctx, const GraphicVisit& v) { (*static_cast<Fn*>(ctx))(v); },
                  const_cast<void*>(static_cast<const void*>(&visit)));
    }

    void before_clear(World&) override;

private:
    struct PointerState {
        PointerEventData data;
        bool is_touch = false;
        bool seen = false;
    };
    void sort_canvases();
    PointerState& state_for(int pointer_id, bool is_touch);
    void process_press(PointerEventData& data, Object* current, double now, EventSystem& es);
    void process_release(PointerEventData& data, Object* current, bool is_touch);
    void process_drag(PointerEventData& data, const EventSystem& es);
    void enter_and_exit(PointerEventData& data, Object* new_enter);
    void process_navigation(const UiFrameInput& input, EventSystem& es);
    using VisitFn = void (*)(void* context, const GraphicVisit& visit);
    void visit_all(Vec2 screen_size, VisitFn fn, void* context);
    void visit_object(Object& object, const UiLayout& layout, GroupState group, int sort_order, float scale,
                      bool raycast, VisitFn fn, void* context);

    World& world_;
    Vec2 screen_size_ = {1920, 1080};
    Vec2 last_pointer_position_;
    std::vector<PointerState> pointers_;
    std::vector<Component*> canvas_scratch_;
    std::vector<Canvas*> canvases_;
    std::vector<RaycastResult> hits_;
    // Navigation repeat: a held direction repeats after a delay, then steadily.
    MoveDirection last_move_ = MoveDirection::None;
    double next_move_time_ = 0;
    int moves_in_a_row_ = 0;
};

}  // namespace afus
