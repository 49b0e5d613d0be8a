// The push button's probe (TastAziz) and the pull block (NnDhagar).
#include "context/button_color_changer.h"
#include "context/nn_dhagar.h"
#include "context/tast_aziz.h"
#include "platform/ui/ui.h"
#include "player/player_movement.h"
#include "probes_fixture.h"

namespace afus::test {
namespace {

// Gives the probe the player's animator, a reach of 1 m and every layer. A crate at 0.8 is hit;
// one at 3, with its near face at 2.75, is not.
class PushProbe : public ProbeStage {
protected:
    TastAziz& aziz = probe.add_component<TastAziz>();

    PushProbe() {
        aziz.Player = &animator;
        aziz.dastons = 1.0f;
        aziz.layermask = LayerMask::everything();
    }
    bool ziz() const { return animator.get_bool("ziz"); }
};

TEST_F(PushProbe, HeldButtonWithSomethingInReachPushes) {
    Object& crate = target("Crate", 0.8f);
    aziz.onTouch();
    run(3);
    EXPECT_TRUE(aziz.yy);
    EXPECT_TRUE(ziz());
    EXPECT_TRUE(aziz.tuchi);
    EXPECT_EQ(journal(crate).count("Ouiziz"), 3);  // one per frame

    aziz.offTouch();
    run();
    EXPECT_FALSE(ziz());
    EXPECT_FALSE(aziz.tuchi);
    EXPECT_EQ(journal(crate).count("Ouiziz"), 4);  // sent held or not
}

TEST_F(PushProbe, NothingInReachClearsZizButKeepsTuchi) {
    Object& crate = target("Crate", 0.8f);
    aziz.onTouch();
    run();
    ASSERT_TRUE(aziz.tuchi);
    crate.transform().set_position({3, 0, 0});
    run();
    // A miss clears the animator's flag but neither of the component's own fields, so tuchi alone
    // does not tell whether something is in reach now.
    EXPECT_FALSE(ziz());
    EXPECT_TRUE(aziz.tuchi);
    EXPECT_TRUE(aziz.yy);
}

TEST_F(PushProbe, PressCountsOnlyInGroundLocomotionReleaseInAnyState) {
    for (std::string_view state : {"Edelsoti", "sotiRun", "sotiIri", "dhagar"}) {
        SCOPED_TRACE(state);
        play(state);
        run();
        aziz.onTouch();
        EXPECT_FALSE(aziz.yy);
    }
    for (std::string_view state : {"dhagar", "sotiIri", "Blend Tree"}) {
        SCOPED_TRACE(state);
        // Each round presses from the Blend Tree, where a press counts, and only then forces the
        // state in which the release is tried.
        play("Blend Tree");
        run();
        aziz.onTouch();
        play(state);  // the push itself leaves ground locomotion
        run(2);
        EXPECT_TRUE(aziz.yy);
        aziz.offTouch();
        EXPECT_FALSE(aziz.yy);
    }
}

TEST_F(PushProbe, LightsTheHandButtonOnlyInGroundLocomotion) {
    Object& canvas = world.create_object("Canvas");
    canvas.add_component<Canvas>();
    Object& hand = world.create_object("Hand", &canvas);
    Image& image = hand.add_component<Image>();
    auto& highlight = world.create_object("Highlight").add_component<ButtonColorChanger>();
    highlight.targetButton = &hand.add_component<Button>();
    highlight.temporaryColor = Color::red();
    highlight.originalColor = Color::black();
    target("Crate", 0.8f);
    run();
    // The test never assigns colorr: by the end of the first frame the probe has found the
    // ButtonColorChanger on its own.
    ASSERT_EQ(aziz.colorr.get(), &highlight);
    EXPECT_EQ(image.color, Color::red());

    // Painted black by hand so that a red image could only come from the probe. The crate is still
    // in reach, which leaves the player's state as the one thing that keeps the button dark.
    image.color = Color::black();
    play("dhagar");
    run();
    EXPECT_EQ(image.color, Color::black());
}

class PullBlock : public ProbeStage {
protected:
    NnDhagar& block = probe.add_component<NnDhagar>();
    PlayerMovement& movement = hero.add_component<PlayerMovement>();

    PullBlock() {
        // Held still so that the test sets the facing.
        movement.set_enabled(false);
        block.player = &animator;
        block.Ss = &movement;
        block.dastons = 1.0f;
        block.layermask = LayerMask::everything();
    }
    void stick(float h) { input().set_virtual_axis("Horizontal", h); }
};

TEST_F(PullBlock, BlocksOnlyWhenTheStickPointsAgainstTheFacingWhilePushing) {
    struct Case {
        const char* state;
        float stick;
        bool facing_right;
        bool blocked;
    };
    const Case cases[] = {
        {"dhagar", -1.0f, true, true},   {"dhagar", 1.0f, false, true},   // pulling away
        {"dhagar", 1.0f, true, false},   {"dhagar", -1.0f, false, false}, // pushing the way it faces
        {"dhagar", 0.0f, true, false},   {"dhagar", 0.0f, false, false},
        {"Blend Tree", -1.0f, true, false}, {"dhagar 0", -1.0f, true, false},
    };
    Object& stone = target("Stone", 0.8f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << ", stick " << c.stick << ", facing right " << c.facing_right);
        // The flag outlasts its cause while the ray hits, and the stone stays in reach for all
        // rows, so a blocked row would leak into the next without this reset. X is refilled for
        // the same reason, because a block sets it to 0.
        block.tochhhi = false;
        animator.set_float("X", 0.7f);
        movement.rr = c.facing_right;
        stick(c.stick);
        play(c.state);
        run();
        EXPECT_EQ(block.tochhhi, c.blocked);
        EXPECT_FLOAT_EQ(animator.get_float("X"), c.blocked ? 0.0f : 0.7f);
    }
    // The message goes out on each frame with a hit, blocked or not: eight rows of one frame each
    // give eight.
    EXPECT_EQ(journal(stone).count("NnDhagar"), static_cast<int>(std::size(cases)));
}

TEST_F(PullBlock, StaysBlockedWhileTheRayHitsAndClearsWhenItMisses) {
    Object& stone = target("Stone", 0.8f);
    movement.rr = true;
    play("dhagar");
    stick(-1);
    run();
    ASSERT_TRUE(block.tochhhi);
    // Both causes of the block are gone now, the stick centred and the pushing state left. The hit
    // alone keeps the flag up for five more frames.
    stick(0);
    play("Blend Tree");
    run(5);
    EXPECT_TRUE(block.tochhhi);
    // The near face is now at 3.75, far past the 1 m reach, and a single missed frame is enough to
    // clear the flag.
    stone.transform().set_position({4, 0, 0});
    run();
    EXPECT_FALSE(block.tochhhi);
}

}  // namespace
}  // namespace afus::test
