// The pressure button: the player put on it, the button and the door moving,
// the door camera's cut-aways (at most two, restored when the last ends) and
// the objects held visible while the player lives.
#include <gtest/gtest.h>

#include "hazards/death/game_overr.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"
#include "puzzles/button/pressure_button.h"

namespace afus {
namespace {

// Wires one pressure button to a player, a door, two cameras and the things a cut-away hides, then
// plays visits to it against the clock. SetUp fills the button's references and positions before
// any frame runs, and each test steps one frame before it touches the button. Presses and releases
// are direct calls of the trigger callbacks, and time advances in whole 1/60 s frames. The view is
// read through cut_away, which also checks that cameras, animator, image, controls and the
// button's own flag tell the same story.
struct Button : ::testing::Test {
    void SetUp() override {
        register_physics_components();
        player.set_tag("Player");
        player_body = &player.add_component<SphereCollider>();
        animator = &player.add_component<Animator>();
        // The distances set the timing below: the door has 4 m to climb, 2 s at 2 m/s, and the
        // button sinks 0.5 m, 0.1 s at 5 m/s.
        button.doorUpPosition = {20, 4, 0};
        button.doorDownPosition = {20, 0, 0};
        button.buttonUpPosition = {10, 0, 0};
        button.buttonDownPosition = {10, -0.5f, 0};
        button.door = &door;
        button.mainCamera = &main_camera;
        button.doorCamera = &door_camera;
        button.playerAnimator = animator;
        button.uiImagesToHideDuringCutscene = {Ref<Image>(&image)};
        button.eventSystemObject = &controls;
        button.objectsToHideDuringCutscene = {ObjectRef(&health_bar)};
        button.gg = &over;
        button.pp = &player;
        button.pos = {10, 0.3f, -0.98f};
    }
    void seconds(float s) {
        // Adding a half before the cast rounds to the nearest frame, so a product slightly under a
        // whole number loses none: 0.05 s gives 3 frames and 2.9 s gives 174.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) world.step_frame(1.0f / 60.0f);
    }
    // Whether the view is the door camera's, with everything the cut-away
    // hides hidden; checks the pieces agree with each other.
    bool cut_away() const {
        bool on = door_camera.object().active_self();
        // These expectations report a mismatch without stopping, so the caller still gets the door
        // camera's state. The health bar is not covered here and is checked by the tests
        // themselves.
        EXPECT_EQ(main_camera.object().active_self(), !on);
        EXPECT_EQ(animator->enabled(), !on);
        EXPECT_EQ(image.enabled(), !on);
        EXPECT_EQ(controls.active_self(), !on);
        EXPECT_EQ(button.isInCutscene, on);
        return on;
    }

    LogCapture log;
    // Members are built in the order they are declared, so the world must stay above the
    // references that create objects in it.
    World world;
    Object& player = world.create_object("Player");
    // Null until SetUp has registered the physics components and added the collider.
    Collider* player_body = nullptr;
    Animator* animator = nullptr;
    Object& door = world.create_object("Door");
    Camera& main_camera = world.create_object("MainCamera").add_component<Camera>();
    Camera& door_camera = world.create_object("DoorCamera").add_component<Camera>();
    Image& image = world.create_object("Stick").add_component<Image>();
    Object& controls = world.create_object("EventSystem");
    Object& health_bar = world.create_object("HealthBar");
    GameOverr& over = world.create_object("GameOver").add_component<GameOverr>();
    PressureButton& button = world.create_object("Button").add_component<PressureButton>();
};

TEST_F(Button, SteppingOnPutsThePlayerSinksTheButtonRaisesTheDoorAndShowsItForThreeSeconds) {
    // The first frame puts the door and the button at their rest positions, which the next two
    // checks rely on.
    seconds(1.0f / 60);
    EXPECT_EQ(door.transform().position(), button.doorDownPosition);
    EXPECT_EQ(button.transform().position(), button.buttonUpPosition);
    EXPECT_FALSE(cut_away());
    button.on_trigger_enter(*player_body);
    // The player is moved inside the enter call; no frame has passed yet.
    EXPECT_EQ(player.transform().position(), button.pos);
    seconds(0.05f);  // 3 frames: 0.25 m at 5 m/s, 0.1 m at 2 m/s
    EXPECT_NEAR(button.transform().position().y, -0.25f, 1e-4f);
    EXPECT_NEAR(door.transform().position().y, 0.1f, 1e-4f);
    EXPECT_TRUE(cut_away());
    EXPECT_FALSE(health_bar.active_self());
    // 3 + 174 frames are 2.95 s, so the cut-away still runs while the door's 2 s climb is over.
    // The 6 frames after that reach 3.05 s and end it.
    seconds(2.9f);
    EXPECT_TRUE(cut_away());
    EXPECT_EQ(door.transform().position(), button.doorUpPosition);
    EXPECT_EQ(button.transform().position(), button.buttonDownPosition);
    seconds(0.1f);
    EXPECT_FALSE(cut_away());
    EXPECT_TRUE(health_bar.active_self());
    EXPECT_EQ(button.cameraSwitchCount, 1);
}

TEST_F(Button, SteppingOffMidCutAwayKeepsTheViewUntilTheSecondEndsAndAThirdVisitShowsNone) {
    seconds(1.0f / 60);
    button.on_trigger_enter(*player_body);
    seconds(1);
    // Stepping off starts a second cut-away with its own 3 s, from 1 s to 4 s. The first ends at 3
    // s, inside it, and must not hand the view back.
    button.on_trigger_exit(*player_body);
    seconds(1);
    EXPECT_TRUE(cut_away());
    EXPECT_NEAR(door.transform().position().y, 1, 0.05f) << "2 m up at 2 m/s, 1 m down at 1 m/s";
    seconds(1.1f);  // the first cut-away is over, the second still runs
    EXPECT_TRUE(cut_away());
    // Now at about 4.1 s, past the end of the second.
    seconds(1);
    EXPECT_FALSE(cut_away());
    EXPECT_EQ(button.cameraSwitchCount, 2);
    // The third visit still opens the door, but the count stays at two and the view does not
    // change.
    button.on_trigger_enter(*player_body);
    seconds(0.1f);
    EXPECT_FALSE(cut_away());
    EXPECT_TRUE(button.doorIsOpen);
    EXPECT_EQ(button.cameraSwitchCount, 2);
}

TEST_F(Button, WithoutTheDoorCameraTheDoorStillWorksAndTheCounterCounts) {
    // With no camera to switch to, the view, the animator and the flag must stay as they are, yet
    // the visit is counted.
    button.doorCamera = nullptr;
    seconds(1.0f / 60);
    button.on_trigger_enter(*player_body);
    // 120 frames at 2 m/s cover exactly the 4 m to the top.
    seconds(2);
    EXPECT_EQ(door.transform().position(), button.doorUpPosition);
    EXPECT_TRUE(main_camera.object().active_self());
    EXPECT_TRUE(animator->enabled());
    EXPECT_FALSE(button.isInCutscene);
    EXPECT_EQ(button.cameraSwitchCount, 1);
}

TEST_F(Button, OnceThePlayerIsDeadTheHiddenObjectsAreLeftAlone) {
    seconds(1.0f / 60);
    // Switched off from outside, the bar is switched on again within a frame. Once matt is set,
    // the same change must last.
    health_bar.set_active(false);
    seconds(1.0f / 60);
    EXPECT_TRUE(health_bar.active_self()) << "held visible while the player lives";
    over.matt = true;
    health_bar.set_active(false);
    seconds(0.1f);
    EXPECT_FALSE(health_bar.active_self());
}

TEST_F(Button, SwitchedOffMidCutAwayItGivesTheViewBack) {
    seconds(1.0f / 60);
    button.on_trigger_enter(*player_body);
    seconds(1);
    EXPECT_TRUE(cut_away());
    EXPECT_FALSE(health_bar.active_self());
    // Switching the button off gives everything back inside the call, since the checks follow
    // without a frame. The 3 s stepped afterwards show that the broken-off cut-away does not
    // return.
    button.object().set_active(false);
    EXPECT_FALSE(cut_away());
    EXPECT_TRUE(health_bar.active_self());
    seconds(3);
    EXPECT_FALSE(cut_away());
}

TEST_F(Button, OnlyThePlayerPressesIt) {
    Object& stone = world.create_object("Stone");
    // A tag other than Player. The half second below would have lifted the door 1 m had the stone
    // counted.
    stone.set_tag("Hajera");
    Collider& body = stone.add_component<SphereCollider>();
    seconds(1.0f / 60);
    button.on_trigger_enter(body);
    seconds(0.5f);
    EXPECT_FALSE(button.playerOnButton);
    EXPECT_EQ(door.transform().position(), button.doorDownPosition);
    EXPECT_NE(player.transform().position(), button.pos);
}

}  // namespace
}  // namespace afus
