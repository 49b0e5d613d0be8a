// The statue puzzle: the right order opens the door, a wrong one lowers the
// statues for another try, and strikes that must not count do not.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "puzzles/activations/afus_event.h"
#include "puzzles/statues/statue_puzzle.h"

namespace afus {
namespace {

// Builds four statues in a row and a puzzle whose order names the first three, then strikes them
// in different orders. A strike raises the statue over the following frames but is reported to the
// puzzle at once, and the third one is judged inside the same call. The right order locks the
// statues and opens the door; a wrong one empties the list and sends them down, and they take
// strikes again once they are back. The fourth statue stands outside the order.
struct Statues : ::testing::Test {
    Statues() {
        // The members, world included, are built before this body runs. The names go from StatueP
        // to StatueS, 2 m apart.
        for (int i = 0; i < 4; ++i) {
            Object& o = world.create_object(std::string("Statue") + char('P' + i));
            o.transform().set_position({static_cast<float>(2 * i), 0, 0});
            statue[i] = &o.add_component<StatueMovement>();
        }
        puzzle.correctOrder = {&statue[0]->object(), &statue[1]->object(), &statue[2]->object()};
        puzzle.doorToOpen = &door;
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step_frame(1.0f / 60.0f);
    }
    float height(int i) { return statue[i]->object().transform().position().y; }
    LogCapture log;
    World world;
    Object& door = world.create_object("Door");
    StatuePuzzle& puzzle = world.create_object("Puzzle").add_component<StatuePuzzle>();
    StatueMovement* statue[4] = {};
};

TEST_F(Statues, TheRightOrderLocksTheStatuesAndOpensTheDoor) {
    for (int i : {0, 1, 2}) {
        statue[i]->siff();
        // 31 frames, just over half a second, are enough for the statue's 1 m rise.
        frames(31);
        EXPECT_FLOAT_EQ(height(i), 1);
    }
    EXPECT_TRUE(puzzle.puzzleSolved);
    for (int i : {0, 1, 2}) EXPECT_TRUE(statue[i]->isLocked);
    // A second and a half later the door stands 3 m up.
    frames(90);
    EXPECT_NEAR(door.transform().position().y, 3, 1e-4f);
    statue[3]->siff();  // not part of it: rises, ignored
    frames(31);
    EXPECT_FLOAT_EQ(height(3), 1);
    EXPECT_EQ(puzzle.currentOrder.size(), 3u);
}

TEST_F(Statues, AWrongOrderLowersThemAndAReturningStatueIgnoresStrikes) {
    statue[1]->siff();
    statue[1]->siff();  // risen already: counted once
    EXPECT_EQ(puzzle.currentOrder.size(), 1u);
    frames(31);
    statue[0]->siff();
    frames(31);
    statue[2]->siff();  // Q, P, R: wrong
    // Checked without a frame in between: the wrong third strike has already emptied the list.
    EXPECT_TRUE(puzzle.currentOrder.empty());
    EXPECT_FALSE(puzzle.puzzleSolved);
    frames(10);
    statue[1]->siff();  // still on its way down
    EXPECT_TRUE(puzzle.currentOrder.empty());
    // 35 frames after the wrong strike all three are down, including the one struck last, which
    // had no time to rise.
    frames(25);
    for (int i : {0, 1, 2}) {
        EXPECT_FLOAT_EQ(height(i), 0) << i;
        EXPECT_FALSE(statue[i]->isPulled);
    }
    statue[0]->siff();  // a new attempt
    EXPECT_EQ(puzzle.currentOrder.size(), 1u);
}

TEST_F(Statues, APuzzleWithoutADoorStillLocksWhenSolved) {
    // Solving must not depend on having something to open.
    puzzle.doorToOpen = nullptr;
    for (int i : {0, 1, 2}) {
        statue[i]->siff();
        frames(31);
    }
    EXPECT_TRUE(puzzle.puzzleSolved);
    EXPECT_TRUE(statue[2]->isLocked);
}

TEST_F(Statues, TheHandButtonStrikesAStatueThroughItsBinding) {
    auto& hand = statue[0]->object().add_component<AfusEvent>();
    hand.onAfus.add_listener([this](const Value&) { statue[0]->siff(); });
    // The message starts at the statue's own object, where the AfusEvent counts a press and calls
    // its listeners. The listener here strikes the statue and ignores the value it is passed.
    world.send_message_upwards(statue[0]->object(), "Afus");
    EXPECT_TRUE(statue[0]->isPulled);
    EXPECT_EQ(hand.presses, 1);
    // A disabled component must not count the message, so presses stays at 1.
    hand.set_enabled(false);
    world.send_message_upwards(statue[0]->object(), "Afus");
    EXPECT_EQ(hand.presses, 1);
}

}  // namespace
}  // namespace afus
