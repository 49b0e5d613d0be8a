// The two walkers on a line: patrol flips at the bounds, chase flips toward
// a living player inside the segment, and the pace they set.
#include "enemies/zombie_ai.h"
#include "enemy_stage.h"

namespace afus::test {
namespace {

class Walkers : public EnemyStage {
protected:
    Object& body = enemy("Walker", 0);
    Animator& anim = animator_of(body);

    // The enemy at x facing the way `right` says, walking.
    void place(float x, bool right) {
        // Yaw 90 faces +x and 270 faces -x. This sets the transform but not the component's
        // movingRight, which a test has to keep in step itself.
        body.transform().set_position({x, 0, kPlaneZ});
        body.transform().set_euler_angles({0, right ? 90.0f : 270.0f, 0});
        anim.play("walk");
    }
};

TEST_F(Walkers, ZombieAiChasesInsideTheSegmentAndPatrolsOutsideOrAfterDeath) {
    auto& ai = body.add_component<ZombieAI>();
    ai.player = &hero;
    ai.zombei = &anim;
    ai.nn = &game;
    ai.patrolDistance = 10;
    run();
    ASSERT_TRUE(ai.initializedPatrol);
    // The first frame fixes the segment from the start position: left is x 0 and right is 0 +
    // patrolDistance = 10. Moving the body later does not shift it, which the rows below rely on.
    EXPECT_FLOAT_EQ(ai.leftPoint, 0);
    EXPECT_FLOAT_EQ(ai.rightPoint, 10);
    struct Row {
        const char* what;
        float player;
        bool right;
        bool dead;
        bool flips;
        float speed;
    };
    // The body stands at 5 and the dead zone is 0.5 m, limits included: a player at 4.5 behind it
    // causes no flip, while one at 2 does. The bounds 0 and 10 still belong to the segment. Speed
    // is 1.5 in a chase and 1.0 on patrol, where a player behind is ignored.
    const Row rows[] = {
        {"ahead inside", 8, true, false, false, 1.5f},
        {"behind inside", 2, true, false, true, 1.5f},
        {"exactly tolerance ahead, facing away", 5.5f, false, false, false, 1.5f},
        {"exactly tolerance behind", 4.5f, true, false, false, 1.5f},
        {"on the far bound, behind", 10, false, false, true, 1.5f},
        {"on the near bound, behind", 0, true, false, true, 1.5f},
        {"outside the segment", 12, false, false, false, 1.0f},
        {"dead, behind inside", 2, true, true, false, 1.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row places the body afresh, since the frame before may have turned it or walked it
        // off x 5, and the flag is set to agree with the yaw.
        place(5, r.right);
        ai.movingRight = r.right;
        game.matt = r.dead;
        put_player(r.player);
        run();
        EXPECT_EQ(ai.movingRight, r.flips ? !r.right : r.right);
        EXPECT_NEAR(yaw(body), (ai.movingRight ? 90.0f : 270.0f), 0.5f);
        EXPECT_FLOAT_EQ(anim.get_float("Speed"), r.speed);
    }
}

TEST_F(Walkers, ZombieAiPatrolWalksToEachBoundAndTurnsThere) {
    auto& ai = body.add_component<ZombieAI>();
    ai.player = &hero;
    ai.zombei = &anim;
    ai.nn = &game;
    ai.patrolDistance = 3;
    // 1 m/s: the bounds at 0 and 3 m, each reached in about 3 s.
    std::vector<float> turned_at;
    bool right = ai.movingRight;
    for (int i = 0; i < 60 * 10; ++i) {
        run();
        if (ai.movingRight != right) {
            right = ai.movingRight;
            turned_at.push_back(body.transform().position().x);
            EXPECT_NEAR(yaw(body), right ? 90.0f : 270.0f, 0.5f);
        }
    }
    // Turns come near 3, 6 and 9 s, and a fourth would need 12 s. The count is asserted because
    // the lines below index three entries.
    ASSERT_EQ(turned_at.size(), 3u);
    EXPECT_NEAR(turned_at[0], 3.0f, 0.05f);
    EXPECT_NEAR(turned_at[1], 0.0f, 0.05f);
    EXPECT_NEAR(turned_at[2], 3.0f, 0.05f);
    EXPECT_NEAR(body.transform().position().z, kPlaneZ, 1e-3f);
}

TEST_F(Walkers, ZombieAiFlipWaitsForTheWalkWhileEnemyRootMotionFlipsAtABoundAtOnce) {
    Object& other = enemy("Other", 0);
    auto& ai = body.add_component<ZombieAI>();
    ai.zombei = &anim;
    ai.patrolDistance = 2;
    auto& rm = other.add_component<EnemyRootMotionController>();
    rm.zombei = &animator_of(other);
    rm.patrolDistance = 2;
    run();
    for (Object* o : {&body, &other}) {
        // Both bodies stand half a metre past the right bound of 2 while attacking, so the
        // animator state is what can hold a flip back.
        o->transform().set_position({2.5f, 0, kPlaneZ});
        animator_of(*o).play("attack");
    }
    run();
    EXPECT_TRUE(ai.movingRight) << "ZombieAI flips only in walk";
    EXPECT_FALSE(rm.movingRight) << "its second version tests no state at a bound";
    EXPECT_NEAR(yaw(other), 270.0f, 0.5f);
    run_seconds(1.3f);  // the attack ends, the walk returns
    EXPECT_FALSE(ai.movingRight);
    EXPECT_NEAR(yaw(body), 270.0f, 0.5f);
}

TEST_F(Walkers, EnemyRootMotionSetsPlaybackSpeedAndChaseFlipsOnlyInWalk) {
    auto& rm = body.add_component<EnemyRootMotionController>();
    rm.player = &hero;
    rm.zombei = &anim;
    rm.nn = &game;
    rm.patrolDistance = 10;
    rm.DsRot = 1;
    run();
    place(5, true);
    // With DsRot at 1 the player is 0.5 m behind, too close for a flip, yet the pace is already
    // that of a chase. Below, 3 is about 2 m behind and outside the dead zone.
    put_player(4.5f);  // within the dead zone
    run();
    EXPECT_TRUE(rm.movingRight);
    EXPECT_FLOAT_EQ(anim.speed(), 1.5f);
    put_player(3);
    // The player is now far enough behind to cause a flip, so the attack state alone holds it back
    // until walk is played again.
    anim.play("attack");
    run();
    EXPECT_TRUE(rm.movingRight) << "no chase flip while attacking";
    anim.play("walk");
    run();
    EXPECT_FALSE(rm.movingRight);
    game.matt = true;
    run();
    EXPECT_FLOAT_EQ(anim.speed(), 1.0f);
}

TEST_F(Walkers, MissingReferencesSkipTheirSteps) {
    auto& ai = body.add_component<ZombieAI>();
    auto& rm = enemy("Other", 0).add_component<EnemyRootMotionController>();
    run(120);
    EXPECT_TRUE(ai.movingRight);
    // The patrol segment needs no references, so it is still set up, and two seconds of frames
    // must pass without a line in the log.
    EXPECT_TRUE(rm.initializedPatrol);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace afus::test
