// Enemy sight: the view cone and its reaction (under both names), the drawn
// cone, the wall bounce, the side fan and the forward eye of the chaser.
#include "enemies/enemy_rays.h"
#include "enemies/enemy_vision.h"
#include "enemies/enemy_vision_ai.h"
#include "enemies/zombeiii.h"
#include "enemy_stage.h"
#include "platform/render/mesh_renderer.h"

namespace afus::test {
namespace {

// Checks the enemies' rays and view cones by placing the player and walls around a walker that
// faces +x. Most tests set the scene, step one frame and read the yaw, where 270 means a half turn
// from the starting 90. The cone and the chaser's eye also write log lines, which show what was
// seen even when nothing turns. The drawn cone is judged by its mesh, and the chaser by its switch
// and its gradual turn.
class Sight : public EnemyStage {
protected:
    Object& body = enemy("Walker", 0);
    Animator& anim = animator_of(body);
    Object& head = child(body, "Head", {0, 1, 0});

    // The position is local, and the child inherits the walker's yaw, so an eye or head made here
    // also looks along +x.
    Object& child(Object& parent, const char* name, Vec3 local) {
        Object& o = world.create_object(name, &parent);
        o.transform().set_local_position(local);
        return o;
    }
};

// Both names run the same rows.
template <class Vision>
void view_cone_cases(EnemyStage& stage, Object& body, Object& head, World& world, LogCapture& log) {
    Animator& anim = *body.get_component<Animator>();
    auto& v = body.add_component<Vision>();
    v.head = &head;
    v.zombie = &body;
    v.ZZ = &anim;
    // The player is on layer 8, so with layer 0 alone as obstacle its own capsule cannot block the
    // line to it.
    v.obstacleMask = LayerMask::only(0);
    Object& block = world.create_object("Block");
    block.add_component<BoxCollider>().set_size({1, 3, 1});
    struct Row {
        const char* what;
        Vec3 player;  // world; the head is at (0, 1, z) facing +x
        float view_angle;
        bool wall;    // a wall at x = 5 between them
        float health;
        bool seen, turns;
    };
    const float z = -0.98f;
    // With a view angle of 90 the limit is 45 degrees to either side. At 10 ahead, 9.8 sideways is
    // about 44.4 degrees and seen, while 10.2 is about 45.6 and not.
    const Row rows[] = {
        {"straight ahead", {10, 1, z}, 90, false, 100, true, true},
        {"100 m ahead", {100, 1, z}, 90, false, 100, true, true},
        {"behind a wall", {10, 1, z}, 90, true, 100, false, false},
        {"behind a wall far away", {190, 1, z}, 90, true, 100, false, false},
        {"just inside half the view angle", {10, 1, z + 9.8f}, 90, false, 100, true, true},
        {"just outside half the view angle", {10, 1, z + 10.2f}, 90, false, 100, false, false},
        {"straight ahead of a cone of 0: the test is strict", {10, 1, z}, 0, false, 100, false, false},
        {"behind the head", {-10, 1, z}, 90, false, 100, false, false},
        {"seen with no health", {10, 1, z}, 90, false, 0, true, false},
    };
    GameOverr& game = *stage_game(stage);
    v.player = &stage_hero(stage);
    v.ppp = &game;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A row that turns leaves the body at 270, so position and yaw are set again each time.
        body.transform().set_position({0, 0, z});
        body.transform().set_euler_angles({0, 90, 0});
        anim.play("walk");
        v.viewAngle = r.view_angle;
        // A row without a wall moves the block to 500, beyond the farthest player at 190, instead
        // of removing it.
        block.transform().set_position({r.wall ? 5.0f : 500.0f, 1, z});
        v.player->transform().set_position(r.player);
        game.Vida = r.health;
        // Leaves just the coming frame's lines to count.
        log.clear();
        world.step_frame(1.0f / 60);
        // Sight is logged apart from the reaction, which is how the row with no health can be seen
        // and still not turn.
        EXPECT_EQ(log.count(enemy::kPlayerInSightLog), r.seen ? 1u : 0u);
        EXPECT_NEAR(EnemyStage::yaw(body), r.turns ? 270.0f : 90.0f, 0.5f);
    }
}

TEST_F(Sight, EnemyVisionSeesInsideItsConeOnlyWithLineOfSightAndTurnsWhileThePlayerLives) {
    view_cone_cases<EnemyVision>(*this, body, head, world, log);
}

TEST_F(Sight, DaynasorvesollIsTheSameCone) {
    view_cone_cases<daynasorvesoll>(*this, body, head, world, log);
}

TEST_F(Sight, ConeTurnsOnlyWhileWalkingAndWithoutReferencesSeesNothing) {
    auto& v = body.add_component<EnemyVision>();
    v.player = &hero;
    v.head = &head;
    v.zombie = &body;
    v.ZZ = &anim;
    v.ppp = &game;
    put_player(10);
    // Outside walk the player is still seen and logged, but the body keeps its yaw.
    anim.play("attack");
    run();
    EXPECT_NEAR(yaw(body), 90.0f, 0.5f);
    EXPECT_EQ(log.count(enemy::kPlayerInSightLog), 1u);
    // A missing reference must give a plain false.
    v.head = nullptr;
    EXPECT_FALSE(v.IsPlayerInSight());
}

TEST_F(Sight, DrawnConeFansRayCountTrianglesAndStopsAtWalls) {
    Object& cone = child(body, "Cone", {0, 1, 0});
    cone.add_component<MeshRenderer>();
    auto& draw = cone.add_component<EnemyVisionAI>();
    draw.head = &head;
    // Ten triangles share one apex and need eleven rim points: 12 vertices and 30 indices. The rim
    // is 1 to 11, so vertex 6 is the middle ray.
    draw.rayCount = 10;
    draw.obstacleMask = LayerMask::only(0);
    wall("Wall", 4);
    run();
    ASSERT_TRUE(draw.viewMesh);
    const Mesh& m = *draw.viewMesh;
    ASSERT_EQ(m.vertices.size(), 12u);
    EXPECT_EQ(m.triangles.size(), 30u);
    // The apex sits at the cone object's own origin, because the vertices are local to it.
    EXPECT_EQ(m.vertices[0], Vec3{});
    // The middle ray points along the head's forward axis (+x in the world)
    // and stops at the wall's face at x = 3.5.
    EXPECT_NEAR(m.vertices[6].z, 3.5f, 0.02f);
    EXPECT_NEAR(m.vertices[6].x, 0.0f, 0.02f);
    // The outer rays miss it and end at the view radius.
    EXPECT_NEAR(m.vertices[1].length(), draw.viewRadius, 1e-3f);
    // The filter must show the very mesh the component fills, not another one.
    EXPECT_EQ(draw.viewMeshFilter->mesh().get(), draw.viewMesh.get());
    draw.rayCount = 0;
    run();
    EXPECT_EQ(m.vertices.size(), 12u) << "no fan: the last mesh stays";
}

TEST_F(Sight, WallBounceTurnsAtMostOncePer02SecondsAndRestoresItsLength) {
    Object& nose = child(body, "Nose", {0, 0.5f, 0});
    auto& bounce = nose.add_component<AiRayCast>();
    bounce.aiSpider = &body;
    // The wall is put on layer 3 as well, so neither the floor nor the player can set off a
    // bounce.
    bounce.layerMask = LayerMask::only(3);
    bounce.detectionDistance = 3;  // the scene's own; the pause restores 1.18
    Object& w = wall("Wall", 2, 3);
    anim.play("attack");  // stands still
    run();
    EXPECT_NEAR(yaw(body), 270.0f, 0.5f);
    EXPECT_TRUE(bounce.isRotating);
    // A ray of length zero meets nothing, which is what holds back another turn during the pause.
    EXPECT_FLOAT_EQ(bounce.detectionDistance, 0);
    // Facing away: put the wall behind at once; it must not turn within the pause.
    w.transform().set_position({-1, 1, kPlaneZ});
    // 0.15 s is still within the pause of 0.2 s. The next 0.1 s carries it past the end, where the
    // restored ray reaches the wall's face at -0.5.
    run_seconds(0.15f);
    EXPECT_NEAR(yaw(body), 270.0f, 0.5f);
    run_seconds(0.1f);
    EXPECT_NEAR(yaw(body), 90.0f, 0.5f) << "turned again once the pause was over";
    // With the wall gone, the second pause can run out without starting a third turn.
    w.transform().set_position({-100, 1, kPlaneZ});
    run_seconds(0.25f);
    EXPECT_FALSE(bounce.isRotating);
    EXPECT_FLOAT_EQ(bounce.detectionDistance, AiRayCast::kDefaultDistance);
}

TEST_F(Sight, SideFanTurnsTheWalkerWhenARayMeetsThePlayerWhileItWalks) {
    Object& eye = child(body, "Eye", {0, 1, 0});
    auto& fan = eye.add_component<raycastAmammm>();
    fan.zombie = &body;
    fan.ZZ = &anim;
    // Must include the player's layer, since this fan turns on meeting the player and not on a
    // wall.
    fan.layermask = LayerMask::everything();
    fan.iterations = 50;
    struct Row {
        const char* what;
        Vec3 player;  // the walker at the origin facing +x; the fan sweeps from +x toward -z
        bool walking;
        bool turns;
    };
    const Row rows[] = {
        {"inside the fan", {8, 1, kPlaneZ - 4}, true, true},
        {"on the other side", {8, 1, kPlaneZ + 4}, true, false},
        {"out of range", {60, 1, kPlaneZ}, true, false},
        {"inside but attacking", {8, 1, kPlaneZ - 4}, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Undoes the turn, and the walking, of the row before.
        body.transform().set_position({0, 0, kPlaneZ});
        body.transform().set_euler_angles({0, 90, 0});
        anim.play(r.walking ? "walk" : "attack");
        hero.transform().set_position(r.player);
        run();
        EXPECT_NEAR(yaw(body), r.turns ? 270.0f : 90.0f, 0.5f);
    }
}

TEST_F(Sight, ForwardEyeSwitchesTheChaserOnAtThePlayerAndOffAtAHidingWall) {
    auto& chaser = body.add_component<zombeiii>();
    chaser.target = &hero;
    // Starts switched off, so that finding it on later proves the eye did it.
    chaser.set_enabled(false);
    Object& eye = child(body, "Eye", {0, 1, 0});
    auto& ray = eye.add_component<raycasttttt>();
    ray.aa = &body;
    ray.layermask = LayerMask::everything();
    anim.play("attack");
    // Not set: a length of 0 never hits.
    put_player(5);
    run();
    EXPECT_FALSE(chaser.enabled());
    EXPECT_EQ(log.count(raycasttttt::kMissLog), 1u);
    // Long enough for the player at 5, too short for the player at 30 further down.
    ray.dastons = 10;
    run();
    EXPECT_TRUE(chaser.enabled());
    EXPECT_EQ(log.count(raycasttttt::kHitLog), 1u);
    put_player(30);
    run();
    EXPECT_TRUE(chaser.enabled()) << "losing sight does not stop the chase";
    // Stands at 4 within the ray's 10. Its tag is what marks it as a hiding place and ends the
    // chase.
    Object& hide = wall("Hide", 4, 0, "Mataba3che");
    run();
    EXPECT_FALSE(chaser.enabled());
    world.destroy(hide);
    run();
    // Five single frames were run, and each must have logged either a hit or a miss.
    EXPECT_EQ(log.count(raycasttttt::kHitLog) + log.count(raycasttttt::kMissLog), 5u) << "one line every frame";
}

TEST_F(Sight, ChaserTurnsSmoothlyTowardItsTargetInTheHorizontalPlane) {
    auto& chaser = body.add_component<zombeiii>();
    chaser.target = &hero;
    anim.play("attack");
    // 253.3 degrees, the short way round through 180.
    hero.transform().set_position({-10, 5, kPlaneZ - 3});
    run();
    const float first = yaw(body);
    // The share turned in one frame is the turn rate times the frame time squared. 8% of 163.3
    // degrees is about 13, so the first frame ends near 103.
    EXPECT_NEAR(first, 90 + 163.3f * zombeiii::kTurnRate * kFrame * kFrame, 0.5f) << "8% of the way at 60 frames per second";
    run(120);
    EXPECT_NEAR(yaw(body), 253.3f, 0.5f);
    // The target is 5 up, yet the chaser must not tilt toward it.
    EXPECT_NEAR(body.transform().forward().y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace afus::test
