// The small components placed on level objects and beside the player: the
// roll limiter, the side detectors, the turn zone, the scripted carrier, the
// wall climber, and the names every scene file uses.
#include <cmath>

#include "platform/core/value.h"
#include "player/capsule_gravity.h"
#include "player/charicter_controler.h"
#include "player/graviti.h"
#include "player/ground_checks.h"
#include "player/jump_trigger.h"
#include "player/limit_z_rotation.h"
#include "player/other_script.h"
#include "player/player_movement.h"
#include "player/position_walkkk.h"
#include "player/register.h"
#include "player/rotate_player_on_enter.h"
#include "player/screen_key.h"
#include "player/side_detectors.h"
#include "player/wall_climb.h"
#include "player_fixture.h"

namespace afus {
namespace {

// The roll limiter test does not use this: it steps 0.02 s, the length of its physics step.
constexpr float kDt = test::kFrame;

// ---------------------------------------------------------------- LimitZRotation
TEST(LimitZRotation, CorrectsOnlyPastFortyFiveAndStopsAtTwenty) {
    struct Case {
        float roll;
        int correcting_steps;  // physics steps that shrink the roll by 10 %
    };
    // 46 x 0.9^8 = 19.8: eight steps, then the ninth sees it within 20.
    for (Case c : {Case{30, 0}, Case{45, 0}, Case{46, 8}, Case{-46, 8}, Case{120, 18}}) {
        SCOPED_TRACE(c.roll);
        LogCapture quiet;
        World world;
        // The physics step and the frame are both 0.02 s, so each step_frame runs one physics step
        // and the loop index below counts physics steps.
        world.time().fixed_delta_time = 0.02f;
        Object& crate = world.create_object("Crate");
        crate.transform().set_position({0, 10, 0});
        crate.transform().set_euler_angles({0, 30, c.roll});
        crate.add_component<BoxCollider>();
        crate.add_component<RigidBody>().set_use_gravity(false);
        auto& limit = crate.add_component<LimitZRotation>();
        // The roll shrinks to nine tenths on each correcting step. From 120, 17 steps leave 120 x
        // 0.9^17 = 20.01, still just over 20, so an 18th is needed and ends at 18.01. A roll of 30
        // is above 20 too, but it never passed 45, so no correction starts.
        float expected = c.roll;
        // The longest correction takes 18 steps. The rest of the 40 check that the roll then holds
        // still and does not go on towards zero.
        for (int step = 0; step < 40; ++step) {
            world.step_frame(0.02f);
            if (step < c.correcting_steps) expected *= 0.9f;
            // Euler angles can read back between 0 and 360, so a roll of -46 may appear as 314.
            // GetZAngle turns 314 into -46, which can be compared with expected.
            const float roll = LimitZRotation::GetZAngle(crate.transform().euler_angles().z);
            ASSERT_NEAR(roll, expected, 0.01f) << "step " << step;
            ASSERT_NEAR(crate.transform().euler_angles().y, 30, 0.01f) << "yaw is kept";
        }
        EXPECT_FALSE(limit.isCorrecting);
    }
}

TEST(LimitZRotation, GetZAngleMapsToPlusMinusOneEighty) {
    struct Case {
        float raw, mapped;
    };
    // 180 itself is kept, and larger angles have 360 taken off: 180.5 becomes -179.5 and 359
    // becomes -1.
    for (Case c : {Case{0, 0}, Case{180, 180}, Case{180.5f, -179.5f}, Case{359, -1}, Case{45, 45}})
        EXPECT_FLOAT_EQ(LimitZRotation::GetZAngle(c.raw), c.mapped) << c.raw;
}

// ---------------------------------------------------------------- side detectors
TEST(SideDetectors, CheckPlayerSideLogsItsVerdictEveryFrame) {
    struct Case {
        Vec3 player;
        const char* line;
        bool right, left;
    };
    // The lines say that the player is on the right, on the left, or directly in front of or
    // behind the cube. An offset of 0.05 sideways with 2 ahead still counts as directly in front,
    // and so does no offset at all, where there is no direction to measure.
    for (Case c : {Case{{2, 0, 0}, "اللاعب على اليمين", true, false},
                   Case{{-2, 0.5f, 0}, "اللاعب على اليسار", false, true},
                   Case{{0.05f, 0, 2}, "اللاعب أمام أو خلف المكعب مباشرة", false, false},
                   Case{{0, 0, 0}, "اللاعب أمام أو خلف المكعب مباشرة", false, false}}) {
        SCOPED_TRACE(c.line);
        LogCapture log;
        World world;
        Object& cube = world.create_object("Cube");
        Object& player = world.create_object("Player");
        player.transform().set_position(c.player);
        auto& side = cube.add_component<CheckPlayerSide>();
        side.player = &player;
        for (int i = 0; i < 3; ++i) world.step_frame(kDt);
        EXPECT_EQ(log.count(c.line), 3u);
        EXPECT_EQ(log.lines().size(), 3u) << "one line a frame";
        EXPECT_EQ(side.isPlayerOnRight, c.right);
        EXPECT_EQ(side.isPlayerOnLeft, c.left);

        // This detector joins only after the lines have been counted, so anything it might log
        // cannot disturb the count of three.
        auto& relative = cube.add_component<PlayerRelativeSide>();
        relative.player = &player;
        // This frame lets the detector start and keep the cube's axes before the cube is turned.
        // After the half turn the cube's live right axis points the other way, so a detector that
        // read it afresh would call a player at x = 2 left.
        world.step_frame(kDt);
        cube.transform().set_euler_angles({0, 180, 0});  // after its start: the kept axis still counts
        world.step_frame(kDt);
        // For a player straight ahead the test does not fix which side is reported. It asks only
        // that exactly one flag is set, whereas CheckPlayerSide clears both in that case.
        if (c.right || c.left) {
            EXPECT_EQ(relative.isRight, c.right);
        }
        EXPECT_NE(relative.isRight, relative.isLeft);
    }
}

// ---------------------------------------------------------------- RotatePlayerOnEnter
TEST(RotatePlayerOnEnter, ATurnZoneTurnsThePlayerHalfWayRound) {
    LogCapture quiet;
    World world;
    Object& player = world.create_object("Player");
    player.transform().set_euler_angles({0, 90, 0});
    auto& turn = player.add_component<RotatePlayerOnEnter>();
    Object& wall = world.create_object("Wall");
    BoxCollider& wall_box = wall.add_component<BoxCollider>();
    Object& zone = world.create_object("Zone");
    zone.set_tag("TurnZone");
    BoxCollider& zone_box = zone.add_component<BoxCollider>();
    zone_box.set_is_trigger(true);

    // The untagged wall goes first, while shouldRotate is still clear. After the zone's entry the
    // flag would be set already and the check would say nothing.
    turn.on_trigger_enter(wall_box);
    EXPECT_FALSE(turn.shouldRotate) << "untagged volumes do nothing";
    turn.on_trigger_enter(zone_box);
    ASSERT_TRUE(turn.shouldRotate);
    int frames = 0;
    // The component clears shouldRotate itself when the turn is done. The cap of 600 frames keeps
    // a turn that never finishes from hanging the test.
    while (turn.shouldRotate && frames < 600) {
        world.step_frame(kDt);
        ++frames;
    }
    EXPECT_FALSE(turn.shouldRotate);
    EXPECT_GT(frames, 10) << "a blend over frames, not a snap";
    // The player starts at yaw 90, and half a turn more gives 90 + 180 = 270.
    EXPECT_NEAR(player.transform().euler_angles().y, 270, 1e-3f);
    EXPECT_NEAR(player.transform().euler_angles().x, 0, 1e-3f);
}

// ---------------------------------------------------------------- PositionWalkkk
TEST(PositionWalkkk, CarriesThePlayerFromItsWindowToTheEnd) {
    LogCapture quiet;
    World world;
    Object& cart = world.create_object("Cart");
    cart.transform().set_position({180, 0, 0});
    Object& player = world.create_object("Player");
    player.transform().set_position({179, 0.5f, -0.98f});
    Object& script = world.create_object("Script");
    auto& carrier = script.add_component<PositionWalkkk>();
    carrier.ziz = &cart;
    carrier.player = &player;

    // The pick-up takes two frames: the first only sets playerAdo, and the second makes the player
    // a child of the cart and sets the speed.
    world.step_frame(kDt);
    EXPECT_TRUE(carrier.playerAdo) << "both in their windows";
    EXPECT_EQ(player.parent(), nullptr);
    world.step_frame(kDt);
    EXPECT_EQ(player.parent(), &cart);
    EXPECT_FLOAT_EQ(carrier.speed, 0.06f);
    int frames = 0;
    while (carrier.playerAdo && frames < 1000) {
        world.step_frame(kDt);
        ++frames;
    }
    EXPECT_GT(cart.transform().position().x, 197);
    // The player starts at 179 and the cart at 180, a gap of -1. As a child of the cart the player
    // keeps that gap over the whole ride.
    EXPECT_NEAR(player.transform().position().x - cart.transform().position().x, -1, 1e-3f) << "rode along";
    // Letting go is also one frame behind: playerAdo is already false, and this frame clears the
    // parent and the speed.
    world.step_frame(kDt);
    EXPECT_EQ(player.parent(), nullptr);
    EXPECT_FLOAT_EQ(carrier.speed, 0);
    const float x = cart.transform().position().x;
    world.step_frame(kDt);
    EXPECT_FLOAT_EQ(cart.transform().position().x, x) << "at rest";
}

// At the end of its own ride the carrier clears the player's parent, as the test above shows. It
// must not do so when the parent is some other object, or carriers sharing a level would pull the
// player off each other.
TEST(PositionWalkkk, LeavesAPlayerThatAnotherCarrierHolds) {
    LogCapture quiet;
    World world;
    Object& cart = world.create_object("Cart");
    Object& lift = world.create_object("Lift");
    Object& player = world.create_object("Player", &lift);
    Object& script = world.create_object("Script");
    auto& carrier = script.add_component<PositionWalkkk>();
    carrier.ziz = &cart;
    carrier.player = &player;
    world.step_frame(kDt);
    EXPECT_EQ(player.parent(), &lift);
}

// ---------------------------------------------------------------- WallClimb
TEST(WallClimb, ClimbsWhileTheKeyIsHeldAgainstAWall) {
    LogCapture quiet;
    World world;
    Object& climber = world.create_object("Climber");
    climber.transform().set_position({0, 5, 0});
    auto& capsule = climber.add_component<CharacterCapsule>();
    capsule.set_center({0, 1, 0});
    auto& climb = climber.add_component<WallClimb>();
    climb.wallLayer = LayerMask::everything();
    Object& wall = world.create_object("Wall");
    wall.transform().set_position({0, 5, 0.9f});  // face 0.8 m ahead
    // The wall is 20 high around y = 5 and so reaches up to 15, which leaves wall in front of the
    // climber for the whole climb.
    wall.add_component<BoxCollider>().set_size({4, 20, 0.2f});

    // The key is not down yet, so this frame takes the falling branch although the wall is within
    // reach.
    world.step_frame(kDt);
    EXPECT_FALSE(climb.isClimbing);
    EXPECT_NEAR(climb.velocity.y, -9.81f * kDt, 1e-5f) << "one frame of gravity, not accumulated";
    world.system<InputSystem>().feed_key("W", true);
    // The start height is read after the falling frame, so that drop does not count. The expected
    // rise covers all 30 frames at 3 units a second, so the key must already work on the first of
    // them.
    const float y0 = climber.transform().position().y;
    for (int i = 0; i < 30; ++i) world.step_frame(kDt);
    EXPECT_TRUE(climb.isClimbing);
    EXPECT_NEAR(climber.transform().position().y - y0, 3 * 30 * kDt, 1e-3f);
}

TEST(WallClimb, TheClimbKeyIsWrittenByItsName) {
    register_player_components();
    const TypeInfo* type = TypeRegistry::instance().find("WallClimb");
    ASSERT_TRUE(type);
    const FieldInfo* field = type->find_field("climbKey");
    ASSERT_TRUE(field);
    // This instance belongs to no object. That is enough here, since the test only reads and
    // writes its field through the type's description.
    WallClimb climb;
    EXPECT_EQ(field->get(&climb).as_int(), static_cast<int>(Key::W));
    for (int k = 0; k < kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        // set() returns an error text, and an empty one means success. Each key is written by the
        // name key_name gives it, so a key whose name is not accepted fails here.
        EXPECT_EQ(field->set(&climb, Value::string(key_name(key))), "") << key_name(key);
        EXPECT_EQ(climb.climbKey, key) << key_name(key);
    }
    // Key names are case-sensitive: "W" is accepted, while "w" gives an error.
    EXPECT_NE(field->set(&climb, Value::string("w")), "");
}

// ---------------------------------------------------------------- ScreenKey
// The button's press and release are the key's; a second press, a release
// of a key it does not hold, and hiding the button all leave no key stuck.
TEST(ScreenKey, HoldsItsKeyFromPressToReleaseOrHiding) {
    LogCapture quiet;
    World world;
    Object& button = world.create_object("Button");
    auto& screen = button.add_component<ScreenKey>();
    screen.key = Key::W;
    InputSystem& input = world.system<InputSystem>();

    screen.Press();
    // The button feeds the input system, and the test reads the key's new state after a stepped
    // frame.
    world.step_frame(kDt);
    EXPECT_TRUE(input.key_pressed(Key::W));
    screen.Press();
    world.step_frame(kDt);
    EXPECT_TRUE(input.key_held(Key::W));
    EXPECT_FALSE(input.key_pressed(Key::W)) << "a second press is no new press";
    screen.Release();
    world.step_frame(kDt);
    EXPECT_TRUE(input.key_released(Key::W));
    EXPECT_FALSE(input.key_held(Key::W));

    // The keyboard's own W is neither pressed again nor let go by the button.
    input.feed_key("W", true);
    world.step_frame(kDt);
    // The keyboard already holds W, so the button does not take it and held stays false. That is
    // what makes the Release below do nothing; otherwise it would let go of a key the user is
    // still pressing.
    screen.Press();
    EXPECT_FALSE(screen.held);
    screen.Release();
    world.step_frame(kDt);
    EXPECT_TRUE(input.key_held(Key::W));
    input.feed_key("W", false);
    world.step_frame(kDt);
    screen.Press();  // the frame W went up: the key's own echo, not a press
    EXPECT_FALSE(screen.held);
    // One more frame gets past the one in which W went up, so the next Press is taken as a real
    // one.
    world.step_frame(kDt);

    screen.Press();
    world.step_frame(kDt);
    // No Release follows in this test, so hiding the button has to let the key go by itself.
    button.set_active(false);
    world.step_frame(kDt);
    EXPECT_FALSE(input.key_held(Key::W)) << "hidden while held: let go";
    EXPECT_FALSE(screen.held);
}

// ---------------------------------------------------------------- names
// Scene files name these components, fields and entry points.
TEST(PlayerNames, EveryComponentIsRegisteredWithItsFieldsAndEntryPoints) {
    // Registration has to come before the lookups, which search the registry by name.
    register_player_components();
    for (const char* name :
         {"PlayerMovement", "CharicterControler", "WalkTast", "RotatePlayerOnEnter", "LimitZRotation", "WallClimb",
          "PlayerRelativeSide", "CheckPlayerSide", "WalkScript", "PositionWalkkk", "OtherScript", "Graviti",
          "GroundCheckWithRaycast", "PlayerGroundCheck", "RaycastJump", "JumpTrigger", "AirGravityXOnly", "FasterFall",
          "StableFall", "GravityController", "GravityObjct", "GravityHandler", "ScreenKey"})
        EXPECT_TRUE(TypeRegistry::instance().find(name)) << name;

    // Every reference and setting a level wires, by name.
    struct Fields {
        const char* type;
        std::vector<const char*> fields;
    };
    for (const Fields& f : std::vector<Fields>{
             {"PlayerMovement", {"aceclaration", "Speedrotation", "rr", "Player", "rotBack"}},
             {"CharicterControler", {"playr", "controller", "PP"}},
             {"WalkTast", {"maximumSpeed", "rotationSpeed", "jumpSpeed", "jumpButtonGracePeriod", "characterController",
                           "ySpeed", "originalStepOffset"}},
             {"RotatePlayerOnEnter", {"triggerTag", "rotationAngle", "rotationSpeed", "shouldRotate", "targetRotation"}},
             {"LimitZRotation", {"maxZRotation", "cancelCorrectionAngle", "returnSpeed", "rb", "isCorrecting"}},
             {"WallClimb",
              {"climbSpeed", "wallCheckDistance", "wallLayer", "climbKey", "controller", "velocity", "isClimbing"}},
             {"PlayerRelativeSide", {"player", "isRight", "isLeft", "initialRight", "initialForward"}},
             {"CheckPlayerSide", {"player", "isPlayerOnRight", "isPlayerOnLeft"}},
             {"WalkScript", {"speed", "rotationSpeed", "rb"}},
             {"PositionWalkkk", {"speed", "ziz", "player", "playerAdo"}},
             {"Graviti", {"Gravity", "velovity", "GravitiActiv", "gravityyy", "CC", "player"}},
             {"GroundCheckWithRaycast",
              {"groundCheckDistance", "rayOffset", "agheli", "controller", "groundLayer", "isGrounded", "pjlayer"}},
             {"PlayerGroundCheck", {"controller", "onGround", "player"}},
             {"RaycastJump", {"player", "dastons", "layermask", "soti"}},
             {"JumpTrigger",
              {"jumpAnimName", "secondAnimName", "triggerThreshold", "anim", "oo", "waitForJumpEnd", "Player",
               "audioSource", "op"}},
             {"AirGravityXOnly",
              {"airGravityXIncreaseRate", "maxAirGravityX", "extraGravityY", "groundCheckDistance", "airGravityX",
               "isGrounded"}},
             {"GravityController", {"gravity", "fallMultiplier", "terminalVelocity", "verticalVelocity"}},
             {"GravityObjct", {"gravity", "groundCheckDistance", "velocity", "groundMask", "isGrounded"}},
             {"GravityHandler", {"gravity", "verticalVelocity"}},
             {"OtherScript", {"AknoCam"}},
             {"FasterFall", {"extraGravity"}},
             {"StableFall", {"gravityMultiplier"}}}) {
        const TypeInfo* type = TypeRegistry::instance().find(f.type);
        // A missing type stops the test here, because the next line uses the pointer.
        ASSERT_TRUE(type) << f.type;
        for (const char* name : f.fields) EXPECT_TRUE(type->find_field(name)) << f.type << "." << name;
    }

    struct Method {
        const char* type;
        const char* method;
    };
    // The result of find is used without a check. That holds because the types named here are also
    // in the field table above, where ASSERT_TRUE has already stopped the test if one was missing.
    // A method of a type outside that table would need its own check.
    for (Method m : {Method{"PlayerMovement", "jump"}, Method{"PlayerMovement", "jumpSoti"},
                     Method{"CharicterControler", "MorteControler"}, Method{"Graviti", "gravtt"},
                     Method{"GroundCheckWithRaycast", "affffus"}})
        EXPECT_TRUE(TypeRegistry::instance().find(m.type)->find_method(m.method)) << m.type << "." << m.method;
}

}  // namespace
}  // namespace afus
