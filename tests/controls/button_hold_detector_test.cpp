// ButtonHoldDetector: the hold flag is set by a press in "dhagar" or
// "Blend Tree" and cleared by the release and by enabling or disabling.
#include "controls/button_hold_detector.h"

#include <functional>

#include "controls/gamepad_bridges.h"
#include "controls_fixture.h"
#include "platform/animation/animation_controller.h"
#include "platform/animation/animator.h"

namespace afus::test {
namespace {

// Only the names matter here: every state loops and none leaves by itself.
constexpr const char* kController = R"({
  "parameters": [],
  "layers": [ { "defaultState": "Blend Tree", "states": [
    { "name": "Blend Tree", "loop": true, "length": 1.0 },
    { "name": "dhagar", "loop": true, "length": 1.0 },
    { "name": "dhagar 0", "loop": true, "length": 1.0 },
    { "name": "sotiIri", "loop": true, "length": 1.0 },
    { "name": "attack1", "loop": true, "length": 1.0 },
    { "name": "DHAGAR", "loop": true, "length": 1.0 } ] } ]
})";

// The hold button centred on the screen and a player animator.
struct HoldScene : ControlsScene {
    // The base constructor has already registered the components and made the canvas and event
    // system, so only the player and the button are added here.
    HoldScene() {
        std::string error;
        auto controller = parse_controller(kController, "hold.controller.json", error);
        EXPECT_TRUE(controller) << error;
        player = &world.create_object("Player").add_component<Animator>();
        player->set_controller(controller);
        // At offset zero the 80 x 80 button spans x 360 to 440 and y 260 to 340, so a mouse event
        // at kCenter lands on it.
        hold_button = &element("HoldButton", {0, 0}, {80, 80});
        detector = &hold_button->add_component<ButtonHoldDetector>();
        detector->pp = player;
        frame();
    }
    // Feeds the edge and then steps one frame, so the pointer handlers have run by the time this
    // returns.
    void mouse(bool down) {
        input.feed_mouse_button(0, down, kCenter);
        frame();
    }

    // These pointers are filled by the constructor and do not own anything; the objects belong to
    // `world`.
    Animator* player = nullptr;
    Object* hold_button = nullptr;
    ButtonHoldDetector* detector = nullptr;
};

TEST(ButtonHoldDetector, APressHoldsOnlyInDhagarOrBlendTreeAndTheReleaseClears) {
    struct Case {
        const char* state;  // null: no player animator set
        bool holds;
    };
    // "dhagar 0" and "DHAGAR" are near misses: the state name must match in full and in case, not
    // just by prefix.
    const Case cases[] = {
        {"Blend Tree", true}, {"dhagar", true},   {"dhagar 0", false}, {"DHAGAR", false},
        {"sotiIri", false},   {"attack1", false}, {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state ? c.state : "no animator");
        // A new scene for each case keeps a flag or a held mouse button from leaking into the next
        // one.
        HoldScene s;
        if (c.state)
            s.player->play(c.state);
        else
            s.detector->pp = nullptr;
        // The forced state gets a frame of its own, so it is current before the press arrives.
        s.frame();

        s.mouse(true);
        // With the frame inside mouse(true), the button has been down for 31 frames, about half a
        // second, when the flag is read.
        s.frame(30);
        EXPECT_EQ(s.detector->isHolding, c.holds) << "while held";
        s.mouse(false);
        EXPECT_FALSE(s.detector->isHolding) << "after the release";
    }
}

TEST(ButtonHoldDetector, TheGamepadBridgeHoldsWhileButton2IsDown) {
    HoldScene s;
    // The bridge sits on the hold button and targets it too, so gamepad button 2 reaches the
    // detector as ordinary pointer events.
    s.hold_button->add_component<PS3PointerUIPress>().targetButton = s.hold_button;
    s.player->play("dhagar");
    s.gamepad(2, true);
    // The first pass delivers the press, so the flag must be up from frame 0. Checking in every
    // pass catches a flag that drops for a single frame.
    for (int i = 0; i < 60; ++i) {
        s.frame();
        ASSERT_TRUE(s.detector->isHolding) << "frame " << i;
    }
    s.gamepad(2, false);
    s.frame();
    EXPECT_FALSE(s.detector->isHolding);
}

TEST(ButtonHoldDetector, TheFlagOutlivesAStateChangeButNotDisablingOrHiding) {
    struct Case {
        const char* name;
        std::function<void(HoldScene&)> act;
        bool holding;
    };
    // The mouse is never released in these cases, so a cleared flag can only come from the action
    // itself. The first row shows that the state matters at the press and is not checked again
    // during the hold.
    const std::vector<Case> cases = {
        {"the player leaves the state mid-hold", [](HoldScene& s) { s.player->play("sotiIri"); }, true},
        {"the detector is disabled", [](HoldScene& s) { s.detector->set_enabled(false); }, false},
        {"the button is hidden", [](HoldScene& s) { s.hold_button->set_active(false); }, false},
        {"the detector is disabled and enabled again",
         [](HoldScene& s) {
             s.detector->set_enabled(false);
             // Disabling has just cleared the flag, so it is raised by hand; otherwise the case
             // could not show that enabling clears it as well.
             s.detector->isHolding = true;  // as a scene or another component might leave it
             s.detector->set_enabled(true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoldScene s;
        s.mouse(true);
        ASSERT_TRUE(s.detector->isHolding);
        c.act(s);
        // The mouse is still down during these frames, so a cleared flag must also not be raised
        // again by the old press.
        s.frame(3);
        EXPECT_EQ(s.detector->isHolding, c.holding);
    }
}

}  // namespace
}  // namespace afus::test
