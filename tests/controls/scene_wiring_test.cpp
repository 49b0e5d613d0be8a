// A scene file wires every control by its exact type and field names, as a
// level does (src/controls/README.md), and each gamepad button then reaches
// its on-screen button.
#include <functional>

#include "controls/button_hold_detector.h"
#include "controls/gamepad_bridges.h"
#include "controls_fixture.h"
#include "platform/animation/animation.h"
#include "platform/core/content.h"
#include "platform/scene/scene_manager.h"

namespace afus::test {
namespace {

// Loads the wiring scene into the fixture's world. Animation types and the content root are set up
// before the load that uses them. The load's message is kept in `error`, empty on success, because
// a constructor cannot use ASSERT; each test checks it first, since the lookups by scene id are
// not tested for null.
struct WiredScene : ControlsScene {
    WiredScene() {
        register_animation_components();
        set_content_root(AFUS_CONTENT_DIR);
        error = world.system<SceneManager>().load_now(AFUS_TEST_DATA_DIR "/controls/data/controls_wiring.scene.json");
        frame();
    }
    bool shown(const char* id) const { return world.find_by_scene_id(id)->active_self(); }
    std::string error;
};

TEST(ControlsSceneWiring, EachGamepadButtonPressesItsOnScreenButton) {
    struct Case {
        int gamepad_button;
        const char* marker;  // hidden by that button's onClick
    };
    const Case cases[] = {{0, "jumped"}, {1, "crouched"}, {5, "attacked"}, {4, "zoomed"}};
    // A fresh scene for each case, so a marker hidden by one button cannot count for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        WiredScene s;
        ASSERT_EQ(s.error, "");
        s.gamepad(c.gamepad_button, true);
        s.gamepad(c.gamepad_button, false);
        s.frame();
        // Exactly one marker may vanish: for gamepad button 0 "jumped" is hidden and the other
        // three stay. Comparing with a std::string compares the text, not the pointers.
        for (const char* m : {"jumped", "crouched", "attacked", "zoomed"})
            EXPECT_EQ(s.shown(m), m != std::string(c.marker)) << m;
    }
}

TEST(ControlsSceneWiring, TheHoldButtonAndTheTouchZoneWork) {
    WiredScene s;
    ASSERT_EQ(s.error, "");
    auto* detector = s.world.find_by_scene_id("hold")->get_component<ButtonHoldDetector>();
    s.gamepad(2, true);
    s.frame(10);
    EXPECT_TRUE(detector->isHolding) << "the player starts in \"Blend Tree\"";
    s.gamepad(2, false);
    s.frame();
    EXPECT_FALSE(detector->isHolding);

    // A screen position, not an offset from kCenter. Lifting the finger must bring the axis back
    // to exactly 0.
    s.input.feed_touch(0, TouchPhase::Began, {210, 150});
    s.frame();
    EXPECT_NEAR(s.input.axis_raw("Horizontal"), 0.6f, 1e-4f);
    s.input.feed_touch(0, TouchPhase::Ended, {210, 150});
    s.frame();
    EXPECT_EQ(s.input.axis_raw("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace afus::test
