// TouchZoneLeft: a finger anywhere in the zone drives the joystick the zone
// names, with the finger's own positions.
#include "controls/touch_zone_left.h"

#include "controls_fixture.h"

namespace afus::test {
namespace {

// The zone covers the left half of the screen (x 0..400); the joystick is a
// small 40-unit element centred at (150, 150) with radius 100, drawn in
// front of the zone, so most of the zone lies outside the joystick itself.
struct ZoneScene : ControlsScene {
    ZoneScene() {
        zone = &element("TouchZone", {-200, 0}, {400, 600}).add_component<TouchZoneLeft>();
        Object& j = element("Joystick", {-250, -150}, {40, 40});
        stick = &j.add_component<TouchJoystick>();
        zone->joystick = stick;
        frame();
    }
    void finger(TouchPhase phase, Vec2 p) {
        input.feed_touch(0, phase, p);
        frame();
    }
    Vec2 axes() const { return {input.axis_raw("Horizontal"), input.axis_raw("Vertical")}; }

    TouchZoneLeft* zone = nullptr;
    TouchJoystick* stick = nullptr;
};

void expect_near(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(TouchZoneLeft, HandsPointerDownDragAndUpToItsJoystickUnchanged) {
    ZoneScene s;
    // 60 px right of the joystick's rest centre, outside the joystick's own rectangle.
    s.finger(TouchPhase::Began, {210, 150});
    EXPECT_TRUE(s.stick->is_pressed());
    expect_near(s.stick->value(), {0.6f, 0});
    expect_near(s.axes(), {0.6f, 0});

    s.finger(TouchPhase::Moved, {150, 80});
    expect_near(s.stick->value(), {0, -0.7f});
    expect_near(s.axes(), {0, -0.7f});

    s.finger(TouchPhase::Ended, {150, 80});
    EXPECT_FALSE(s.stick->is_pressed());
    expect_near(s.axes(), {0, 0});
}

TEST(TouchZoneLeft, AFloatingJoystickCentresWhereTheFingerLandedInTheZone) {
    ZoneScene s;
    s.stick->floating = true;
    s.finger(TouchPhase::Began, {300, 400});
    expect_near(s.stick->value(), {0, 0});
    s.finger(TouchPhase::Moved, {350, 370});
    expect_near(s.stick->value(), {0.5f, -0.3f});
}

TEST(TouchZoneLeft, OutsideTheZoneOrWithoutAJoystickNothingMoves) {
    {
        ZoneScene s;
        s.finger(TouchPhase::Began, {600, 300});  // the right half: no zone there
        s.finger(TouchPhase::Moved, {700, 300});
        EXPECT_FALSE(s.stick->is_pressed());
        expect_near(s.axes(), {0, 0});
    }
    {
        ZoneScene s;
        s.zone->joystick = nullptr;
        s.finger(TouchPhase::Began, {210, 150});
        s.finger(TouchPhase::Moved, {300, 150});
        s.finger(TouchPhase::Ended, {300, 150});
        EXPECT_FALSE(s.stick->is_pressed());
        expect_near(s.axes(), {0, 0});
    }
}

}  // namespace
}  // namespace afus::test
