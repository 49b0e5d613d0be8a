// Boxes and props: the hang box, the bounded box, the friction switch, the
// sliding cube, the box holder and the props.
#include "objects/push/boxes.h"
#include "objects/push/props.h"
#include "platform/audio/audio_source.h"
#include "push_fixture.h"

namespace afus::test {
namespace {

using Boxes = PushStage;

TEST_F(Boxes, BoxJumppHangsThePlayerBelowThePointOfItsFacing) {
    Object& box = thing("Box", {6.5f, 1.5f, -0.98f});
    Object& left = thing("HangLeft", {6, 3, -0.98f}, &box);
    Object& right = thing("HangRight", {7, 3, -0.98f}, &box);
    auto& hang = box.add_component<BoxJumpp>();
    hang.play = &hero;
    hang.player = &animator;
    hang.gg = &movement;
    hang.POIN1 = &left;
    hang.POIN2 = &right;
    struct Case {
        bool right;
        Vec3 at;
    };
    // Facing right hangs from the left point: 6 - 0.5 = 5.5 across and 3 - 3 = 0 in height. Facing
    // left takes the right point: 7 + 0.6 = 7.6. The two side offsets differ, so one cannot be had
    // by mirroring the other.
    for (const Case& c : {Case{true, {5.5f, 0, -0.98f}}, Case{false, {7.6f, 0, -0.98f}}}) {
        SCOPED_TRACE(c.right);
        animator.play("sotiRun");
        hero.transform().set_position({3, 1, -0.98f});
        face_right(c.right);
        // The animator state changes within the call, the position through a delayed move: at
        // 0.005 s it is still pending, at 0.015 s it is done.
        hang.SoTiBox();
        EXPECT_TRUE(animator.is_in_state("AyiSor4"));
        // 0.01 s later, not at once.
        EXPECT_EQ(hero.transform().position(), (Vec3{3, 1, -0.98f}));
        frames(1, 0.005f);
        EXPECT_EQ(hero.transform().position(), (Vec3{3, 1, -0.98f}));
        frames(1, 0.01f);
        EXPECT_NEAR(distance(hero.transform().position(), c.at), 0, 1e-5f);
    }
}

TEST_F(Boxes, BoxPhysicsKeepsItsStretchAndItsTilt) {
    Object& box = thing("Box", {3150, 5, 0});
    box.add_component<BoxCollider>();
    auto& body = box.add_component<RigidBody>();
    body.set_use_gravity(false);
    auto& bounded = box.add_component<BoxPhysics>();
    bounded.mass = 3;
    // Start-up runs in this frame and copies mass to the body, so mass has to be set before it.
    frames(1);
    EXPECT_FLOAT_EQ(body.mass(), 3);
    EXPECT_FLOAT_EQ(box.get_component<BoxCollider>()->material().static_friction, 0.5f);
    EXPECT_FLOAT_EQ(box.get_component<BoxCollider>()->material().bounciness, 0.5f);

    struct Case {
        float x, tilt, x_after, tilt_after;
    };
    // X is held between 3144.97 and 3167.02 and the tilt between -45 and 45, independently of each
    // other: the first case limits X and keeps -10, the third limits 50 and keeps X.
    for (const Case& c : {Case{3170, -10, 3167.02f, -10}, Case{3100, -50, 3144.97f, -45}, Case{3150, 50, 3150, 45},
                          Case{3150, 44, 3150, 44}}) {
        SCOPED_TRACE(c.tilt);
        box.transform().set_position({c.x, 5, 0});
        box.transform().set_local_euler_angles({0, 0, c.tilt});
        frames(1);
        EXPECT_FLOAT_EQ(x_of(box), c.x_after);
        float z = box.transform().local_euler_angles().z;
        // The angle can be read back in 0 to 360 form, so 350 becomes -10 before the comparison.
        if (z > 180) z -= 360;
        EXPECT_NEAR(z, c.tilt_after, 1e-3f);
    }
}

TEST_F(Boxes, BoxPhysicsFallsWithTwiceTheGravity) {
    Object& box = thing("Box", {3150, 50, 0});
    box.add_component<BoxCollider>();
    auto& body = box.add_component<RigidBody>();
    box.add_component<BoxPhysics>();
    steps(50);  // one second
    // Gravity is left on in this test. 50 steps of 0.02 s at twice 9.81 give 19.62 downwards.
    EXPECT_NEAR(body.velocity().y, 2 * -9.81f, 0.2f);
}

TEST_F(Boxes, BoxGrabberGoesFrictionlessOnlyWhileThePlayerTouches) {
    Object& box = thing("Box", {});
    auto& collider = box.add_component<BoxCollider>();
    collider.set_material({.dynamic_friction = 0.8f, .static_friction = 0.9f});
    auto& grabber = box.add_component<BoxGrabber>();
    Object& other = thing("Rock", {});
    Collider& rock = other.add_component<BoxCollider>();
    Collider& body = hero.add_component<CapsuleCollider>();
    Collider& body2 = hero.add_component<BoxCollider>();
    // Builds a contact by hand, so the handlers can be called without physics and in whatever
    // order the test needs.
    auto touch = [&](Collider& who) { return Collision{.collider = &who, .object = &who.object(), .own_collider = &collider}; };

    grabber.on_collision_enter(touch(rock));
    EXPECT_FLOAT_EQ(collider.material().static_friction, 0.9f);
    grabber.on_collision_enter(touch(body));
    EXPECT_FLOAT_EQ(collider.material().static_friction, 0);
    EXPECT_FLOAT_EQ(collider.material().dynamic_friction, 0);
    // A second player collider must not be taken for the original.
    grabber.on_collision_enter(touch(body2));
    // The first hero collider still touches, so one exit must not restore the friction. The saved
    // 0.9 and 0.8 come back with the last one.
    grabber.on_collision_exit(touch(body2));
    EXPECT_FLOAT_EQ(collider.material().static_friction, 0);
    grabber.on_collision_exit(touch(body));
    EXPECT_FLOAT_EQ(collider.material().static_friction, 0.9f);
    EXPECT_FLOAT_EQ(collider.material().dynamic_friction, 0.8f);
    grabber.on_collision_exit(touch(body));  // an end without a begin changes nothing
    EXPECT_FLOAT_EQ(collider.material().static_friction, 0.9f);
}

TEST_F(Boxes, CubeSlidingSlidesOnStoneStopsForThePushAndOnFlat) {
    Object& stone = thing("Stone", {0, -0.5f, 0});
    stone.set_tag("Hajera");
    stone.add_component<BoxCollider>().set_size({20, 1, 3});
    // Neither surface has friction, so the speed measured below comes from the push of CubeSliding
    // alone.
    stone.get_component<BoxCollider>()->set_material({.dynamic_friction = 0, .static_friction = 0});
    Object& cube = thing("Cube", {0, 0.5f, 0});
    cube.add_component<BoxCollider>().set_material({.dynamic_friction = 0, .static_friction = 0});
    auto& body = cube.add_component<RigidBody>();
    body.set_use_gravity(false);  // on start the cube turns gravity on itself
    body.set_constraints(RigidBody::FreezeRotation);
    auto& slide = cube.add_component<CubeSliding>();
    slide.rb = &body;
    slide.anim = &animator;
    steps(25);
    EXPECT_TRUE(body.use_gravity());
    EXPECT_NEAR(body.velocity().x, 2.5f, 0.1f);  // 5 m/s^2 for 0.5 s
    animator.play("dhagar");
    // One step is enough, because the speed is cleared and not braked. The 10 steps after it then
    // start from rest: 5 * 0.2 = 1.0.
    steps(1);
    EXPECT_FLOAT_EQ(body.velocity().x, 0);
    animator.play("Blend Tree");
    steps(10);
    EXPECT_NEAR(body.velocity().x, 1.0f, 0.1f);

    // "مسطحة" stops it whatever the player does; an untagged floor neither pushes nor stops.
    stone.set_tag("مسطحة");
    // The animator is still in "Blend Tree", in which the cube has just been sliding, so the stop
    // comes from the tag.
    steps(1);
    EXPECT_FLOAT_EQ(body.velocity().x, 0);
    stone.set_tag("Untagged");
    // Given by hand because the cube stands still. Five steps of pushing would add 5 * 0.1 = 0.5
    // and a stop would clear it, so 1 has to survive.
    body.set_velocity({1, 0, 0});
    steps(5);
    EXPECT_NEAR(body.velocity().x, 1, 0.01f);
}

TEST_F(Boxes, JjjTakesAFlatBoxIntoTheHolder) {
    Object& holder = thing("Holder", {0, 3, 0});
    Object& from = thing("GrabDetect", {0, 1, 0});
    Object& grabber_object = thing("Grabber", {});
    auto& grabber = grabber_object.add_component<jjj>();
    grabber.grabDetect = &from;
    grabber.BoxHolder = &holder;
    // The search starts at (0, 1, 0) and reaches 2 units, so the crate at X 1.5 lies within it at
    // the same height.
    grabber.rayDisk = 2;
    Object& crate = thing("Crate", {1.5f, 1, 0});
    crate.add_component<BoxCollider2D>();
    auto& body = crate.add_component<RigidBody>();
    // Without gravity the crate stays at that height until it is taken.
    body.set_use_gravity(false);

    frames(1);  // not tagged "Box": left alone
    EXPECT_EQ(crate.parent(), nullptr);
    crate.set_tag("Box");
    // A negative X scale turns the search to the other side. This check has to come before the
    // taking, or the crate would already hang in the holder.
    grabber_object.transform().set_local_scale({-1, 1, 1});  // looking the other way
    frames(1);
    EXPECT_EQ(crate.parent(), nullptr);
    grabber_object.transform().set_local_scale({1, 1, 1});
    frames(1);
    EXPECT_EQ(crate.parent(), &holder);
    EXPECT_EQ(crate.transform().position(), (Vec3{0, 3, 0}));
    // A kinematic body is no longer moved by forces, so the crate can follow its new parent.
    EXPECT_TRUE(body.is_kinematic());
}

// ---------------------------------------------------------------- props
using Props = PushStage;

TEST_F(Props, RotationWatcherSetsTheAirGravityByTheTilt) {
    Object& lever = thing("Lever", {});
    Object& air = thing("Air", {});
    auto& gravity = air.add_component<AirGravityXOnly>();
    gravity.set_enabled(false);
    auto& watcher = air.add_component<RotationWatcher>();
    watcher.oo = &gravity;
    frames(1);  // without a target: nothing
    EXPECT_FLOAT_EQ(gravity.maxAirGravityX, 20);
    watcher.targetObject = &lever;
    struct Case {
        float z, gravity;
    };
    // -70 counts as 290 and gives -180, while 291.3, just 1.3 degrees away, gives 0. Each case
    // expects another value than the one before it, so a result left over from the previous frame
    // would fail.
    for (const Case& c : {Case{290, -180}, Case{316, -30}, Case{312, 0}, Case{-70, -180}, Case{291.3f, 0}}) {
        SCOPED_TRACE(c.z);
        lever.transform().set_euler_angles({0, 0, c.z});
        frames(1);
        EXPECT_FLOAT_EQ(gravity.maxAirGravityX, c.gravity);
    }
}

TEST_F(Props, ReleasedPropWarnsForEachMissingPieceAndActsOnEveryEntry) {
    Object& zone = thing("Zone", {});
    auto& release = zone.add_component<ActivateRigidbodyOnTrigger>();
    Collider& body = hero.add_component<CapsuleCollider>();
    // Neither reference is set yet. The first missing one must not end the call, or the second
    // warning would be lost.
    release.on_trigger_enter(body);
    EXPECT_EQ(log.count("⚠️ لم يتم تعيين RigidBody في ActivateRigidbodyOnTrigger"), 1u);
    EXPECT_EQ(log.count("⚠️ لم يتم تعيين AudioSource في ActivateRigidbodyOnTrigger"), 1u);

    Object& rock = thing("Rock", {});
    auto& rock_body = rock.add_component<RigidBody>();
    rock_body.set_is_kinematic(true);
    // Inactive as well as kinematic, so that the activation and the release can both be seen.
    rock.set_active(false);
    auto& sound = zone.add_component<AudioSource>();
    sound.clip = AssetRef{"generated:hit"};
    release.targetRigidbody = &rock_body;
    release.audioSource = &sound;
    Object& stranger = thing("Stranger", {});
    release.on_trigger_enter(stranger.add_component<BoxCollider>());
    EXPECT_FALSE(rock.active_self());
    release.on_trigger_enter(body);
    EXPECT_TRUE(rock.active_self());
    EXPECT_FALSE(rock_body.is_kinematic());
    EXPECT_TRUE(sound.is_playing());
    // Undone by hand to show that the trigger has no one-time latch: the next entry releases the
    // body again.
    rock_body.set_is_kinematic(true);
    release.on_trigger_enter(body);
    EXPECT_FALSE(rock_body.is_kinematic());
}

TEST_F(Props, WindDepthAndHeavyBody) {
    Object& wind = thing("Wind", {});
    Object& fan = thing("Fan", {});
    auto& toggle = fan.add_component<windddd>();
    toggle.winddd = &wind;
    // The toggle starts with on false, so the first step switches the wind off. It acts in the
    // fixed step, which is why steps() drives it here.
    steps(1);
    EXPECT_FALSE(wind.active_self());
    toggle.on = true;
    steps(1);
    EXPECT_TRUE(wind.active_self());
    // A clip's event reaches `on` by name; the wind follows at the next step.
    EXPECT_TRUE(toggle.call_method("SetOn", Value::boolean(false)));
    EXPECT_TRUE(wind.active_self());
    steps(1);
    EXPECT_FALSE(wind.active_self());

    Object& prop = thing("Prop", {1, 2, 3});
    prop.add_component<facrounee>();
    frames(1);
    EXPECT_EQ(prop.transform().position(), (Vec3{1, 2, -0.94f}));

    Object& heavy = thing("Heavy", {0, 100, 0});
    heavy.add_component<BoxCollider>();
    auto& body = heavy.add_component<RigidBody>();
    body.set_use_gravity(false);
    heavy.add_component<RigidbodyScript>();
    // With gravity off the whole speed is the script's own: 100 * 10 * 0.02 = 20.
    steps(10);  // 0.2 s at 100 m/s^2
    EXPECT_NEAR(body.velocity().y, -20, 0.1f);
    EXPECT_TRUE(log.contains_fragment("Velocity: (0.00, -"));
    EXPECT_TRUE(log.contains("Angular Velocity: (0.00, 0.00, 0.00)"));
}

TEST_F(Props, ObjectSideCheckerTellsTheSides) {
    Object& thing_object = thing("Thing", {});
    auto& sides = thing_object.add_component<ObjectSideChecker>();
    sides.player = &hero;
    struct Case {
        Vec3 at;
        bool right, left, above, below;
    };
    // The two axes are judged apart, so (-2, -2) is left and below at once. An offset of 0.05
    // falls within a tolerance and counts as neither side.
    for (const Case& c : {Case{{2, 0, 0}, true, false, false, false}, Case{{-2, -2, 0}, false, true, false, true},
                          Case{{0.05f, 2, 0}, false, false, true, false}, Case{{0, 0, 0}, false, false, false, false}}) {
        hero.transform().set_position(c.at);
        frames(1);
        EXPECT_EQ(sides.isPlayerOnRight, c.right);
        EXPECT_EQ(sides.isPlayerOnLeft, c.left);
        EXPECT_EQ(sides.isPlayerAbove, c.above);
        EXPECT_EQ(sides.isPlayerBelow, c.below);
    }
}

}  // namespace
}  // namespace afus::test
