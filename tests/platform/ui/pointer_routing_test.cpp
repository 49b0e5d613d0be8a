// Which element the pointer reaches, and which events follow.
#include <functional>

#include <algorithm>

#include "ui_fixture.h"

namespace afus {
namespace {

using test::UiFixture;
using test::UiScene;
using test::kScreen;
using Journal = std::vector<std::string>;

// A 100 x 50 button in the middle of the screen over a full-screen
// background, both recording what reaches them.
struct ButtonOverBackground : UiScene {
    // Creation order matters: the button is made after the background, so it is drawn in front and
    // gets the pointer first where they overlap. The labels given to record become the prefixes of
    // the journal entries.
    ButtonOverBackground() {
        background = &element("Background", {0, 0}, kScreen);
        record(*background, "bg");
        button = &element("Button", {0, 0}, {100, 50});
        button->add_component<Button>();
        record(*button, "button");
    }
    Object* background = nullptr;
    Object* button = nullptr;
};

// The scene is a plain struct, so the table test can build a fresh one for each row, while the
// tests below get theirs through this fixture.
class PointerRouting : public ::testing::Test, public ButtonOverBackground {};

// One row of the routing table: an optional change to the standard scene, where the mouse goes
// down and up, and the exact journal that must result. A null arrange leaves the scene as built.
struct RoutingCase {
    const char* name;
    std::function<void(ButtonOverBackground&)> arrange;
    Vec2 down, up;  // offsets from the screen centre
    Journal expected;
};

// kOnEdge is half of the 100 x 50 button, so it is the exact corner. kOff misses the button but is
// still on the background, which reaches 300 pixels above the centre.
const Vec2 kOn{0, 0}, kOnEdge{50, 25}, kOff{0, 200};
const Journal kButtonClicked{"button:enter", "button:down", "button:up", "button:click"};
const Journal kBackgroundClicked{"bg:enter", "bg:down", "bg:up", "bg:click"};

// A click needs press and release on the same element. When they differ, the pressed element still
// gets its up, and the exit and enter for the new position come after it.
TEST(PointerRoutingTable, MouseEventsReachTheFrontMostElementThatHandlesThem) {
    const std::vector<RoutingCase> cases = {
        {"down and up on the button", nullptr, kOn, kOn, kButtonClicked},
        {"the rectangle's edge counts as inside", nullptr, kOnEdge, kOnEdge, kButtonClicked},
        {"down on the button, up outside: no click, an exit", nullptr, kOn, kOff,
         {"button:enter", "button:down", "button:up", "button:exit", "bg:enter"}},
        {"down outside, up on the button: no click", nullptr, kOff, kOn,
         {"bg:enter", "bg:down", "bg:up", "bg:exit", "button:enter"}},
        {"a canvas group that does not block ray casts lets the pointer through",
         [](ButtonOverBackground& s) { s.button->add_component<CanvasGroup>().blocks_raycasts = false; }, kOn, kOn,
         kBackgroundClicked},
        {"a non-blocking group on the parent lets it through for the child too",
         [](ButtonOverBackground& s) {
             // The panel lies in front of the background. Its own image is taken out of ray
             // casting, so what the row tests is the group's effect on the button below it.
             Object& panel = s.element("Panel", {0, 0}, {300, 300});
             panel.get_component<Image>()->raycast_target = false;
             panel.add_component<CanvasGroup>().blocks_raycasts = false;
             s.button->set_parent(&panel);
         },
         kOn, kOn, kBackgroundClicked},
        {"an element drawn over the button takes the pointer",
         [](ButtonOverBackground& s) { s.record(s.element("Cover", {0, 0}, {200, 200}), "cover"); }, kOn, kOn,
         {"cover:enter", "cover:down", "cover:up", "cover:click"}},
        {"a hidden button gets nothing", [](ButtonOverBackground& s) { s.button->set_active(false); }, kOn, kOn,
         kBackgroundClicked},
        {"a disabled image is not hit",
         [](ButtonOverBackground& s) { s.button->get_component<Image>()->set_enabled(false); }, kOn, kOn,
         kBackgroundClicked},
        {"an image that is not a ray-cast target is not hit",
         [](ButtonOverBackground& s) { s.button->get_component<Image>()->raycast_target = false; }, kOn, kOn,
         kBackgroundClicked},
        {"a transparent group still blocks: alpha alone does not hide from the pointer",
         [](ButtonOverBackground& s) { s.button->add_component<CanvasGroup>().alpha = 0; }, kOn, kOn,
         kButtonClicked},
        {"a label inside the button passes its press up to the button",
         [](ButtonOverBackground& s) {
             // The label covers the press point and is drawn over the button but handles no
             // pointer events itself, so the press goes to its parent.
             Object& label = s.world.create_object("Label", s.button);
             label.add_component<UiRect>().size = {80, 30};
             label.add_component<Text>().text = "OK";
         },
         kOn, kOn, kButtonClicked},
    };
    for (const RoutingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row starts with an empty journal and without the changes of earlier
        // rows.
        ButtonOverBackground s;
        if (c.arrange) c.arrange(s);
        s.mouse_down(s.at(c.down));
        s.mouse_up(s.at(c.up));
        EXPECT_EQ(s.journal, c.expected);
    }
}

TEST_F(PointerRouting, ATouchHoversOnlyWhileTheFingerIsDown) {
    touch(TouchPhase::Began, at(kOn));
    touch(TouchPhase::Ended, at(kOn));
    // The mouse journal is the starting point; a lifted finger adds an exit because no pointer is
    // left to hover.
    Journal expected = kButtonClicked;
    expected.push_back("button:exit");
    EXPECT_EQ(journal, expected);
}

TEST_F(PointerRouting, AFingerDraggedOffTheButtonExitsItAndDoesNotClick) {
    touch(TouchPhase::Began, at(kOn));
    touch(TouchPhase::Moved, at(kOff));
    touch(TouchPhase::Ended, at(kOff));
    // Hover follows the finger, while the drag stays with the element that was pressed: the
    // background gets enter and exit, and the button gets begin, drag, up and end. The move of 200
    // pixels is past the threshold, so one move both starts the drag and delivers its first step.
    Journal expected{"button:enter", "button:down", "button:exit", "bg:enter", "button:begin",
                     "button:drag",  "button:up",   "button:end",  "bg:exit"};
    EXPECT_EQ(journal, expected);
}

TEST_F(PointerRouting, PressAndReleaseInOneFrameStillClickInOrder) {
    // Both changes are queued before any frame runs. Looking only at the button's state at the end
    // of the frame would miss the press altogether.
    input.feed_mouse_button(0, true, at(kOn));
    input.feed_mouse_button(0, false, at(kOn));
    frame();
    EXPECT_EQ(journal, kButtonClicked);
}

TEST_F(PointerRouting, DragsStartPastTheThresholdAndEndOnRelease) {
    touch(TouchPhase::Began, at(kOn));
    touch(TouchPhase::Moved, at({5, 0}));   // under 10 pixels: not yet a drag
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "button:begin"), 0);
    touch(TouchPhase::Moved, at({20, 0}));
    touch(TouchPhase::Moved, at({30, 0}));
    touch(TouchPhase::Ended, at({30, 0}));
    // The move to 20 pixels gives begin and drag together, the one to 30 only a drag. The release
    // at 30 is still within the button's half width of 50, so a click follows despite the drag,
    // between up and end.
    Journal expected{"button:enter", "button:down", "button:begin", "button:drag", "button:drag",
                     "button:up",    "button:click", "button:end", "button:exit"};
    EXPECT_EQ(journal, expected);
}

TEST_F(PointerRouting, WithoutAnEventSystemThePointerReachesNothing) {
    world.destroy(*world.find_by_name("EventSystem"));
    frame();
    mouse_down(at(kOn));
    mouse_up(at(kOn));
    EXPECT_TRUE(journal.empty());
}

TEST_F(PointerRouting, ElementsUnderAPositionComeFrontMostFirst) {
    // The cover reaches 10 pixels from the centre, so all three elements lie under the first point
    // and only the background under the second.
    Object& cover = element("Cover", {0, 0}, {20, 20});
    std::vector<RaycastResult> hits;
    EventSystem::current(world)->raycast_all(at(kOn), hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object.get(), &cover);
    EXPECT_EQ(hits[1].object.get(), button);
    EXPECT_EQ(hits[2].object.get(), background);
    EventSystem::current(world)->raycast_all(at({0, 250}), hits);
    // The vector still held three hits from the first query, so a count of one shows that each
    // query replaces its contents.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object.get(), background);
}

TEST_F(PointerRouting, HigherSortOrderCanvasesAreHitFirst) {
    Object& top = world.create_object("Top");
    top.add_component<Canvas>().sort_order = 5;
    Object& over = element("Over", {0, 0}, {10, 10}, &top);
    // Both canvases have a non-default order here, so the numbers are compared with each other: 5
    // wins over 1.
    canvas->get_component<Canvas>()->sort_order = 1;  // still under "Top" though created first
    std::vector<RaycastResult> hits;
    EventSystem::current(world)->raycast_all(at(kOn), hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].object.get(), &over);
}

}  // namespace
}  // namespace afus
