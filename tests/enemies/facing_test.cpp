// Turning to the player: the instant turn once the player is well behind,
// and the look at a player the enemy can see.
#include "enemies/enemy_facing.h"
#include "enemy_stage.h"

namespace afus::test {
namespace {

class Facing : public EnemyStage {};

TEST_F(Facing, InstantTurnTurnsOnceUntilThePlayerIsBackWithin90Degrees) {
    Object& body = enemy("Walker", 0);
    auto& turn = body.add_component<EnemyInstantTurn>();
    turn.player = &hero;
    struct Row {
        const char* what;
        Vec3 player;       // relative to the enemy
        bool walking;
        float yaw_after;   // the enemy faced +x (90) before the row
        bool has_turned;
    };
    const Row rows[] = {
        {"ahead", {10, 0, 0}, true, 90, false},
        {"behind but not walking", {-10, 0, 0}, false, 90, false},
        {"behind", {-10, 0, 0}, true, 270, true},
        // Now facing -x: the player at +x is behind again, but the turn is spent.
        {"behind after the turn", {10, 0, 0}, true, 270, true},
        // 100 degrees from the forward axis: not below 90, still spent.
        {"off to the side", {1.7f, 0, 10}, true, 270, true},
        {"back within 90", {-10, 0, 0.5f}, true, 270, false},
        {"behind once more", {10, 0, 0}, true, 90, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const float yaw_before = yaw(body);
        body.transform().set_position({0, 0, kPlaneZ});
        hero.transform().set_position(body.transform().position() + r.player + Vec3{0, 1, 0});
        animator_of(body).play(r.walking ? "walk" : "attack");
        run();
        EXPECT_NEAR(yaw(body), r.yaw_after, 0.5f) << "yaw before " << yaw_before;
        EXPECT_EQ(turn.hasTurned, r.has_turned);
        EXPECT_EQ(turn.isWalking, r.walking);
    }
}

TEST_F(Facing, LookAtPlayerFacesASeenPlayerAndNotOneBehindAWall) {
    Object& body = world.create_object("Watcher");
    body.transform().set_position({0, 1, kPlaneZ});
    body.transform().set_euler_angles({0, 270, 0});
    auto& look = body.add_component<EnemyLookAtPlayer>();
    look.player = &hero;
    look.obstacleMask = LayerMask::only(5);  // a layer the ray passes through
    Object& block = wall("Block", 3);
    struct Row {
        const char* what;
        float player_x;
        int wall_layer;
        bool turns;
    };
    const Row rows[] = {
        {"behind a wall", 6, 0, false},
        {"behind a wall on the pass-through layer", 6, 5, true},
        {"out of range", 20, 5, false},
        {"exactly at the detection distance", 10, 5, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        body.transform().set_euler_angles({0, 270, 0});
        block.set_layer(r.wall_layer);
        hero.transform().set_position({r.player_x, 1, kPlaneZ});
        run();
        EXPECT_NEAR(yaw(body), r.turns ? 90.0f : 270.0f, 0.5f);
    }
}

}  // namespace
}  // namespace afus::test
