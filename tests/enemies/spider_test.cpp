// The spider on the navigation mesh: the waypoint cycle, the chase the scene
// starts and its end, and a spider set up without its references.
#include "enemies/ankabot.h"
#include "enemy_stage.h"
#include "platform/navigation/navigation.h"

namespace afus::test {
namespace {

class Spider : public EnemyStage {
protected:
    // The members below are built in declaration order after EnemyStage, so the body exists before
    // its components are added, and both waypoints exist before the constructor takes their
    // addresses.
    Object& body = enemy("Spider", 0, "spider");
    NavigationAgent& agent = body.add_component<NavigationAgent>();
    ankabot& bot = body.add_component<ankabot>();
    Object& wp0 = point("WP0", 10);
    Object& wp1 = point("WP1", -10);

    Spider() {
        agent.speed = 4;
        agent.radius = 0.3f;
        bot.ZOMBIE = &agent;
        bot.TGT = &hero;
        bot.WayPoint = {&wp0, &wp1};
    }
    Object& point(const char* name, float x) {
        Object& o = world.create_object(name);
        o.transform().set_position({x, 0, kPlaneZ});
        return o;
    }
    float x() const { return body.transform().position().x; }
};

TEST_F(Spider, WalksEachWaypointInTurnAndComesBack) {
    run();
    EXPECT_EQ(bot.DistinationPoint.get(), &wp0);
    float furthest_right = 0, furthest_left = 0;
    std::vector<int> order{bot.PatrolPoints};
    // The first leg is 10 m and the later ones 20 m, so at 4 m/s arrivals fall near 2.5, 7.5 and
    // 12.5 s. 960 frames at sixty a second leave room for those three changes of index.
    for (int i = 0; i < 60 * 16; ++i) {
        run();
        furthest_right = std::max(furthest_right, x());
        furthest_left = std::min(furthest_left, x());
        if (bot.PatrolPoints != order.back()) order.push_back(bot.PatrolPoints);
    }
    // Each waypoint is taken once per visit: 0, 1, 0, 1 ... never 0, 0, 1.
    ASSERT_GE(order.size(), 4u);
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]);
    // The spider counts as arrived within kArrivalDistance, so it turns short of the waypoint
    // itself. The bound allows for that distance and half a metre more.
    EXPECT_GT(furthest_right, 10 - ankabot::kArrivalDistance - 0.5f);
    EXPECT_LT(furthest_left, -10 + ankabot::kArrivalDistance + 0.5f);
    EXPECT_NEAR(agent.destination().x, bot.DistinationPoint->transform().position().x, 1e-3f);
}

TEST_F(Spider, AChaseHoldsOnThePlayerUpCloseAndEndsForGoodBeyond30Metres) {
    bot.Ywalath = true;
    put_player(6);
    run();
    for (int i = 0; i < 180; ++i) {
        run();
        ASSERT_EQ(bot.DistinationPoint.get(), &hero) << "frame " << i;
    }
    EXPECT_LT(bot.DistancePlayer, ankabot::kArrivalDistance);
    // Standing within arrival distance of the player must not count as reaching a waypoint, so the
    // index stays at 0 through the chase.
    EXPECT_EQ(bot.PatrolPoints, 0);
    // The spider now waits near x 6, so a player at 40 is about 34 m away, past the 30 m limit.
    put_player(40);
    run();
    EXPECT_FALSE(bot.Ywalath);
    // Waypoint 0, or already the next one when waypoint 0 was within reach.
    EXPECT_TRUE(bot.DistinationPoint.get() == &wp0 || bot.DistinationPoint.get() == &wp1);
    // Two metres is well inside the limit, so a chase that restarted on distance alone would show
    // here.
    put_player(x() + 2);
    run(30);
    EXPECT_FALSE(bot.Ywalath) << "nothing sets the chase again";
    EXPECT_NE(bot.DistinationPoint.get(), &hero);
}

TEST_F(Spider, WithoutWaypointsAgentOrPlayerItSkipsThoseSteps) {
    struct Row {
        const char* what;
        bool waypoints, agent, player;
    };
    for (Row r : {Row{"no waypoints", false, true, true}, Row{"no agent", true, false, true},
                  Row{"no player while chasing", true, true, false}}) {
        SCOPED_TRACE(r.what);
        Object& o = enemy("Bare", 0, "spider");
        auto& b = o.add_component<ankabot>();
        if (r.waypoints) b.WayPoint = {&wp0, nullptr};
        if (r.agent) b.ZOMBIE = &o.add_component<NavigationAgent>();
        if (r.player) b.TGT = &hero;
        b.Ywalath = !r.player;
        // Index 7 lies outside both the empty list and the two-entry list, so each row also covers
        // a patrol index that points at no waypoint.
        b.PatrolPoints = 7;
        run(10);
        if (!r.waypoints) {
            EXPECT_FALSE(b.DistinationPoint.get());
        }
        EXPECT_EQ(log.count("error"), 0u);
        world.destroy(o);
        run();
    }
}

}  // namespace
}  // namespace afus::test
