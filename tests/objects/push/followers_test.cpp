// Message-driven and grab followers, and the small supports of pushing.
#include "context/tast_aziz.h"
#include "objects/push/followers.h"
#include "objects/push/push_supports.h"
#include "push_fixture.h"

namespace afus::test {
namespace {

using Followers = PushStage;

TEST_F(Followers, ZizNouvouCarriesTheBoxForOneFrameOnlyInDhagar) {
    Object& box = thing("Box", {4, 0, 0});
    Object& carried = thing("Carried", {4.5f, 1, -0.676f});
    auto& follower = box.add_component<ZizNouvou>();
    follower.player = &hero;
    follower.BOX = &box;
    follower.BoxZiz = &carried;
    follower.rotation = 90;
    follower.pllayer = &animator;

    follower.Ouiziz();  // walking: nothing
    EXPECT_EQ(carried.parent(), nullptr);
    EXPECT_FLOAT_EQ(x_of(hero), 0);

    animator.play("dhagar");
    // One call does it all: it parents the carried object to the hero, puts him at the box's X,
    // turns him by rotation and shifts the carried object's Z by -0.3, from -0.676 to -0.976.
    follower.Ouiziz();
    EXPECT_EQ(carried.parent(), &hero);
    EXPECT_FLOAT_EQ(x_of(hero), 4);
    EXPECT_NEAR(hero.transform().euler_angles().y, 90, 1e-3f);
    EXPECT_FLOAT_EQ(carried.transform().position().z, -0.976f);
    // The late step lets go and rests it turned, at its resting depth.
    frames(1);
    // The hold ends with the frame, so to go on carrying, Ouiziz has to be called again in the
    // next one.
    EXPECT_EQ(carried.parent(), nullptr);
    EXPECT_FLOAT_EQ(carried.transform().position().z, -0.676f);
    const Vec3 e = carried.transform().euler_angles();
    EXPECT_NEAR(e.x, 90, 1e-2f);
}

TEST_F(Followers, AzizObjPicksTheFacingByItsAngleAndShowsTheHold) {
    Object& crate = thing("Crate", {0, 0, 0});
    auto& follower = crate.add_component<AzizObj>();
    Object& probe = thing("Probe", {});
    auto& aziz = probe.add_component<TastAziz>();
    // Disabled, so that tuchi keeps the value the test gives it.
    aziz.set_enabled(false);
    Object& holder = thing("Holder", {0, 0, 0}, &hero);
    Object& crate_look = thing("CrateLook", {});
    Animator& look = crate_look.add_component<Animator>();
    look.set_controller(still_controller());
    follower.player = &hero;
    follower.pp = &holder;
    follower.tt = &aziz;
    follower.ss = &movement;
    follower.box = &look;

    struct Case {
        float angle;
        bool before, after;
    };
    // Exactly 60 changes nothing, whichever way the player faced.
    for (const Case& c : {Case{30, true, false}, Case{90, false, true}, Case{60, true, true}, Case{60, false, false},
                          Case{0, true, true}}) {
        SCOPED_TRACE(c.angle);
        movement.rr = c.before;
        // Written by hand. A frame would measure AAngle anew, but none runs in this loop, so the
        // value stands when Ouiziz reads it.
        follower.AAngle = c.angle;
        follower.Ouiziz();
        EXPECT_EQ(movement.rr, c.after);
        EXPECT_EQ(crate.parent(), &holder);
        // Back to the root, so that the next case shows a new parenting and not a leftover.
        crate.set_parent(nullptr);
    }

    // After animation: back to the root at its depth; "1" free (turned back straight), "2" held.
    crate.set_parent(&holder);
    // A tilt for the late step to remove; without it the check for a straight crate would pass by
    // itself.
    crate.transform().set_local_euler_angles({0, 0, 30});
    frames(1);
    EXPECT_EQ(crate.parent(), nullptr);
    EXPECT_FLOAT_EQ(crate.transform().position().z, -1.04f);
    EXPECT_TRUE(look.is_in_state("1"));
    EXPECT_NEAR(crate.transform().euler_angles().z, 0, 1e-3f);
    // No call of Ouiziz is needed for the change: the frame step reads tuchi and picks the state.
    aziz.tuchi = true;
    frames(1);
    EXPECT_TRUE(look.is_in_state("2"));
}

TEST_F(Followers, AzizObjMeasuresFromThePlayersBackToItsPosition) {
    Object& crate = thing("Crate", {0, 0, 3});
    auto& follower = crate.add_component<AzizObj>();
    follower.player = &hero;
    // Facing +z: the back is -z, the crate's position vector +z.
    frames(1);
    EXPECT_NEAR(follower.AAngle, 180, 1e-3f);
    // The same step moved the crate to its depth, -1.04: now along the back.
    frames(1);
    EXPECT_NEAR(follower.AAngle, 0, 1e-3f);
    // The hero now faces +X and his back points to -X, while the crate's position still points to
    // -Z: a right angle.
    hero.transform().set_euler_angles({0, 90, 0});
    frames(1);
    EXPECT_NEAR(follower.AAngle, 90, 1e-3f);
}

TEST_F(Followers, ZizzzObjjctttHoldsThePlayerOnTheFacingSideInDhagar) {
    Object& crate = thing("Crate", {5, 0, 0});
    Object& carried = thing("Carried", {5, 1, 0});
    auto& follower = crate.add_component<ZizzzObjjctttt>();
    follower.playerACTOR = &hero;
    follower.BoxZiz = &carried;
    follower.pllayer = &animator;
    follower.coti = &movement;
    frames(1);
    // This depth is set by the frame step, before Ouiziz has been called at all.
    EXPECT_FLOAT_EQ(carried.transform().position().z, -0.9f);
    follower.Ouiziz();
    EXPECT_FLOAT_EQ(x_of(hero), 0);  // not in "dhagar"
    animator.play("dhagar");
    // The player is held 2.7 from the crate's X: 5 - 2.7 = 2.3 when facing right, 5 + 2.7 = 7.7
    // when facing left.
    for (const auto& [right, x] : {std::pair{true, 2.3f}, std::pair{false, 7.7f}}) {
        movement.rr = right;
        follower.Ouiziz();
        EXPECT_FLOAT_EQ(x_of(hero), x);
    }
}

TEST_F(Followers, ZizHajaFollowsFromAGrabAndReleasesOnlyInDhagar) {
    Object& stone = thing("Stone", {2, 0.5f, -0.9f});
    auto& grab = stone.add_component<ZizHaja>();
    grab.PL = &animator;
    grab.player = &hero;
    grab.ziz = &stone;
    grab.PlarDs = &hero;
    // Distons is the gap added to the hero's X, 0.5 + 2 = 2.5. ifDestans is the distance beyond
    // which the grab can end.
    grab.Distons = 2;
    grab.ifDestans = 3;
    grab.rotation = 90;
    hero.transform().set_position({0.5f, 0, 0});

    animator.play("sotiRun");
    grab.Afus();  // only from "Blend Tree"
    EXPECT_FALSE(grab.ActivZiz);
    animator.play("Blend Tree");
    grab.Afus();
    EXPECT_TRUE(grab.ActivZiz);
    EXPECT_TRUE(animator.get_bool("ziz"));
    frames(1);
    EXPECT_FLOAT_EQ(x_of(stone), 2.5f);
    EXPECT_FLOAT_EQ(stone.transform().position().y, 0.5f);
    EXPECT_FLOAT_EQ(stone.transform().position().z, -0.9f);

    // Far away outside "dhagar": it still follows; in "dhagar" it lets go.
    animator.play("sotiRun");
    // Beyond the limit of 3. The wider gap shows in the next frame as 0.5 + 5 = 5.5, and after the
    // release the stone stays at that place.
    grab.Distons = 5;
    frames(1);
    EXPECT_TRUE(grab.ActivZiz);
    EXPECT_FLOAT_EQ(x_of(stone), 5.5f);
    animator.play("dhagar");
    frames(1);
    EXPECT_FALSE(grab.ActivZiz);
    EXPECT_FALSE(animator.get_bool("ziz"));
    EXPECT_FLOAT_EQ(x_of(stone), 5.5f);
}

TEST_F(Followers, LockPositoneAndLinkPosition) {
    Object& block = thing("Block", {0, 1, 2});
    auto& lock = block.add_component<LockPositone>();
    lock.player = &hero;
    lock.ziz = &block;
    lock.Distons = -1.5f;
    // At exactly X 0 the player is taken for unplaced.
    frames(1);
    // Following would give 0 - 1.5 = -1.5, so 0 shows that the block was left alone. With the
    // player at 4 the same sum gives 2.5.
    EXPECT_FLOAT_EQ(x_of(block), 0);
    hero.transform().set_position({4, 0, 0});
    frames(1);
    EXPECT_EQ(block.transform().position(), (Vec3{2.5f, 1, 2}));

    Object& rider = thing("Rider", {6, 0, 0});
    auto& link = rider.add_component<linkPosition>();
    link.player = &hero;
    link.pp = &animator;
    struct Case {
        const char* state;
        float h;
        bool riding;
    };
    // Riding needs both "dhagar" and a pressed axis, in either direction. The second case lets go
    // for want of an axis, the third has one but the wrong state, and the fourth takes hold again.
    for (const Case& c : {Case{"dhagar", 1, true}, Case{"dhagar", 0, false}, Case{"Blend Tree", -1, false},
                          Case{"dhagar", -1, true}}) {
        SCOPED_TRACE(c.state);
        animator.play(c.state);
        axis(c.h);
        frames(1);
        EXPECT_EQ(rider.parent() == &hero, c.riding);
        EXPECT_FLOAT_EQ(x_of(rider), 6);  // the world pose is kept either way
    }
}

TEST_F(Followers, SupportsLimitLockAndSwitchColliders) {
    // limitPosition: only the player, only in "dhagar"; lower bound first.
    Object& zone = thing("Zone", {});
    auto& limit = zone.add_component<limitPosition>();
    limit.player = &hero;
    limit.PL = &animator;
    limit.limitGouch = -2;
    limit.limitDarwat = 3;
    Collider& body = hero.add_component<CapsuleCollider>();
    struct Case {
        const char* state;
        float x, after;
    };
    // X is limited to the range -2 to 3, so -5 becomes -2 and 7 becomes 3, while 1 lies inside and
    // stays. The same 7 passes untouched in "Blend Tree".
    for (const Case& c : {Case{"dhagar", -5, -2}, Case{"dhagar", 7, 3}, Case{"dhagar", 1, 1},
                          Case{"Blend Tree", 7, 7}}) {
        SCOPED_TRACE(c.x);
        animator.play(c.state);
        hero.transform().set_position({c.x, 0, 0});
        // Called directly with the hero's collider, so no real overlap or physics step is needed.
        limit.on_trigger_stay(body);
        EXPECT_FLOAT_EQ(x_of(hero), c.after);
    }

    // zizzKhafaaa: the player at the handle's X every frame.
    Object& handle = thing("Handle", {9, 2, 2});
    auto& lock = handle.add_component<zizzKhafaaa>();
    lock.Player = &hero;
    lock.poinDhagar = &handle;
    hero.transform().set_position({1, 0.5f, -0.98f});
    frames(1);
    // X alone is taken over; the handle's Y and Z do not reach the hero. The lock stays active for
    // the rest of the test, so his X is no longer free there.
    EXPECT_EQ(hero.transform().position(), (Vec3{9, 0.5f, -0.98f}));

    // coliderziiizz: its own capsule and box exactly while pushing.
    Object& push_body = thing("PushBody", {20, 0, 0});
    auto& capsule = push_body.add_component<CharacterCapsule>();
    auto& box = push_body.add_component<BoxCollider>();
    auto& colliders = push_body.add_component<coliderziiizz>();
    colliders.player = &animator;
    // The second pair matters as much as the first: colliders that were simply left on would pass
    // the "dhagar" case.
    for (const auto& [state, on] : {std::pair{"dhagar", true}, std::pair{"Blend Tree", false}}) {
        animator.play(state);
        frames(1);
        EXPECT_EQ(capsule.enabled(), on);
        EXPECT_EQ(box.enabled(), on);
    }
}

}  // namespace
}  // namespace afus::test
