// The character capsule mover.
#include <cmath>

#include "physics_test_world.h"

namespace afus::test {
namespace {

constexpr float kRadius = 0.3f, kHeight = 2.0f, kSkin = 0.02f;

// A floor at y = 0 and a capsule standing on it at x = 0, its owner's position
// at its feet (centre 1 m up).
struct Walk : TestWorld {
    CharacterId hero;
    Walk(float step_offset = 0.3f) {
        floor();
        hero = world.create_character({.position = {0, 0.05f, 0},
                                       .center = {0, 1, 0},
                                       .height = kHeight,
                                       .radius = kRadius,
                                       .step_offset = step_offset,
                                       .skin_width = kSkin});
        world.move_character(hero, {0, -0.2f, 0});
    }
    Vec3 pos() const { return world.character_position(hero); }
    // A frame of walking: gravity's move, then the walk.
    void walk(Vec3 per_frame, int frames) {
        for (int i = 0; i < frames; ++i) {
            world.move_character(hero, {0, -0.1f, 0});
            world.move_character(hero, per_frame);
        }
    }
};

TEST(CharacterCapsule, StandsOnTheFloorAndIsGroundedOnlyThere) {
    Walk w;
    EXPECT_TRUE(w.world.character_grounded(w.hero));
    EXPECT_NEAR(w.pos().y, kSkin, 0.005f) << "the capsule floats by its skin width";
    EXPECT_NEAR(w.world.character_ground_normal(w.hero).y, 1.0f, 1e-3f);
    // A sideways move keeps touching the ground below.
    EXPECT_EQ(w.world.move_character(w.hero, {0.1f, 0, 0}) & kCollidedBelow, kCollidedBelow);
    EXPECT_TRUE(w.world.character_grounded(w.hero));

    w.world.set_character_position(w.hero, {0, 5, 0});
    w.world.move_character(w.hero, {0, -0.1f, 0});
    EXPECT_FALSE(w.world.character_grounded(w.hero));
    EXPECT_NEAR(w.pos().y, 4.9f, 1e-4f);
    // A fall faster than the height above the floor stops on it.
    w.world.move_character(w.hero, {0, -50, 0});
    EXPECT_TRUE(w.world.character_grounded(w.hero));
    EXPECT_NEAR(w.pos().y, kSkin, 0.005f);
}

TEST(CharacterCapsule, SlidesAlongAWall) {
    Walk w;
    w.static_box({0, 1, 1.5f}, {10, 1, 0.5f});  // wall face at z = 1
    w.walk({0.05f, 0, 0.05f}, 40);
    EXPECT_NEAR(w.pos().x, 2.0f, 0.01f) << "the along-wall part of the move is kept";
    EXPECT_NEAR(w.pos().z, 1.0f - kRadius - kSkin, 0.005f);
    EXPECT_EQ(w.world.character_collision_flags(w.hero) & kCollidedSides, kCollidedSides);
}

TEST(CharacterCapsule, StepsUpLedgesBelowTheStepOffsetOnly) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.45f, false}, Case{0.8f, false}}) {
        SCOPED_TRACE(c.ledge);
        Walk w(0.3f);
        w.static_box({3, c.ledge * 0.5f, 0}, {2, c.ledge * 0.5f, 2});  // front face at x = 1
        w.walk({0.05f, 0, 0}, 60);                                     // 3 m of walking
        if (c.climbs) {
            EXPECT_NEAR(w.pos().x, 3.0f, 0.01f);
            EXPECT_NEAR(w.pos().y, c.ledge + kSkin, 0.01f);
            EXPECT_TRUE(w.world.character_grounded(w.hero));
        } else {
            EXPECT_NEAR(w.pos().x, 1.0f - kRadius - kSkin, 0.01f);
            EXPECT_NEAR(w.pos().y, kSkin, 0.01f);
        }
    }
}

TEST(CharacterCapsule, ClimbsWalkableSlopesOnly) {
    for (float degrees : {20.0f, 60.0f}) {
        SCOPED_TRACE(degrees);
        Walk w(0.0f);
        // A long ramp rising along +x from x = 1.
        const float len = 6.0f;
        float a = degrees * kDegToRad;
        Vec3 center{1 + std::cos(a) * len * 0.5f, std::sin(a) * len * 0.5f - std::cos(a) * 0.05f, 0};
        w.static_box(center, {len * 0.5f, 0.05f, 2}, 0, false, Quat::from_euler(0, 0, degrees));
        w.walk({0.05f, 0, 0}, 60);
        if (degrees < 45) {
            EXPECT_GT(w.pos().x, 2.5f);
            EXPECT_NEAR(w.pos().y, (w.pos().x - 1) * std::tan(a), 0.15f);
        } else {
            EXPECT_LT(w.pos().x, 1.0f);
            EXPECT_LT(w.pos().y, 0.2f);
        }
    }
}

// A capsule whose middle is past the edge of a drop rolls off the corner
// under gravity alone; one whose middle is over the floor stays standing.
TEST(CharacterCapsule, SlidesOffALedgeItsMiddleIsPast) {
    struct Case {
        float past;  // metres the capsule's axis is beyond the edge
        bool falls;
    };
    for (Case c : {Case{0.05f, true}, Case{0.15f, true}, Case{0.22f, true}, Case{-0.05f, false}}) {
        SCOPED_TRACE(c.past);
        TestWorld w;
        w.static_box({-5, -0.5f, 0}, {5, 0.5f, 2});  // top at y = 0, edge at x = 0, nothing below
        CharacterId hero = w.world.create_character({.position = {c.past, 0.05f, 0},
                                                     .center = {0, 1, 0},
                                                     .height = kHeight,
                                                     .radius = kRadius,
                                                     .skin_width = kSkin});
        for (int i = 0; i < 30; ++i) w.world.move_character(hero, {0, -0.1f, 0});
        Vec3 p = w.world.character_position(hero);
        if (c.falls) {
            EXPECT_LT(p.y, -1.0f) << "clear of the edge and falling";
            EXPECT_GT(p.x, kRadius) << "off to the open side";
            EXPECT_FALSE(w.world.character_grounded(hero));
        } else {
            EXPECT_NEAR(p.y, kSkin, 0.005f);
            EXPECT_NEAR(p.x, c.past, 1e-4f);
            EXPECT_TRUE(w.world.character_grounded(hero));
        }
    }
}

// Too steep to stand on: the capsule slides down it and is not grounded there.
TEST(CharacterCapsule, SlidesDownASlopeSteeperThanTheLimit) {
    for (float degrees : {30.0f, 60.0f}) {
        SCOPED_TRACE(degrees);
        TestWorld w;
        // Its top runs about through the origin.
        w.static_box({0, -0.05f, 0}, {3, 0.05f, 2}, 0, false, Quat::from_euler(0, 0, degrees));
        float a = degrees * kDegToRad;
        Vec3 start{1.0f, std::tan(a) + 0.5f, 0};
        CharacterId hero = w.world.create_character(
            {.position = start, .center = {0, 1, 0}, .height = kHeight, .radius = kRadius, .skin_width = kSkin});
        for (int i = 0; i < 10; ++i) w.world.move_character(hero, {0, -0.1f, 0});
        Vec3 p = w.world.character_position(hero);
        if (degrees < 45) {
            EXPECT_NEAR(p.x, start.x, 1e-3f) << "it stands where it landed";
            EXPECT_TRUE(w.world.character_grounded(hero));
            EXPECT_EQ(w.world.character_collision_flags(hero) & kCollidedBelow, kCollidedBelow);
        } else {
            EXPECT_LT(p.x, start.x - 0.1f) << "down the slope";
            EXPECT_FALSE(w.world.character_grounded(hero));
        }
    }
}

TEST(CharacterCapsule, ReshapedBetweenMovesFitsUnderABar) {
    Walk w;
    w.static_box({2, 1.5f, 0}, {0.5f, 0.5f, 2});  // a bar from y = 1 to 2, front face at x = 1.5
    w.walk({0.05f, 0, 0}, 40);
    EXPECT_NEAR(w.pos().x, 1.5f - kRadius - kSkin, 0.01f) << "the full-height capsule is stopped";
    // Every frame the owner sets the same small shape; the first one changes it.
    for (int i = 0; i < 40; ++i) {
        w.world.set_character_shape(w.hero, 0.6f, kRadius, {0, 0.3f, 0});
        w.world.move_character(w.hero, {0, -0.1f, 0});
        w.world.move_character(w.hero, {0.05f, 0, 0});
    }
    EXPECT_GT(w.pos().x, 3.0f) << "the small capsule passes under";
    EXPECT_TRUE(w.world.character_grounded(w.hero));
    auto hit = w.world.raycast_nearest({w.pos().x, 0.9f, -3}, {0, 0, 1}, 6);
    EXPECT_FALSE(hit.has_value()) << "queries see the small capsule too";
    auto low = w.world.raycast_nearest({w.pos().x, 0.3f, -3}, {0, 0, 1}, 6);
    ASSERT_TRUE(low.has_value());
    EXPECT_EQ(low->character, w.hero);
}

TEST(CharacterCapsule, IsNotPushedAndPushesNothing) {
    Walk w;
    ShapeId crate_shape;
    BodyId crate = w.dynamic_box({1.0f, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 1.0f, &crate_shape);
    w.run(5);
    Vec3 crate_before = w.world.body_position(crate);
    w.walk({0.05f, 0, 0}, 20);
    w.run(5);
    EXPECT_LT(w.pos().x, 0.5f - kRadius) << "the crate blocks the mover";
    EXPECT_NEAR(w.world.body_position(crate).x, crate_before.x, 0.01f) << "the mover does not shove the crate";

    // A body thrown at the capsule bounces off; the capsule stays put.
    Vec3 hero_before = w.pos();
    w.world.set_body_pose(crate, {hero_before.x - 3, 1, 0}, Quat::identity());
    w.world.set_body_velocity(crate, {10, 0, 0});
    w.run(30);
    EXPECT_EQ(w.pos().x, hero_before.x);
    EXPECT_LT(w.world.body_position(crate).x, hero_before.x);
}

TEST(CharacterCapsule, DisabledDoesNotMoveOrCollide) {
    Walk w;
    w.world.set_character_enabled(w.hero, false);
    Vec3 before = w.pos();
    EXPECT_EQ(w.world.move_character(w.hero, {1, 0, 0}), kCollidedNone);
    EXPECT_EQ(w.pos().x, before.x);
    EXPECT_FALSE(w.world.character_grounded(w.hero));
    EXPECT_FALSE(w.world.raycast_nearest({0, 1, -3}, {0, 0, 1}, 6).has_value());
    w.world.set_character_enabled(w.hero, true);
    w.world.move_character(w.hero, {0.5f, -0.1f, 0});
    EXPECT_NEAR(w.pos().x, before.x + 0.5f, 1e-4f);
    EXPECT_TRUE(w.world.character_grounded(w.hero));
}

TEST(CharacterCapsule, StaleIdsLogAndDoNothing) {
    Walk w;
    CharacterId gone = w.hero;
    w.world.destroy_character(gone);
    LogCapture log;
    EXPECT_EQ(w.world.move_character(gone, {1, 0, 0}), kCollidedNone);
    EXPECT_FALSE(w.world.character_grounded(gone));
    EXPECT_EQ(w.world.character_position(gone).x, 0.0f);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains_fragment("PhysicsWorld::move_character: no character"));
}

}  // namespace
}  // namespace afus::test
