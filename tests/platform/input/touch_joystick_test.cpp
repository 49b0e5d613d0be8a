// The on-screen joystick: drags become axis values, with a dead zone, and
// everything returns to the centre on release.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace afus {
namespace {

// Hands its pointer events to a joystick, as a touch zone covering part of
// the screen does.
class ForwardingZone : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
    AFUS_COMPONENT(ForwardingZone, Component)
    Ref<TouchJoystick> joystick;
    // The event data is passed on untouched, so the joystick works from the finger's own screen
    // position. The joystick reference must be set before the first event arrives.
    void on_pointer_down(const PointerEventData& e) override { joystick->on_pointer_down(e); }
    void on_drag(const PointerEventData& e) override { joystick->on_drag(e); }
    void on_pointer_up(const PointerEventData& e) override { joystick->on_pointer_up(e); }
};
AFUS_DEFINE_COMPONENT(ForwardingZone)

constexpr Vec2 kStickCenter{150, 150};  // screen pixels

// An 800 x 600 screen with a 200-unit joystick at the bottom-left, radius 100.
struct JoystickScene {
    // Builds canvas, event system, joystick and knob, then runs one frame so the scene has been
    // stepped before a test changes settings or sends a touch.
    JoystickScene() {
        input.set_screen_size({800, 600});
        canvas = &world.create_object("Canvas");
        canvas->add_component<Canvas>();
        world.create_object("EventSystem").add_component<EventSystem>();
        Object& o = world.create_object("Joystick", canvas);
        auto& r = o.add_component<UiRect>();
        // With both anchors in the bottom-left corner, the position below counts from that corner,
        // which puts the centre at kStickCenter while the canvas is unscaled.
        r.anchor_min = r.anchor_max = {0, 0};
        r.anchored_position = {150, 150};
        r.size = {200, 200};
        o.add_component<Image>();
        stick = &o.add_component<TouchJoystick>();
        // A child of the joystick, so the knob's anchored position can be read as its offset from
        // rest.
        Object& k = world.create_object("Knob", &o);
        knob = &k.add_component<UiRect>();
        stick->knob = Ref<UiRect>(knob);
        frame();
    }
    void frame() { world.step_frame(1.0f / 60.0f); }
    // Runs one frame per event, so press, move and release are seen in separate frames. It drives
    // finger 0; a test that needs another finger feeds the input system itself.
    void finger(TouchPhase phase, Vec2 p) {
        input.feed_touch(0, phase, p);
        frame();
    }
    // Declared first because input is taken from it, and the pointers below refer to objects it
    // created, so they are good only as long as this scene.
    World world;
    InputSystem& input = world.system<InputSystem>();
    Object* canvas = nullptr;
    TouchJoystick* stick = nullptr;
    UiRect* knob = nullptr;
};

struct DragCase {
    const char* name;
    // May be null, for cases that use the joystick's default settings.
    std::function<void(JoystickScene&)> arrange;
    Vec2 press, drag;  // offsets from the joystick's centre, pixels
    Vec2 expected;
};

TEST(TouchJoystickDrags, TheOffsetOverTheRadiusIsTheAxisValue) {
    // The value is the drag offset divided by the radius of 100, clipped to length 1. For (300,
    // 400) the length is 500, which gives (0.6, 0.8), the same as (60, 80) right on the circle.
    // Past a dead zone of 0.2, an offset of 30 still reads 0.3, with no rescaling as the gamepad
    // sticks have. The floating stick measures from the press: 90 - 40 = 50 gives 0.5.
    const std::vector<DragCase> cases = {
        {"half way right", nullptr, {0, 0}, {50, 0}, {0.5f, 0}},
        {"full down", nullptr, {0, 0}, {0, -100}, {0, -1}},
        {"a small move counts from the first pixel", nullptr, {0, 0}, {3, 0}, {0.03f, 0}},
        {"diagonal", nullptr, {0, 0}, {60, 80}, {0.6f, 0.8f}},
        {"beyond the radius is clipped to the circle", nullptr, {0, 0}, {300, 400}, {0.6f, 0.8f}},
        {"inside the dead zone reads zero", [](JoystickScene& s) { s.stick->dead_zone = 0.2f; }, {0, 0}, {15, 0},
         {0, 0}},
        {"past the dead zone reads the plain value", [](JoystickScene& s) { s.stick->dead_zone = 0.2f; }, {0, 0},
         {30, 0}, {0.3f, 0}},
        {"only horizontal",
         [](JoystickScene& s) { s.stick->axis_options = TouchJoystick::AxisOptions::OnlyHorizontal; }, {0, 0},
         {60, 80}, {0.6f, 0}},
        {"the press alone moves a fixed stick", nullptr, {40, 0}, {40, 0}, {0.4f, 0}},
        {"a floating stick centres where the press began", [](JoystickScene& s) { s.stick->floating = true; },
         {40, 40}, {90, 40}, {0.5f, 0}},
        {"the radius is in canvas units, not pixels",
         [](JoystickScene& s) {
             // At half scale the radius of 100 units covers 50 pixels, so a drag of 25 pixels
             // reads 0.5.
             auto& scaler = s.canvas->add_component<CanvasScaler>();
             scaler.scale_factor = 0.5f;  // the joystick now sits at (75, 75), 100 pixels wide
         },
         {0, 0}, {25, 0}, {0.5f, 0}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps a dead zone, scaler or axis option from carrying over.
        JoystickScene s;
        if (c.arrange) c.arrange(s);
        // Taken after arrange, since the scaler case moves the joystick on screen.
        Vec2 center = s.stick->object().get_component<UiRect>()->screen_rect()->center();
        s.finger(TouchPhase::Began, center + c.press);
        s.finger(TouchPhase::Moved, center + c.drag);
        EXPECT_NEAR(s.stick->value().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(s.stick->value().y, c.expected.y, 1e-4f);
        EXPECT_NEAR(s.input.axis_raw("Horizontal"), c.expected.x, 1e-4f);
        EXPECT_NEAR(s.input.axis_raw("Vertical"), c.expected.y, 1e-4f);
        // The knob moves in canvas units, so its offset is the value times 100 even in the scaled
        // case, where 25 pixels of finger travel move it 50 units.
        EXPECT_NEAR(s.knob->anchored_position.x, c.expected.x * 100, 1e-2f);
        EXPECT_NEAR(s.knob->anchored_position.y, c.expected.y * 100, 1e-2f);
        // Device axes never hear the on-screen joystick.
        EXPECT_EQ(s.input.device_axis_raw("Horizontal"), 0.0f);
        EXPECT_EQ(s.input.device_axis_raw("Vertical"), 0.0f);

        // The finger lifts where the drag ended, so the return to zero comes from the release and
        // not from the finger's position.
        s.finger(TouchPhase::Ended, center + c.drag);
        EXPECT_EQ(s.stick->value(), (Vec2{0, 0}));
        EXPECT_EQ(s.input.axis_raw("Horizontal"), 0.0f);
        EXPECT_EQ(s.knob->anchored_position, (Vec2{0, 0}));
        EXPECT_FALSE(s.stick->is_pressed());
    }
}

TEST(TouchJoystickDrags, AZoneCanHandItItsPointerEvents) {
    JoystickScene s;
    Object& zone = s.world.create_object("Zone", s.canvas);
    auto& r = zone.add_component<UiRect>();
    // The anchors span half the width and the full height, and the zero size adds nothing to that
    // span: 400 x 600 pixels on this screen.
    r.anchor_min = {0, 0};
    r.anchor_max = {0.5f, 1};  // the left half of the screen, drawn over the joystick
    r.size = {0, 0};
    zone.add_component<Image>();
    zone.add_component<ForwardingZone>().joystick = Ref<TouchJoystick>(s.stick);
    s.finger(TouchPhase::Began, {300, 400});  // far from the stick, inside the zone
    s.finger(TouchPhase::Moved, {300, 450});  // past the drag threshold the zone itself has
    // A fixed stick measures from its own centre (150, 150): clipped to the circle.
    Vec2 v = s.stick->value();
    // The offset from the centre is (150, 300), about 335 long, so clipping leaves roughly (0.45,
    // 0.89).
    EXPECT_NEAR(v.length(), 1.0f, 1e-4f);
    EXPECT_GT(v.x, 0);
    EXPECT_GT(v.y, 0);
    s.finger(TouchPhase::Ended, {300, 450});
    EXPECT_EQ(s.input.axis_raw("Vertical"), 0.0f);
}

TEST(TouchJoystickDrags, HidingTheJoystickLetsGo) {
    JoystickScene s;
    s.finger(TouchPhase::Began, kStickCenter);
    s.finger(TouchPhase::Moved, kStickCenter + Vec2{100, 0});
    EXPECT_FLOAT_EQ(s.input.axis_raw("Horizontal"), 1.0f);
    // The finger is still down and no frame follows, so deactivating the object must itself clear
    // the axis; otherwise a hidden joystick would keep steering.
    s.stick->object().set_active(false);
    EXPECT_EQ(s.input.axis_raw("Horizontal"), 0.0f);
}

TEST(TouchJoystickDrags, TheAxisNamesAreSettings) {
    JoystickScene s;
    // Changed after the scene's first frame, so the names must be looked up when the stick writes
    // its value.
    s.stick->horizontal_axis_name = "Horizontal1";
    s.stick->vertical_axis_name = "Vertical1";
    s.finger(TouchPhase::Began, kStickCenter);
    s.finger(TouchPhase::Moved, kStickCenter + Vec2{0, 50});
    EXPECT_FLOAT_EQ(s.input.axis_raw("Vertical1"), 0.5f);
    EXPECT_EQ(s.input.axis_raw("Vertical"), 0.0f);
}

TEST(TouchJoystickDrags, ASecondFingerDoesNotTakeOverTheStick) {
    JoystickScene s;
    s.finger(TouchPhase::Began, kStickCenter);
    s.finger(TouchPhase::Moved, kStickCenter + Vec2{50, 0});
    // If this finger took over, the stick would read -0.5, and its lift below would centre it.
    // Neither may happen while finger 0 holds the stick at 0.5.
    s.input.feed_touch(1, TouchPhase::Began, kStickCenter + Vec2{-50, 0});
    s.frame();
    s.input.feed_touch(1, TouchPhase::Ended, kStickCenter + Vec2{-50, 0});
    s.frame();
    EXPECT_FLOAT_EQ(s.stick->value().x, 0.5f);
}

}  // namespace
}  // namespace afus
