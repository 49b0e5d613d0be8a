// The flyer's round, swoop and return, and the bird's to and fro.
#include "enemies/bird_patrol.h"
#include "enemies/flying_enemy.h"
#include "enemy_stage.h"

namespace afus::test {
namespace {

using State = FlyingEnemy::State;

// Steps the flyer and the bird frame by frame and judges the path they take, not just where they
// end. The flyer tests steer it from outside through the player's position, tag and death flag,
// and watch its state go from patrol to attack to return and back. The bird needs no player, so
// its test builds a plain world of its own.
class Flyer : public EnemyStage {
protected:
    Object& body = world.create_object("Flyer");
    // Null until make() runs, which lets a test change the hero's tag before the component exists.
    FlyingEnemy* fly = nullptr;

    // Placed by the test so that the target field can be left empty first.
    FlyingEnemy& make(Vec3 at = {0, 5, kPlaneZ}) {
        body.transform().set_position(at);
        fly = &body.add_component<FlyingEnemy>();
        fly->patrolRadius = 2;
        return *fly;
    }
};

TEST_F(Flyer, CirclesThenSwoopsAndReturnsWithoutMovingItsCircleOrJumping) {
    put_player(8);
    FlyingEnemy& f = make();
    run();
    ASSERT_EQ(f.target.get(), &hero) << "found by its tag";
    // A copy, compared at the end to show that the swoops did not shift the circle.
    const Vec3 centre = f.centerPoint;
    std::vector<State> seen{f.currentState};
    Vec3 last = body.transform().position();
    float biggest_step = 0;
    // -1 means no return yet, so the first swoop is exempt from the delay check.
    int back_on_round = -1;  // frame of the latest return to the round
    for (int i = 0; i < 60 * 12; ++i) {
        run();
        const Vec3 now = body.transform().position();
        biggest_step = std::max(biggest_step, distance(now, last));
        last = now;
        // Records changes only, so the list reads as the order of states whatever time each one
        // took.
        if (f.currentState != seen.back()) {
            if (f.currentState == State::Patrolling) back_on_round = i;
            if (f.currentState == State::Attacking && back_on_round >= 0) {
                // The wait is counted in whole frames, hence the allowance of one frame.
                EXPECT_GE((i - back_on_round) * kFrame, f.attackDelay - kFrame) << "a new swoop waits attackDelay";
            }
            seen.push_back(f.currentState);
        }
        if (f.currentState == State::Patrolling) {
            // The flyer may take up its round slightly off the circle, so the tolerance is its
            // homing distance.
            EXPECT_NEAR(distance(now, centre), f.patrolRadius, FlyingEnemy::kHomeDistance + 1e-3f) << "frame " << i;
        }
    }
    const std::vector<State> expected{State::Patrolling, State::Attacking, State::Returning, State::Patrolling,
                                      State::Attacking, State::Returning, State::Patrolling};
    // Must stop the test when too short: the comparison below reads as many entries from seen as
    // expected holds.
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), seen.begin()));
    EXPECT_EQ(f.centerPoint, centre);
    // The fastest move is the swoop; nothing teleports.
    EXPECT_LE(biggest_step, f.attackSpeed * kFrame + 1e-3f);
}

TEST_F(Flyer, APlayerOutOfReachOrDeadEndsTheSwoopAndStartsNone) {
    put_player(8);
    FlyingEnemy& f = make();
    run_seconds(3.1f);
    ASSERT_EQ(f.currentState, State::Attacking);
    put_player(40);
    run();
    EXPECT_EQ(f.currentState, State::Returning);
    put_player(8);
    run_seconds(1.0f);
    ASSERT_EQ(f.currentState, State::Patrolling);
    game.matt = true;
    // The first swoop began within 3.1 s, so 6 s with the player in reach would have shown another
    // if death did not prevent it.
    run_seconds(6.0f);
    EXPECT_EQ(f.currentState, State::Patrolling);
}

TEST_F(Flyer, WithoutATargetItStaysStill) {
    // Done before make(), so that the search by tag finds nobody.
    hero.set_tag("Untagged");
    FlyingEnemy& f = make({1, 5, kPlaneZ});
    // 200 frames are about 3.3 s, past the time at which a flyer with a target was already
    // swooping.
    run(200);
    EXPECT_FALSE(f.target.get());
    EXPECT_EQ(body.transform().position(), (Vec3{1, 5, kPlaneZ}));
}

TEST(BirdPatrolTest, FliesToAndFroAlongItsOwnXWithoutTurning) {
    LogCapture quiet;
    World world;
    Object& bird = world.create_object("Bird");
    bird.transform().set_position({3, 4, -0.98f});
    auto& b = bird.add_component<BirdPatrol>();
    // Both start at the bird's own x of 3, and the expected limits, 8 and -2, lie 5 to either
    // side.
    float lo = 3, hi = 3;
    bool turned_right_again = false;
    for (int i = 0; i < 60 * 12; ++i) {
        const bool was_right = b.movingRight;
        world.step_frame(1.0f / 60);
        lo = std::min(lo, bird.transform().position().x);
        hi = std::max(hi, bird.transform().position().x);
        // A change from left back to right within one frame proves a full trip, not just one turn
        // at the far end.
        turned_right_again = turned_right_again || (!was_right && b.movingRight);
    }
    EXPECT_NEAR(hi, 8, 0.05f);
    EXPECT_NEAR(lo, -2, 0.05f);
    EXPECT_TRUE(turned_right_again);
    EXPECT_EQ(b.startPos, (Vec3{3, 4, -0.98f}));
    EXPECT_NEAR(bird.transform().position().y, 4, 1e-4f);
    EXPECT_LT(angle_between(bird.transform().rotation(), Quat::identity()), 1e-3f);
}

}  // namespace
}  // namespace afus::test
