// The keyboard's stand-in for a finger on an on-screen button: the key going
// down is the finger landing (so a jump bound to the press leaves at once),
// the key coming up lifts it and clicks.
#include "controls/key_press_ui.h"

#include "controls_fixture.h"

namespace afus {
namespace {

using test::at_frame;
using test::ControlsScene;

TEST(KeyPressUI, TheKeyPressesOnTheWayDownAndClicksOnTheWayUp) {
    ControlsScene s;
    Object& jump = s.button("Jump");
    KeyPressUI& k = jump.add_component<KeyPressUI>();
    k.targetButton = &jump;
    s.frame();

    s.input.feed_key("Space", true);
    s.frame();
    std::uint64_t down = s.frame_number();
    s.frame(10);
    EXPECT_EQ(s.journal, std::vector<std::string>{at_frame("down", down)});
    EXPECT_EQ(s.clicks, 0);
    s.input.feed_key("Space", false);
    s.frame();
    EXPECT_EQ(s.journal, (std::vector<std::string>{at_frame("down", down), at_frame("up", s.frame_number()),
                                                   at_frame("click", s.frame_number())}));
    EXPECT_EQ(s.clicks, 1);
}

TEST(KeyPressUI, AnUnknownKeyNameSaysSoOnceAndPressesNothing) {
    ControlsScene s;
    LogCapture log;
    Object& jump = s.button("Jump");
    KeyPressUI& k = jump.add_component<KeyPressUI>();
    k.targetButton = &jump;
    k.key = "Spacebar";
    s.frame();
    for (const char* key : {"Space", "S"}) s.input.feed_key(key, true);
    s.frame(3);
    EXPECT_TRUE(s.journal.empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("KeyPressUI::start: unknown key \"Spacebar\" on \"Jump\"; it presses nothing"));
}

}  // namespace
}  // namespace afus
