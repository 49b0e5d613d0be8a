// NavigationAgent: walking round an obstacle, destinations it cannot reach,
// and a scene without a mesh.
#include <cmath>

#include "navigation_fixture.h"

namespace afus::test {
namespace {

// Written through reflection, as a scene file or a scenario's "set" does.
void set_destination_field(NavigationAgent& agent, Vec3 target) {
    const FieldInfo* f = agent.type().find_field("destination");
    // A fatal assertion returns from this helper only; the calling test carries on.
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->set(&agent, Value::vector(target)), "");
}

TEST(NavigationAgentWalk, GoesAroundTheWallToTheDestination) {
    NavigationScene s;
    s.floor();
    s.wall();
    NavigationAgent& agent = s.agent({-5, 0, 0});
    agent.speed = 4;
    set_destination_field(agent, {5, 0, 0});
    EXPECT_TRUE(agent.path_pending) << "planned on the next update, not inside the call";
    s.world.step_frame(kFrame);
    EXPECT_FALSE(agent.path_pending);
    ASSERT_TRUE(agent.has_path);
    // Even a path touching the bare wall corners at x = -0.5 and 0.5, z = 3 would be 2 x 5.41 + 1,
    // about 11.8 m, so 10.5 separates a detour from a straight line.
    EXPECT_GT(agent.remaining_distance, 10.5f) << "the way round is longer than the straight 10 m";

    Transform& t = agent.transform();
    float widest = 0, top_speed = 0;
    // The condition runs after every step, so it also serves to check the position and record the
    // extremes along the whole walk.
    bool arrived = s.run_until(
        [&] {
            Vec3 p = t.position();
            // Never inside the wall, widened by the agent's radius.
            if (std::abs(p.x) < 0.5f + 0.45f) {
                EXPECT_GT(std::abs(p.z), 3.0f) << "at x " << p.x;
                widest = std::max(widest, std::abs(p.z));
            }
            top_speed = std::max(top_speed, agent.velocity.length());
            // Both parts are needed: the agent has to be at the end of its path and at rest there.
            return agent.remaining_distance < 1e-3f && agent.velocity.length() == 0;
        },
        10);
    ASSERT_TRUE(arrived);
    // Shows that the agent did cross the wall's strip; had it not, the check inside the loop would
    // have had nothing to test.
    EXPECT_GT(widest, 3.0f);
    EXPECT_NEAR(t.position().x, 5, 0.05f);
    EXPECT_NEAR(t.position().z, 0, 0.05f);
    EXPECT_NEAR(t.position().y, 0, 0.1f) << "on the floor's surface";
    EXPECT_LE(top_speed, 4.0f + 1e-3f);
    EXPECT_GT(top_speed, 3.5f);
    EXPECT_GT(t.forward().x, 0.5f) << "turned to face its way";
}

TEST(NavigationAgentWalk, StoppedHoldsAndStoppingDistanceStopsShort) {
    NavigationScene s;
    s.floor();
    NavigationAgent& agent = s.agent({-5, 0, 2});
    agent.stopping_distance = 1.5f;
    // Set before the destination, to show that a stopped agent still plans its path and merely
    // does not move along it.
    agent.is_stopped = true;
    agent.set_destination({5, 0, 2});
    for (int i = 0; i < 30; ++i) s.world.step_frame(kFrame);
    EXPECT_NEAR(agent.transform().position().x, -5, 1e-4f);
    EXPECT_TRUE(agent.has_path) << "stopping keeps the path";
    agent.is_stopped = false;
    // The distance limit is the 1.5 m stopping distance plus a little slack. It keeps an agent
    // that is still standing at the start from counting as arrived.
    ASSERT_TRUE(s.run_until([&] { return agent.velocity.length() == 0 && agent.remaining_distance < 1.6f; }, 10));
    // 5 - 1.5 = 3.5.
    EXPECT_NEAR(agent.transform().position().x, 3.5f, 0.05f);
}

// A destination off the mesh or where the mesh does not reach: the agent goes
// to the nearest point it can reach and stops there.
TEST(NavigationAgentWalk, UnreachableDestinationEndsAtTheNearestReachablePoint) {
    struct Case {
        const char* what;
        Vec3 destination;
        bool barrier;   // a wall from floor edge to floor edge across x = 0
        Vec3 expected;  // x and z checked
    };
    // The expected points lie about one agent radius from the obstacle: the floor ends at z = 5,
    // the pillar's near face is at x = 8 and the barrier's at x = -0.5. The 0.3 m tolerance below
    // absorbs the difference between the rounded figures and the mesh.
    const Case cases[] = {
        {"beside the floor", {3, 0, 9}, false, {3, 0, 4.5f}},
        {"on top of a pillar nobody can climb", {9, 3, -3}, false, {7.5f, 0, -3}},
        {"behind a wall with no way round", {8, 0, 0}, true, {-1.0f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavigationScene s;
        LogCapture log;
        s.floor();
        s.box("Pillar", {9, 1.5f, -3}, {2, 3, 2});  // its top is walkable but 3 m up
        if (c.barrier) s.box("Barrier", {0, 1, 0}, {1, 2, 10});
        NavigationAgent& agent = s.agent({-5, 0, 0});
        agent.set_destination(c.destination);
        // An agent that has not set off yet is also at rest, so the frame count and path_pending
        // keep the wait from ending before it has planned and started.
        ASSERT_TRUE(s.run_until(
            [&] { return !agent.path_pending && agent.velocity.length() == 0 && s.world.time().frame_count > 5; }, 15));
        Vec3 p = agent.transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 0.3f);
        EXPECT_NEAR(p.z, c.expected.z, 0.3f);
        EXPECT_LT(p.y, 0.2f) << "never up on the pillar";
        EXPECT_TRUE(agent.has_path);
        // The distance counts to the end of the path actually walked, not to the requested
        // destination.
        EXPECT_NEAR(agent.remaining_distance, 0, 1e-3f);
        // An unreachable destination is an ordinary result and must not be logged as an error.
        for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    }
}

TEST(NavigationAgentWalk, WithoutAMeshWarnsOnceAndStaysPut) {
    NavigationScene s;
    LogCapture log;
    // No floor or other collider is added, so there is nothing to build a mesh from.
    NavigationAgent& a = s.agent({1, 0, 1});
    NavigationAgent& b = s.agent({2, 0, 2});
    a.set_destination({5, 0, 5});
    b.set_destination({-5, 0, -5});
    for (int i = 0; i < 30; ++i) s.world.step_frame(kFrame);
    EXPECT_EQ(a.transform().position(), (Vec3{1, 0, 1}));
    EXPECT_EQ(b.transform().position(), (Vec3{2, 0, 2}));
    EXPECT_FALSE(a.has_path);
    EXPECT_FALSE(a.warp({0, 0, 0}));
    // Two agents, 30 frames and a failed warp give one line together: the warning belongs to the
    // scene, not to each agent.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text,
              "NavigationAgent: this scene has no navigation mesh (no walkable static collider); agents stay put");
}

TEST(NavigationAgentWalk, WarpSnapsToTheMeshAndDropsThePath) {
    NavigationScene s;
    s.floor();
    NavigationAgent& agent = s.agent({-5, 0, 0});
    agent.base_offset = 1;
    agent.set_destination({5, 0, 0});
    // One step lets the path be planned, so that the warp has something to drop.
    s.world.step_frame(kFrame);
    ASSERT_TRUE(agent.has_path);
    ASSERT_TRUE(agent.warp({2, 0.7f, 1}));
    EXPECT_FALSE(agent.has_path);
    EXPECT_NEAR(agent.transform().position().x, 2, 1e-3f);
    // The requested height of 0.7 is replaced: surface 0 plus offset 1.
    EXPECT_NEAR(agent.transform().position().y, 1, 0.1f) << "mesh surface plus the base offset";
    EXPECT_FALSE(agent.warp({40, 0, 0})) << "nowhere near the mesh";
    // The floor ends at x = 10, so the second warp fails, and a failed warp must leave the agent
    // where it was.
    EXPECT_NEAR(agent.transform().position().x, 2, 1e-3f);
}

}  // namespace
}  // namespace afus::test
