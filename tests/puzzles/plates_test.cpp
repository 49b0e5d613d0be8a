// Pressure plates over time: each platform's timeline with the defaults, and
// the plates that count who stands on them.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "puzzles/plates/pressure_plates.h"

namespace afus {
namespace {

// Follows plates and lifts along their timelines, with a bare platform and slab that have no parts
// of their own. Each test gives them to one plate component, steps a frame, and then calls the
// trigger callbacks or the press method itself. Heights and offsets are read at chosen frames of
// 1/60 s, so each check falls in a known phase: moving, holding or returning. Speeds come from the
// components' defaults, so changing a default moves these checks.
struct Plates : ::testing::Test {
    void SetUp() override { register_physics_components(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step_frame(1.0f / 60.0f);
    }
    // The tag decides what a plate makes of the body, so the object is named after it.
    Collider& body(const char* tag) {
        Object& o = world.create_object(tag);
        o.set_tag(tag);
        return o.add_component<SphereCollider>();
    }
    LogCapture log;
    World world;
    Object& platform = world.create_object("Platform");
    Object& slab = world.create_object("Slab");
};

TEST_F(Plates, TheLaunchPlateRisesWaitsAndReturnsInAFifthOfASecondEach) {
    auto& plate = world.create_object("Plate").add_component<PressurePlateSystem>();
    plate.platform = &platform;
    plate.stone = &slab;
    frames(1);
    Collider& stone = body("Hajera");
    Collider& player = body("Player");
    plate.on_trigger_enter(stone);
    EXPECT_TRUE(plate.isPlatformAnimating);
    EXPECT_TRUE(plate.shouldPushObject);
    frames(11);  // 5 m/s: the metre in 0.2 s
    EXPECT_FLOAT_EQ(platform.transform().local_position().y, 1);
    EXPECT_NEAR(slab.transform().local_position().y, -0.1f, 1e-5f);
    plate.on_trigger_enter(player);  // mid-rise: no second rise
    // Frame 21, 0.35 s: inside the wait, which lasts from 0.2 to 0.4 s.
    frames(10);
    EXPECT_FLOAT_EQ(platform.transform().local_position().y, 1);  // the wait at the top
    // 37 frames in all, 0.62 s, just past the three fifths of a second for rise, wait and return.
    frames(16);
    EXPECT_FLOAT_EQ(platform.transform().local_position().y, 0);
    EXPECT_FALSE(plate.isPlatformAnimating);
    // Both bodies entered, so one leaving must not release the plate. The slab stays 0.1 m down
    // until the player goes too.
    plate.on_trigger_exit(stone);  // the player still stands there
    frames(5);
    EXPECT_TRUE(plate.isPlayerOn);
    EXPECT_NEAR(slab.transform().local_position().y, -0.1f, 1e-5f);
    plate.on_trigger_exit(player);
    frames(5);
    EXPECT_FALSE(plate.isPlayerOn);
    EXPECT_FLOAT_EQ(slab.transform().local_position().y, 0);
}

TEST_F(Plates, TheHandLiftRisesThreeMetresHoldsUntilTwoSecondsAndFallsInThree) {
    auto& plate = world.create_object("Lift").add_component<PressurePlate>();
    // The plate switches the collider on its own object, off during the ride and on again during
    // the fall, so the test has to supply one.
    plate.object().add_component<BoxCollider>();
    plate.platform = &platform;
    frames(1);
    plate.Afus();
    frames(1);
    EXPECT_FALSE(plate.object().get_component<BoxCollider>()->enabled());
    frames(90);  // 1.5 s
    EXPECT_NEAR(platform.transform().position().y, 3, 1e-4f);
    plate.Afus();  // ignored while active
    // 119 frames after the press, 1.98 s: the last moment of the hold. The press just before has
    // not changed the timeline.
    frames(28);
    EXPECT_NEAR(platform.transform().position().y, 3, 1e-4f);
    // Frame 211 is 3.52 s, so the lift has been falling for about 1.5 s and has 1.5 m left.
    frames(92);  // released at 2 s, then 1 m/s
    EXPECT_NEAR(platform.transform().position().y, 1.5f, 0.05f);
    EXPECT_TRUE(plate.object().get_component<BoxCollider>()->enabled());
    // Frame 306 is 5.1 s, past the end of the fall at 5 s.
    frames(95);
    EXPECT_FLOAT_EQ(platform.transform().position().y, 0);
}

TEST_F(Plates, TheWeightPlateSlidesOutWhileWeighedAndBackSlower) {
    auto& plate = world.create_object("Weight").add_component<PlatformTriggerSystem>();
    plate.platform = &platform;
    plate.pressureStone = &slab;
    frames(1);
    Collider& weight = body("minasa");
    // A single stay call is enough; the plate counts as weighed until the exit comes. In one
    // second the platform slides 2 m out, and in the second after the exit only 1 m back.
    plate.on_trigger_stay(weight);
    frames(60);
    EXPECT_NEAR(platform.transform().position().x, 2, 0.05f);
    EXPECT_NEAR(slab.transform().position().y, -0.2f, 1e-5f);
    plate.on_trigger_exit(weight);
    frames(60);
    EXPECT_NEAR(platform.transform().position().x, 1, 0.05f);
}

TEST_F(Plates, TheElevatorStaysUpWhileThePlayerStaysAndComesDownOnceLeft) {
    auto& lift = world.create_object("Elevator").add_component<PlatformTrigger>();
    lift.platform = &platform;
    lift.upPosition = {0, 4, 0};
    frames(1);
    Collider& player = body("Player");
    lift.on_trigger_enter(player);
    frames(121);
    EXPECT_TRUE(lift.platformAtTop);
    EXPECT_NEAR(platform.transform().position().y, 4, 0.01f);
    frames(300);  // long past the wait: still up while the player stays
    EXPECT_TRUE(lift.platformAtTop);
    lift.on_trigger_exit(player);
    // The wait ran out long ago, so the descent begins within two frames of the player leaving.
    // The 122 frames below bring the platform down the whole 4 m.
    frames(2);
    EXPECT_FALSE(lift.platformAtTop);
    frames(122);
    EXPECT_NEAR(platform.transform().position().y, 0, 0.01f);
}

}  // namespace
}  // namespace afus
