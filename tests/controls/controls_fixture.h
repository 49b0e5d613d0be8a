// A small interface for the controls' tests: an 800 x 600 screen, one canvas
// at one pixel per unit (an element at offset p is centred at (400, 300) + p),
// an event system, and helpers that feed devices through the input system as
// the window front end does, one fixed 1/60 s frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/register.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace afus::test {

// Notes every pointer-down, pointer-up and click it receives as
// "down@F", "up@F", "click@F", F being the frame it arrived in.
class TapRecorder : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
    AFUS_COMPONENT(TapRecorder, Component)

    std::vector<std::string>* journal = nullptr;

    void on_pointer_down(const PointerEventData&) override { note("down"); }
    void on_pointer_up(const PointerEventData&) override { note("up"); }
    void on_pointer_click(const PointerEventData&) override { note("click"); }

private:
    void note(const char* what);
};

inline constexpr Vec2 kScreen = {800, 600};
inline constexpr Vec2 kCenter = {400, 300};

class ControlsScene {
public:
    ControlsScene();

    // An element with a rectangle and an image, centred at kCenter + offset.
    Object& element(const char* name, Vec2 offset, Vec2 size);
    // An element with a Button whose clicks are counted in `clicks` and a
    // recorder writing to `journal`.
    Object& button(const char* name, Vec2 offset = {0, 0});

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.step_frame(kDt);
    }
    std::uint64_t frame_number() const { return world.time().frame_count; }
    void gamepad(int number, bool down) { input.feed_gamepad_button(number, down); }
    EventSystem& events() { return *EventSystem::current(world); }

    static constexpr float kDt = 1.0f / 60.0f;
    LogCapture quiet;  // the bridges log on every press; tests that count lines capture their own
    // In this order: `input` is made from `world`.
    World world;
    InputSystem& input = world.system<InputSystem>();
    Object* canvas = nullptr;
    std::vector<std::string> journal;
    int clicks = 0;
};

// "down@F" for the given frame number.
std::string at_frame(const char* what, std::uint64_t frame);

}  // namespace afus::test
