// The selected object, navigation and submit, and pointer events delivered
// from code (the gamepad bridges' way of pressing on-screen buttons).
#include "ui_fixture.h"

namespace afus {
namespace {

using test::kCenter;
using test::UiFixture;

class EventSystemTest : public UiFixture {
protected:
    void SetUp() override {
        // Three buttons in a row, 150 pixels apart.
        for (int i = 0; i < 3; ++i) {
            Object& o = element(names[i], {-150.0f + 150.0f * static_cast<float>(i), 0}, {100, 50});
            buttons[i] = &o.add_component<Button>();
            buttons[i]->on_click.add_listener([this, i](const Value&) { clicks.push_back(i); });
            record(o, names[i]);
        }
        es = EventSystem::current(world);
        frame();
    }
    const char* names[3] = {"a", "b", "c"};
    Button* buttons[3] = {};
    std::vector<int> clicks;
    EventSystem* es = nullptr;
};

TEST_F(EventSystemTest, ATapDeliveredFromCodeReachesTheHandlersDownThenUp) {
    Object& target = buttons[1]->object();
    PointerEventData e = es->make_pointer_event();
    EXPECT_TRUE(deliver_pointer_down(target, e));
    EXPECT_TRUE(deliver_pointer_up(target, e));
    EXPECT_EQ(journal, (std::vector<std::string>{"b:down", "b:up"}));
    // Down and up are not a click: a button that acts on click is untouched,
    // but it took the selection as a touch would have given it.
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(es->selected(), &target);
}

TEST_F(EventSystemTest, EventsFromCodeSkipInactiveTargetsAndDisabledHandlers) {
    PointerEventData e = es->make_pointer_event();
    buttons[0]->object().set_active(false);
    EXPECT_FALSE(deliver_pointer_down(buttons[0]->object(), e));
    buttons[1]->object().get_component<test::PointerRecorder>()->set_enabled(false);
    EXPECT_TRUE(deliver_pointer_down(buttons[1]->object(), e));  // the button itself still takes it
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventSystemTest, PressingAButtonSelectsItAndPressingNothingClearsIt) {
    mouse_down(kCenter);
    mouse_up(kCenter);
    EXPECT_EQ(es->selected(), &buttons[1]->object());
    EXPECT_TRUE(buttons[1]->has_selection());
    mouse_down(kCenter + Vec2{0, 200});
    EXPECT_EQ(es->selected(), nullptr);
    EXPECT_FALSE(buttons[1]->has_selection());
}

TEST_F(EventSystemTest, TheStickMovesTheSelectionWithARepeatDelay) {
    es->set_selected(&buttons[0]->object());
    input.feed_gamepad_axis(GamepadAxis::LeftX, 1.0f);
    frame();
    EXPECT_EQ(es->selected(), &buttons[1]->object());
    frame(20);  // a third of a second: still inside the repeat delay
    EXPECT_EQ(es->selected(), &buttons[1]->object());
    frame(12);
    EXPECT_EQ(es->selected(), &buttons[2]->object());
    frame(20);  // nothing further right
    EXPECT_EQ(es->selected(), &buttons[2]->object());
    input.feed_gamepad_axis(GamepadAxis::LeftX, -1.0f);
    frame();
    EXPECT_EQ(es->selected(), &buttons[1]->object());
}

TEST_F(EventSystemTest, NonInteractableButtonsAreSkippedByNavigation) {
    es->set_selected(&buttons[0]->object());
    buttons[1]->interactable = false;
    input.feed_key("Right", true);
    frame();
    EXPECT_EQ(es->selected(), &buttons[2]->object());
}

TEST_F(EventSystemTest, SubmitClicksTheSelectedButton) {
    input.feed_key("Return", true);
    frame();  // nothing selected: nothing clicked
    EXPECT_TRUE(clicks.empty());
    input.feed_key("Return", false);
    es->set_selected(&buttons[2]->object());
    input.feed_gamepad_button(0, true);
    frame();
    EXPECT_EQ(clicks, std::vector<int>{2});
}

// What the submit pressed is a query on the event system, kept from one
// sampling to the next: code later in the frame (a gamepad bridge) asks it
// even after the selection was cleared in between.
TEST_F(EventSystemTest, TheSubmitsTargetIsKnownUntilTheNextSampling) {
    es->set_selected(&buttons[1]->object());
    input.feed_gamepad_button(0, true);
    frame();
    EXPECT_EQ(es->submitted_this_frame(), &buttons[1]->object());
    es->set_selected(nullptr);
    EXPECT_EQ(es->submitted_this_frame(), &buttons[1]->object()) << "clearing the selection keeps the record";
    frame();  // held, not pressed again
    EXPECT_EQ(es->submitted_this_frame(), nullptr);

    // A selected object that does not answer submit was not pressed by it.
    Object& plain = element("plain", {0, 200}, {50, 50});
    input.feed_gamepad_button(0, false);
    frame();
    es->set_selected(&plain);
    input.feed_gamepad_button(0, true);
    frame();
    EXPECT_EQ(es->submitted_this_frame(), nullptr);
    EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST_F(EventSystemTest, FirstSelectedIsSelectedOnStart) {
    Object& o = world.create_object("Second EventSystem");
    o.set_active(false);
    auto& other = o.add_component<EventSystem>();
    other.first_selected = ObjectRef(&buttons[2]->object());
    world.destroy(*world.find_by_name("EventSystem"));
    frame();
    o.set_active(true);
    frame();
    EXPECT_EQ(EventSystem::current(world), &other);
    EXPECT_EQ(other.selected(), &buttons[2]->object());
}

TEST_F(EventSystemTest, ThePointerOverAnElementIsKnown) {
    mouse_move(kCenter + Vec2{0, 200});
    EXPECT_FALSE(es->is_pointer_over_element());
    mouse_move(kCenter);
    EXPECT_TRUE(es->is_pointer_over_element());
}

}  // namespace
}  // namespace afus
