// Doors, bridges and rotating mechanisms on small hand-built worlds: each
// moves by its law over time and ignores what it must ignore.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animation_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "puzzles/mechanisms/doors.h"
#include "puzzles/mechanisms/rotators.h"

namespace afus {
namespace {

// Drives doors, bridges, levers, fans, dials and flaps by hand and compares them with their law of
// motion. Animated pieces share the small controller below, whose states loop and have no
// transitions, so a state changes only when a component or a test plays another. Moving pieces are
// checked part way and at the end, which pins both speed and stopping place. Presses and trigger
// callbacks are direct calls, followed by as many frames as the motion needs. A repeated or
// unsuitable call is often slipped in to show that it is ignored.
constexpr const char* kMechanism = R"({
  "parameters": [ { "name": "Open", "type": "bool" } ],
  "layers": [ { "defaultState": "0", "states": [
    { "name": "0", "loop": true, "length": 1.0 }, { "name": "1", "loop": true, "length": 1.0 },
    { "name": "2", "loop": true, "length": 1.0 }, { "name": "5", "loop": true, "length": 1.0 } ] } ]
})";

// Gives each test its own world. The step length can be chosen, with 1/60 s as the default.
struct Mechanisms : ::testing::Test {
    void SetUp() override { register_physics_components(); }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.step_frame(dt);
    }
    // Each call makes a new object with its own animator, which begins in state "0".
    Animator& animator(const char* name) {
        std::string error;
        auto& a = world.create_object(name).add_component<Animator>();
        a.set_controller(parse_controller(kMechanism, "mechanism.controller.json", error));
        return a;
    }
    Collider& player() {
        Object& p = world.create_object("Player");
        p.set_tag("Player");
        return p.add_component<SphereCollider>();
    }
    LogCapture log;
    World world;
};

TEST_F(Mechanisms, DoorOpenerSlidesUpForGoodAndASecondPressOnlyReplaysTheLever) {
    Object& door = world.create_object("Door");
    Animator& lever = animator("Lever");
    auto& opener = world.create_object("Opener").add_component<DoorOpener>();
    opener.door = &door;
    opener.hajra = &lever;
    frames(1);
    opener.Afus();
    EXPECT_TRUE(opener.isOpening);
    // These 2 frames and the 58 below make one second, hence the 2 m. The tolerance of 0.05 m is
    // about one and a half frames of travel.
    frames(2);
    EXPECT_EQ(lever.current_state_name(), "1");
    frames(58);  // 2 m/s: 2 m up after a second
    EXPECT_NEAR(door.transform().position().y, 2.0f, 0.05f);
    // Two seconds at 2 m/s would be 4 m, so the exact 3 checks that the door stops at its limit
    // rather than running past it.
    frames(60);
    EXPECT_TRUE(opener.isOpen);
    EXPECT_EQ(door.transform().position(), (Vec3{0, 3, 0}));
    // The lever is put back to "0" first; otherwise a second play of "1" could not be told from
    // the first.
    lever.play("0");
    frames(1);
    opener.Afus();
    frames(2);
    EXPECT_EQ(lever.current_state_name(), "1");
    EXPECT_FALSE(opener.isOpening);
}

TEST_F(Mechanisms, TheRisingDoorRisesExactlyItsDistanceInItsTimeAtAnyFrameRate) {
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
        // A world for each frame rate, so no door or clock is carried over from the last one.
        World w;
        Object& door = w.create_object("Door");
        door.transform().set_position({1, 0, 0});
        auto& opener = w.create_object("Opener").add_component<opennDooooorrrr>();
        opener.door = &door;
        w.step_frame(dt);
        opener.Afus();
        // Rounded up, so the count may run one frame over a second. The tolerance below, 3 * dt /
        // 2, is what the door climbs in one frame at 3 m in 2 s: 0.05 m at 30 frames a second.
        int n = static_cast<int>(std::ceil(1.0f / dt));
        for (int i = 0; i < n; ++i) w.step_frame(dt);
        EXPECT_NEAR(door.transform().position().y, 1.5f, 3.0f * dt / 2.0f + 1e-4f) << dt;  // half way at 1 s
        // With these the run is about 3 s, well past the 2 s climb. The end position is compared
        // exactly, so the last step must land on it and not near it.
        for (int i = 0; i < 2 * n; ++i) w.step_frame(dt);
        EXPECT_EQ(door.transform().position(), (Vec3{1, 3, 0})) << dt;
        opener.Afus();  // once only
        w.step_frame(dt);
        EXPECT_EQ(door.transform().position(), (Vec3{1, 3, 0}));
    }
}

TEST_F(Mechanisms, TheTwoPartDoorOpensOnlyFromItsClosedState) {
    Animator& hh = animator("Left");
    Animator& dd = animator("Right");
    auto& door = world.create_object("Door").add_component<openDoorrrr>();
    door.hh = &hh;
    door.dd = &dd;
    // Only the right half is out of its closed state, and that must be enough to hold the left one
    // at "0" as well.
    dd.play("2");
    frames(1);
    door.Afus();
    frames(1);
    EXPECT_EQ(hh.current_state_name(), "0");
    // With both halves at "0" the same press sends both to "1".
    dd.play("0");
    frames(1);
    door.Afus();
    frames(1);
    EXPECT_EQ(hh.current_state_name(), "1");
    EXPECT_EQ(dd.current_state_name(), "1");
}

TEST_F(Mechanisms, BridgesAndWeightDoorsFollowWhatStandsInTheirVolume) {
    Animator& bridge = animator("Bridge");
    Animator& rope = animator("Rope");
    auto& jisr = world.create_object("Jisr").add_component<JisrAnim>();
    jisr.jisrAAnim = &bridge;
    jisr.A3fsss = &rope;
    Animator& door = animator("DoorUp");
    auto& up = world.create_object("Up").add_component<OpenDoorUp>();
    up.A3Fas = &door;
    Collider& p = player();
    Object& stone = world.create_object("Stone");
    stone.set_tag("facroun");
    Collider& s = stone.add_component<SphereCollider>();
    frames(1);
    // One stay call stands for the weight. The state numbers differ between the pieces: the rope
    // plays "1" under weight and "2" after it, the weight door "2" under weight and "1" after it.
    jisr.on_trigger_stay(p);
    up.on_trigger_stay(s);
    frames(1);
    EXPECT_TRUE(bridge.get_bool("Open"));
    EXPECT_EQ(rope.current_state_name(), "1");
    EXPECT_EQ(door.current_state_name(), "2");
    jisr.on_trigger_exit(p);
    up.on_trigger_exit(s);
    // Sent after the player has left, so a bridge that counted the stone would have Open set
    // again.
    jisr.on_trigger_stay(s);  // a stone is no weight for the bridge
    frames(1);
    EXPECT_FALSE(bridge.get_bool("Open"));
    EXPECT_EQ(rope.current_state_name(), "2");
    EXPECT_EQ(door.current_state_name(), "1");
}

TEST_F(Mechanisms, TheFanLeverWorksOnceTurnsAndReturnsWhileTheFanSpinsDown) {
    Object& lever = world.create_object("Lever");
    Object& marker = world.create_object("Marker");
    Object& handle_object = world.create_object("Handle");
    auto& handle = handle_object.add_component<RotateHandle>();
    Object& fan = world.create_object("Fan");
    auto& rotor = fan.add_component<Rotator>();
    Object& wind = world.create_object("Wind");
    rotor.objectToHide = &wind;
    auto& stop = lever.add_component<StopFan>();
    stop.cl = &marker;
    stop.uu = &handle;
    stop.Stop = &rotor;
    frames(1);
    // The fan is at full speed, 360, after its first frame, without being asked to turn.
    EXPECT_FLOAT_EQ(rotor.currentSpeed, 360);
    // The press hides the lever and the marker at once. Handle and fan sit on objects of their
    // own, so they go on moving after the lever is inactive.
    stop.Afus();
    EXPECT_FALSE(lever.active_self());
    EXPECT_FALSE(marker.active_self());
    // Half a second into the throw the handle stands at 45 degrees. By 91 frames, about 1.5 s, it
    // must be back at 0, so the extra Dowar call may neither restart nor prolong the throw.
    frames(30);
    EXPECT_NEAR(handle_object.transform().local_euler_angles().y, 45, 0.5f);
    handle.Dowar();  // ignored mid-throw
    frames(61);
    EXPECT_NEAR(handle_object.transform().local_euler_angles().y, 0, 0.5f);
    EXPECT_FALSE(handle.isRotating);
    frames(30);  // 2 s in: the fan has spun down (1.8 s) and its wind is gone
    EXPECT_EQ(rotor.currentSpeed, 0);
    EXPECT_FALSE(rotor.isStopping);
    EXPECT_FALSE(wind.active_self());
    // Starting again takes effect inside the call: full speed and the wind back, with no spinning
    // up.
    rotor.StartRotation();
    EXPECT_TRUE(wind.active_self());
    EXPECT_FLOAT_EQ(rotor.currentSpeed, 360);
}

TEST_F(Mechanisms, TheDialStepsBackAndForthAndIgnoresPressesWhileTurning) {
    Object& dial = world.create_object("Dial");
    auto& click = world.create_object("Click").add_component<RotateOnClick>();
    click.targetObject = &dial;
    // A press turns the dial to the angle at currentIndex and then moves the index on, turning
    // round at either end. The first press therefore goes to angle 0, where the dial already is,
    // and still takes its full time.
    click.rotationAngles = {{0, 0, 0}, {0, 0, 90}, {0, 0, 180}};
    frames(1);
    std::vector<int> visited, angles;
    for (int press = 0; press < 5; ++press) {
        // Read before the press, so it names the angle this press turns to: index 2 is visited
        // once, between the two visits to index 1.
        visited.push_back(click.currentIndex);
        click.Afus();
        // 10 + 34 frames are 0.73 s, just over the 0.7 s of turn and wait, so the next press is
        // accepted.
        frames(10);
        click.Afus();  // mid-turn: ignored
        frames(34);    // 0.5 s turn + 0.2 s wait
        EXPECT_FALSE(click.isRotating);
        // Rounded to whole degrees, because the angle read back is a float and may be slightly
        // off.
        angles.push_back(static_cast<int>(std::lround(dial.transform().euler_angles().z)));
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 1, 0}));
    EXPECT_EQ(angles, (std::vector<int>{0, 90, 180, 90, 0}));
}

TEST_F(Mechanisms, FlapsTipUnderThePlayer) {
    Object& flap = world.create_object("Flap");
    auto& back = world.create_object("Back").add_component<RotateBackAndForth>();
    back.objectToRotate = &flap;
    Object& other = world.create_object("Other");
    Object& gate = world.create_object("Gate");
    auto& gate_box = gate.add_component<BoxCollider>();
    // Begins disabled so that the trigger's enabling of it can be seen. That happens inside the
    // enter call, before any frame.
    gate_box.set_enabled(false);
    auto& once = world.create_object("Once").add_component<RotateAndSoundOnTrigger>();
    once.objectToRotate = &other;
    once.cc = &gate;
    Collider& p = player();
    frames(1);
    back.on_trigger_enter(p);
    once.on_trigger_enter(p);
    EXPECT_TRUE(gate_box.enabled());
    // Just over a second, by which both flaps have tipped to 90 degrees.
    frames(62);
    EXPECT_NEAR(flap.transform().euler_angles().x, 90, 0.5f);
    EXPECT_NEAR(other.transform().euler_angles().x, 90, 0.5f);
    back.on_trigger_enter(p);  // ignored until the flap is back
    // Another 2.5 s, enough for the first flap to come back to 0, while the other must still be at
    // 90.
    frames(120 + 32);
    EXPECT_FALSE(back.isRotating);
    EXPECT_NEAR(flap.transform().euler_angles().x, 0, 0.5f);
    EXPECT_NEAR(other.transform().euler_angles().x, 90, 0.5f);  // stays tipped
}

TEST_F(Mechanisms, TheValveWithoutASoundShutsTheTrapAndGoesInTheSameFrame) {
    Object& gas = world.create_object("Gas");
    Object& valve = world.create_object("Valve");
    auto& sakar = valve.add_component<SakarRobini>();
    sakar.gaz = &gas;
    // The valve destroys itself, so its end is read through an ObjectRef and not through the plain
    // reference.
    ObjectRef valve_ref(&valve);
    Collider& p = player();
    frames(1);
    // No audio source or clip is given, so there is no sound to wait for: the gas goes off inside
    // the call and the valve is gone after one frame.
    sakar.on_trigger_enter(p);
    EXPECT_FALSE(gas.active_self());
    frames(1);
    EXPECT_FALSE(valve_ref);
}

}  // namespace
}  // namespace afus
