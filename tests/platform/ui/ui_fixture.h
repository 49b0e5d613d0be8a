// A small interface to test against: an 800 x 600 screen, one canvas at one
// pixel per unit (so a point's screen position is (400, 300) plus its
// anchored position), an event system, and helpers that feed the pointer
// through the input system exactly as the window front end does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace afus::test {

// Records every pointer event it receives as "name:event".
class PointerRecorder : public Component,
                        public PointerEnterHandler,
                        public PointerExitHandler,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public BeginDragHandler,
                        public DragHandler,
                        public EndDragHandler {
    AFUS_COMPONENT(PointerRecorder, Component)

    std::vector<std::string>* journal = nullptr;
    std::string label;

    void on_pointer_enter(const PointerEventData&) override { note("enter"); }
    void on_pointer_exit(const PointerEventData&) override { note("exit"); }
    void on_pointer_down(const PointerEventData&) override { note("down"); }
    void on_pointer_up(const PointerEventData&) override { note("up"); }
    void on_pointer_click(const PointerEventData&) override { note("click"); }
    void on_begin_drag(const PointerEventData&) override { note("begin"); }
    void on_drag(const PointerEventData&) override { note("drag"); }
    void on_end_drag(const PointerEventData&) override { note("end"); }

private:
    void note(const char* what) {
        if (journal) journal->push_back(label + ":" + what);
    }
};

inline constexpr Vec2 kScreen = {800, 600};
inline constexpr Vec2 kCenter = {400, 300};

// The scene and its helpers; UiFixture is the same as a GoogleTest fixture,
// and a table of cases may build a fresh UiScene per case.
class UiScene {
public:
    UiScene() {
        register_ui_components();
        register_input_components();
        input.set_screen_size(kScreen);
        canvas = &world.create_object("Canvas");
        canvas->add_component<Canvas>();
        world.create_object("EventSystem").add_component<EventSystem>();
    }

    // An element with a rectangle and an image, centred at kCenter + position.
    Object& element(const char* name, Vec2 position, Vec2 size, Object* parent = nullptr) {
        Object& o = world.create_object(name, parent ? parent : canvas);
        auto& r = o.add_component<UiRect>();
        r.anchored_position = position;
        r.size = size;
        o.add_component<Image>();
        return o;
    }
    PointerRecorder& record(Object& o, const char* label) {
        auto& r = o.add_component<PointerRecorder>();
        r.journal = &journal;
        r.label = label;
        return r;
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.step_frame(kDt);
    }
    // The mouse: moves there and (un)presses the left button, then one frame.
    void mouse_move(Vec2 p) {
        input.feed_pointer_move(p);
        frame();
    }
    void mouse_down(Vec2 p) {
        input.feed_mouse_button(0, true, p);
        frame();
    }
    void mouse_up(Vec2 p) {
        input.feed_mouse_button(0, false, p);
        frame();
    }
    void touch(TouchPhase phase, Vec2 p, int finger = 0) {
        input.feed_touch(finger, phase, p);
        frame();
    }
    Vec2 at(Vec2 offset) const { return kCenter + offset; }

    static constexpr float kDt = 1.0f / 60.0f;
    // In this order: `input` is made from `world`.
    World world;
    InputSystem& input = world.system<InputSystem>();
    Object* canvas = nullptr;
    std::vector<std::string> journal;
};

class UiFixture : public ::testing::Test, public UiScene {};

inline ::testing::AssertionResult colors_near(Color a, Color b, float tolerance = 1e-4f) {
    if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
        std::abs(a.a - b.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs (" << b.r
                                         << ", " << b.g << ", " << b.b << ", " << b.a << ")";
}

}  // namespace afus::test
