// Rigid-body pushes (zizzDvelopiiiii, zizzzzFinnnnn) and their side probes.
#include "context/nn_dhagar.h"
#include "objects/push/rigid_push.h"
#include "push_fixture.h"

namespace afus::test {
namespace {

class RigidPush : public PushStage {
protected:
    Object& floor = thing("Floor", {0, -1, 0});
    Object& stone = thing("Stone", {0, 0.5f, 0});
    RigidBody& body = stone.add_component<RigidBody>();
    // A child of the stone, so the probe travels with the body it guards.
    Object& probe_object = thing("RightProbe", {0, 0.5f, 0}, &stone);
    NnZizzAdarWATT& right_probe = probe_object.add_component<NnZizzAdarWATT>();
    NnDhagar& block = hero.add_component<NnDhagar>();
    zizzDvelopiiiii& push = stone.add_component<zizzDvelopiiiii>();

    RigidPush() {
        floor.add_component<BoxCollider>().set_size({40, 1, 4});
        stone.add_component<BoxCollider>();
        // Without gravity the stone keeps its height of 0.5, so a push shows up in x alone.
        body.set_use_gravity(false);
        right_probe.set_enabled(false);  // the test raises tuchiDarwat itself
        block.set_enabled(false);
        hero.transform().set_position({-1.5f, 0, 0});
        push.playerACTOR = &hero;
        push.pllayer = &animator;
        push.coti = &movement;
        push.HH = &block;
        push.darwat = &right_probe;
        // Where the player is held relative to the stone: 1.5 m to its left when facing right, 1.5
        // m to its right when facing left.
        push.DsDarwat = -1.5f;
        push.DsGoch = 1.5f;
        // Pushes work only in this state. It loops with no exit, so it lasts until a test plays
        // another.
        animator.play("dhagar");
        face_right(true);
    }
};

TEST_F(RigidPush, TheStickMovesTheBodyAlongXWithThePlayerAtItsOffset) {
    axis(0.5f);
    frames(30, 0.02f);
    // 0.5 of stick at 2 m/s for 0.6 s.
    EXPECT_NEAR(x_of(stone), 0.6f, 0.03f);
    EXPECT_NEAR(stone.transform().position().y, 0.5f, 1e-3f);
    EXPECT_NEAR(x_of(hero), x_of(stone) - 1.5f, 0.03f);
    face_right(false);
    axis(-1);
    frames(10, 0.02f);
    // Full stick to the left for 10 frames of 0.02 s: 0.6 - 2 * 0.2 = 0.2. The hero has changed
    // sides with his facing and now stands near 0.2 + 1.5 = 1.7.
    EXPECT_NEAR(x_of(stone), 0.2f, 0.03f);
    EXPECT_NEAR(x_of(hero), x_of(stone) + 1.5f, 0.05f);
}

// The cases share one stone, so each measures from its own start. The leftward push comes last, so
// its motion cannot run on into a case that expects none.
TEST_F(RigidPush, ARightSideHitRefusesAllButLeftwardPushes) {
    right_probe.tuchiDarwat = true;
    struct Case {
        float h;
        bool moves;
    };
    for (const Case& c : {Case{1, false}, Case{0, false}, Case{-1, true}}) {
        SCOPED_TRACE(c.h);
        const float before = x_of(stone);
        axis(c.h);
        frames(5, 0.02f);
        // A free push covers 2 * 0.1 = 0.2 m in these five frames, well past the 0.05 that counts
        // as moving. A stick at rest counts as refused.
        EXPECT_EQ(x_of(stone) < before - 0.05f, c.moves);
        EXPECT_LE(x_of(stone), before + 1e-5f);
    }
}

TEST_F(RigidPush, NothingMovesBlockedOutOfDhagarOrOutOfReach) {
    axis(1);
    struct Case {
        const char* name;
        bool blocked;
        const char* state;
        float player_x;
    };
    for (const Case& c : {Case{"pull blocked", true, "dhagar", -1.5f}, Case{"walking", false, "Blend Tree", -1.5f},
                          Case{"3.01 m away", false, "dhagar", -3.01f}}) {
        SCOPED_TRACE(c.name);
        block.tochhhi = c.blocked;
        animator.play(c.state);
        // At the stone's own height, so the distance is purely horizontal and 3.01 lies just past
        // the reach of 3 m.
        hero.transform().set_position({c.player_x, 0.5f, 0});
        frames(5, 0.02f);
        EXPECT_NEAR(x_of(stone), 0, 1e-5f);
    }
}

TEST_F(RigidPush, InteractionStartsWithinThreeMetresAndLogsEachChange) {
    // Interaction depends on distance alone, not on the dhagar state; in this state no push moves
    // the hero off the distance being tested.
    animator.play("Blend Tree");
    hero.transform().set_position({-3.0f, 0.5f, 0});
    frames(2);
    // Exactly 3.0 m still counts as near. The two log lines say that the player is near and the
    // interaction began, then that he moved away and it stopped.
    EXPECT_TRUE(push.isInteracting);
    EXPECT_TRUE(log.contains("Player قريب، بدأ التفاعل"));
    hero.transform().set_position({-3.01f, 0.5f, 0});
    frames(2);
    EXPECT_FALSE(push.isInteracting);
    EXPECT_TRUE(log.contains("Player ابتعد، أوقف التفاعل"));
}

TEST_F(RigidPush, WithoutABodyItSaysSoOnceAndIgnoresPushes) {
    Object& bare = thing("Bare", {5, 0.5f, 0});
    auto& lone = bare.add_component<zizzzzFinnnnn>();
    lone.playerACTOR = &hero;
    lone.pllayer = &animator;
    lone.coti = &movement;
    // One metre from the bare object but 4 m from the fixture's stone, so the stone's own push is
    // out of reach and stays out of the way.
    hero.transform().set_position({4, 0.5f, 0});
    axis(1);
    frames(3);
    // Three frames, one line: the missing body is not reported again every frame.
    EXPECT_EQ(log.count("❌ لا يوجد جسم صلب على هذا الكائن: Bare"), 1u);
    EXPECT_FLOAT_EQ(x_of(bare), 5);
}

// Each case has its own world, so no hold carries over. No stick is set: one frame in the dhagar
// state is enough to move the player from 1 m out to 2.7 m.
TEST(zizzzzFinnnnnHold, HoldsThePlayerTwoPointSevenMetresOnTheFacingSide) {
    struct Case {
        bool right;
        float player_x;
    };
    for (const Case& c : {Case{true, -2.7f}, Case{false, 2.7f}}) {
        SCOPED_TRACE(c.right);
        LogCapture log;
        World world;
        Object& hero = world.create_object("Player");
        Animator& animator = hero.add_component<Animator>();
        animator.set_controller(still_controller());
        animator.play("dhagar");
        auto& movement = hero.add_component<PlayerMovement>();
        movement.set_enabled(false);
        movement.rr = c.right;
        hero.transform().set_position({c.right ? -1.0f : 1.0f, 0, 0});
        Object& stone = world.create_object("Stone");
        auto& body = stone.add_component<RigidBody>();
        body.set_use_gravity(false);
        auto& push = stone.add_component<zizzzzFinnnnn>();
        push.playerACTOR = &hero;
        push.pllayer = &animator;
        push.coti = &movement;
        world.step_frame(0.02f);
        EXPECT_NEAR(hero.transform().position().x, c.player_x, 1e-5f);
    }
}

TEST(SideProbes, TheRayIsShortOnTheFacedSideAndLongOnTheOther) {
    LogCapture log;
    World world;
    Object& hero = world.create_object("Player");
    auto& movement = hero.add_component<PlayerMovement>();
    movement.set_enabled(false);
    // Both probes look along +x at a wall 1 m ahead.
    Object& probes = world.create_object("Probes");
    probes.transform().set_euler_angles({0, 90, 0});
    auto& right = probes.add_component<NnZizzAdarWATT>();
    auto& left = probes.add_component<NnzizzAgoucheee>();
    right.coti = left.coti = &movement;
    // Every layer is let through, so ray length alone decides whether the wall is hit.
    right.layermask = left.layermask = LayerMask::everything();
    Object& wall = world.create_object("Wall");
    // The near face is at 1.2 - 0.1 = 1.1, between the two ray lengths: a ray of 0.5 falls short
    // of it and one of 2 reaches it.
    wall.transform().set_position({1.2f, 0, 0});
    wall.add_component<BoxCollider>().set_size({0.2f, 2, 2});
    struct Case {
        bool rr;
        float right_ray, left_ray;
        bool right_hit, left_hit;
    };
    // Facing right the right probe is the short one, so only the left reports the wall; facing
    // left swaps both lengths and both hits.
    for (const Case& c : {Case{true, 0.5f, 2, false, true}, Case{false, 2, 0.5f, true, false}}) {
        SCOPED_TRACE(c.rr);
        movement.rr = c.rr;
        world.step_frame(1.0f / 60);
        EXPECT_FLOAT_EQ(right.dastons, c.right_ray);
        EXPECT_FLOAT_EQ(left.dastons, c.left_ray);
        EXPECT_EQ(right.tuchiDarwat, c.right_hit);
        EXPECT_EQ(left.tuchiGouch, c.left_hit);
    }
}

}  // namespace
}  // namespace afus::test
