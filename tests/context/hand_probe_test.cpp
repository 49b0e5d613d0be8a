// The hand button's probe: what a press reaches, in which states, how long
// it stays armed, and the highlight it shows.
#include "context/button_color_changer.h"
#include "context/ray_cast_afus.h"
#include "platform/ui/ui.h"
#include "probes_fixture.h"

namespace afus::test {
namespace {

constexpr Color kNormal{0.2f, 0.2f, 0.2f, 1};
constexpr Color kLit{1, 0.8f, 0, 1};

class HandProbe : public ProbeStage {
protected:
    Object& canvas = world.create_object("Canvas");
    Object& hand = world.create_object("Hand", &canvas);
    Image& hand_image = hand.add_component<Image>();
    Object& highlight_holder = world.create_object("Highlight");
    ButtonColorChanger& highlight = highlight_holder.add_component<ButtonColorChanger>();
    RayCastAfus& afus = probe.add_component<RayCastAfus>();

    HandProbe() {
        canvas.add_component<Canvas>();
        highlight.targetButton = &hand.add_component<Button>();
        highlight.temporaryColor = kLit;
        highlight.originalColor = kNormal;
        afus.player = &animator;
        afus.layermask = LayerMask::everything();
        run();  // start: the probe finds the highlight itself
    }
    // Frames until the press must have gone by, whatever the frame rate.
    void settle(float dt = kFrame) { run(static_cast<int>(0.2f / dt) + 1, dt); }
};

TEST_F(HandProbe, FindsTheScenesHighlightOnStart) { EXPECT_EQ(afus.colorr.get(), &highlight); }

TEST_F(HandProbe, PressReachesTheHitObjectAndItsAncestorsButNotItsChildren) {
    Object& door = world.create_object("Door");
    journal(door);
    Object& panel = target("Panel", 1.0f, "Untagged", &door);
    Object& knob = world.create_object("Knob", &panel);
    journal(knob);

    afus.button();
    settle();

    EXPECT_EQ(journal(panel).count("Afus"), 1);
    EXPECT_EQ(journal(door).count("Afus"), 1);
    EXPECT_EQ(journal(knob).count("Afus"), 0);
    EXPECT_FALSE(afus.ac);
}

// At 60 frames a second one frame in six runs no physics step; a press made
// just before such a frame used to be dropped. Every phase of the cycle, at
// frame rates above and below the physics rate, must deliver it.
TEST_F(HandProbe, EveryPressIsSeenWhateverFrameItLandsIn) {
    struct Rate {
        float dt;
        int most;  // physics steps a press may reach: more than one only when a frame runs several
    };
    for (Rate rate : {Rate{1.0f / 144, 1}, Rate{1.0f / 60, 1}, Rate{1.0f / 30, 2}}) {
        Object& lever = target("Lever");
        for (int phase = 0; phase < 12; ++phase) {
            SCOPED_TRACE(testing::Message() << "dt " << rate.dt << ", press after " << phase << " frames");
            journal(lever).heard.clear();
            run(phase, rate.dt);
            afus.button();
            settle(rate.dt);
            EXPECT_GE(journal(lever).count("Afus"), 1);
            EXPECT_LE(journal(lever).count("Afus"), rate.most);
            EXPECT_FALSE(afus.ac);
        }
        world.destroy(lever);
        run();
    }
}

TEST_F(HandProbe, PressOutsideGroundLocomotionOrWithNothingInReachDoesNothing) {
    Object& lever = target("Lever", 1.0f, "AfusTouch");
    for (std::string_view state : {"Edelsoti", "sotiRun", "sotiIri", "dhagar"}) {
        SCOPED_TRACE(state);
        play(state);
        run();
        afus.button();
        settle();
        EXPECT_EQ(journal(lever).count("Afus"), 0);
        EXPECT_EQ(hand_image.color, kNormal);
    }
    // Out of reach: the ray is 1.5 m long.
    play("Blend Tree");
    lever.transform().set_position({1.9f, 0, 0});
    afus.button();
    settle();
    EXPECT_EQ(journal(lever).count("Afus"), 0);
}

TEST_F(HandProbe, ArmedPressSpendsItselfAndLaterHitsSendNothing) {
    afus.button();
    settle();  // nothing in reach while armed
    Object& lever = target("Lever");
    settle();
    EXPECT_EQ(journal(lever).count("Afus"), 0);
}

TEST_F(HandProbe, SecondPressRestartsTheWindow) {
    Object& lever = target("Lever");
    afus.button();
    afus.button();
    settle();
    EXPECT_EQ(journal(lever).count("Afus"), 1);
    afus.button();
    settle();
    EXPECT_EQ(journal(lever).count("Afus"), 2);
}

TEST_F(HandProbe, SwitchedOffProbeNeitherKeepsNorTakesPresses) {
    Object& lever = target("Lever");
    afus.button();
    afus.set_enabled(false);
    EXPECT_FALSE(afus.ac);
    afus.set_enabled(true);
    settle();
    EXPECT_EQ(journal(lever).count("Afus"), 0);

    // Pressed while off: ignored, not kept for later.
    for (bool by_object : {false, true}) {
        SCOPED_TRACE(by_object ? "object hidden" : "component off");
        if (by_object) probe.set_active(false);
        else afus.set_enabled(false);
        afus.button();
        probe.set_active(true);
        afus.set_enabled(true);
        settle();
        EXPECT_FALSE(afus.ac);
        EXPECT_EQ(journal(lever).count("Afus"), 0);
    }
}

TEST_F(HandProbe, UnsetRayNeverReaches) {
    Object& lever = target("Lever", 0.5f, "AfusTouch");
    struct Case {
        const char* what;
        float dastons;
        LayerMask mask;
    };
    for (Case c : {Case{"zero length", 0.0f, LayerMask::everything()}, Case{"empty mask", 1.5f, LayerMask{}},
                   Case{"another layer", 1.5f, LayerMask::only(9)}}) {
        SCOPED_TRACE(c.what);
        afus.dastons = c.dastons;
        afus.layermask = c.mask;
        afus.button();
        settle();
        EXPECT_EQ(journal(lever).count("Afus"), 0);
        EXPECT_EQ(hand_image.color, kNormal);
    }
}

// The highlight answers to what is in reach at each physics step, whether or
// not the button is pressed.
TEST_F(HandProbe, HighlightOnlyForAfusTouchInGroundLocomotion) {
    struct Case {
        const char* tag;
        const char* state;
        Color expected;
    };
    Object& thing = target("Thing");
    for (Case c : {Case{"AfusTouch", "Blend Tree", kLit}, Case{"Untagged", "Blend Tree", kNormal},
                   Case{"afustouch", "Blend Tree", kNormal}, Case{"AfusTouch", "Edelsoti", kNormal},
                   Case{"AfusTouch", "sotiRun", kNormal}}) {
        SCOPED_TRACE(testing::Message() << c.tag << " in " << c.state);
        thing.set_tag(c.tag);
        play(c.state);
        run(3);
        EXPECT_EQ(hand_image.color, c.expected);
    }
    // Lit, then out of reach: back to normal at the next step.
    thing.set_tag("AfusTouch");
    play("Blend Tree");
    run(3);
    ASSERT_EQ(hand_image.color, kLit);
    thing.transform().set_position({5, 0, 0});
    run(3);
    EXPECT_EQ(hand_image.color, kNormal);
}

TEST_F(HandProbe, MissingPlayerAnimatorSendsNothingAndKeepsTheHighlightOff) {
    Object& lever = target("Lever", 1.0f, "AfusTouch");
    afus.player = nullptr;
    afus.button();
    settle();
    EXPECT_EQ(journal(lever).count("Afus"), 0);
    EXPECT_EQ(hand_image.color, kNormal);
}

TEST(ButtonColorChangerTest, PaintsTheButtonsImageAndIgnoresAMissingButton) {
    LogCapture quiet;
    World world;
    register_context_components();
    Object& canvas = world.create_object("Canvas");
    canvas.add_component<Canvas>();
    Object& hand = world.create_object("Hand", &canvas);
    Image& image = hand.add_component<Image>();
    auto& changer = world.create_object("Changer").add_component<ButtonColorChanger>();
    changer.temporaryColor = kLit;
    changer.originalColor = kNormal;
    changer.touch();  // no button yet: nothing to paint, nothing to fail
    EXPECT_EQ(image.color, Color::white());
    changer.targetButton = &hand.add_component<Button>();
    changer.touch();
    EXPECT_EQ(image.color, kLit);
    changer.NnTochi();
    EXPECT_EQ(image.color, kNormal);
}

}  // namespace
}  // namespace afus::test
