// The cannon and the turret: what they spawn, where it goes, how long it
// lives, and when the turret sees the player. Physics runs for real (the
// turret's sight ray, the balls' bodies).
#include <gtest/gtest.h>

#include <vector>

#include "hazards/traps/cannon_shooter.h"
#include "hazards/traps/turret_shoot.h"
#include "platform/physics/rigid_body.h"
#include "traps_stage.h"

namespace afus {
namespace {

// Counts the copies made of the template it sits on.
class SpawnCounter : public Component {
    AFUS_COMPONENT(SpawnCounter, Component)
    static int made;
    // Runs once for each copy that wakes. The tests expect 0 until the first shot, so the template
    // that carries the counter must not wake itself.
    void awake() override { ++made; }
};
int SpawnCounter::made = 0;
AFUS_DEFINE_COMPONENT(SpawnCounter)

class Shooters : public test::TrapStage {
protected:
    // The count is static and outlives the fixture, which gtest builds anew for each test, so it
    // starts from zero here.
    Shooters() { SpawnCounter::made = 0; }

    // A 0.2 m ball: a collider, a body without gravity, the counter; on layer
    // 12, which no sight ray looks at.
    Object& projectile_template(const char* name, bool collider = true, bool body = true) {
        return make(name, [&](Object& o) {
            o.set_template(true);
            o.set_layer(12);
            if (collider) o.add_component<SphereCollider>().set_radius(0.1f);
            // Without gravity a shot keeps the velocity its impulse gave it, so the tests can
            // compare y and z with plain numbers.
            if (body) o.add_component<RigidBody>().set_use_gravity(false);
            o.add_component<SpawnCounter>();
        });
    }
    // Looks at root objects only, so a copy spawned under a parent is not found. Templates share
    // the name of their copies and are left out, as are objects already marked destroyed.
    std::vector<Object*> copies(const char* name) {
        std::vector<Object*> out;
        for (Object* root : world.roots())
            if (root->name() == name && !root->is_template() && !root->is_destroyed()) out.push_back(root);
        return out;
    }
};

// ---------------------------------------------------------------- CannonShooter
TEST_F(Shooters, CannonFiresEveryIntervalAlongWorldXWhateverItsOrientation) {
    Object& ball = projectile_template("Ball");
    Object& cannon = make("Cannon", [&](Object& o) {
        auto& c = o.add_component<CannonShooter>();
        c.cannonBallTemplate = ball.ref();
        c.shootInterval = 0.5f;
    }, {0, 1, 0});
    cannon.transform().set_euler_angles({0, 270, 30});  // facing -x and tipped up
    Object& muzzle = world.create_object("Muzzle", &cannon);
    // Placed after the cannon is turned, as a world position: the rotation would otherwise carry
    // the muzzle away from (-0.5, 1.2, 0), which the checks below count on.
    muzzle.transform().set_position({-0.5f, 1.2f, 0});
    cannon.get_component<CannonShooter>()->firePoint = muzzle.ref();

    // 0.45 s is short of the 0.5 s interval; the next 0.1 s crosses it once.
    run_seconds(0.45f);
    EXPECT_EQ(SpawnCounter::made, 0);
    run_seconds(0.1f);
    ASSERT_EQ(SpawnCounter::made, 1);
    std::vector<Object*> balls = copies("Ball");
    ASSERT_EQ(balls.size(), 1u);
    Object& shot = *balls[0];
    // An impulse of 10 on 1 kg: 10 m/s along +x, from the muzzle, unturned.
    const RigidBody& body = *shot.get_component<RigidBody>();
    EXPECT_NEAR(body.velocity().x, 10.0f, 1e-3f);
    EXPECT_NEAR(body.velocity().y, 0.0f, 1e-3f);
    EXPECT_NEAR(body.velocity().z, 0.0f, 1e-3f);
    EXPECT_NEAR(shot.transform().position().y, 1.2f, 1e-3f);
    // The ball left x = -0.5 at 10 m/s no more than about 0.05 s ago, so it has not yet passed x =
    // 0.
    EXPECT_LT(shot.transform().position().x, 0.0f);
    EXPECT_NEAR(shot.transform().euler_angles().y, 0.0f, 1e-3f);
    EXPECT_LT(cannon.get_component<CannonShooter>()->timer, 0.1f) << "counting again from the shot";
    run_seconds(0.5f);
    EXPECT_EQ(SpawnCounter::made, 2);
    EXPECT_FALSE(ball.active_in_hierarchy()) << "the template itself stays put";
}

TEST_F(Shooters, CannonBallHurtsForOneSecondAndIsGoneAfterItsDestroyDelay) {
    struct Case {
        const char* name;
        float colliderDisableDelay, destroyDelay;
        // Both times are expectations, not settings: the ball goes at the later of the two delays,
        // so 1 and 3 give 3 while 1 and 0.5 give 1.
        float collider_off_at, gone_at;  // seconds after the shot
    };
    const Case cases[] = {
        {"defaults", 1, 3, 1, 3},
        // Destroyed right after its collider goes, not before.
        {"destroy before disable", 1, 0.5f, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& ball = projectile_template("Ball");
        Object& cannon = make("Cannon", [&](Object& o) {
            auto& s = o.add_component<CannonShooter>();
            s.cannonBallTemplate = ball.ref();
            s.firePoint = o.ref();
            s.shootInterval = 0.25f;
            s.colliderDisableDelay = c.colliderDisableDelay;
            s.destroyDelay = c.destroyDelay;
        });
        // 16 frames are 0.267 s, one more than the 15 that make 0.25 s, so rounding in the timer
        // cannot hide the shot.
        run(16);  // the first shot, at 0.25 s
        ASSERT_EQ(copies("Ball").size(), 1u);
        // A reference rather than a pointer, because the ball is destroyed during the loops below
        // and get() then gives null.
        ObjectRef first = copies("Ball")[0]->ref();
        cannon.get_component<CannonShooter>()->shootInterval = 100;  // no second shot
        int frames = 0;
        // Steps frame by frame until the collider goes off. The null test comes first so that a
        // ball destroyed too early ends the loop and fails the assertion below; the 1000 frames,
        // over 16 s, stop a ball that never changes.
        while (first.get() && first->get_component<Collider>()->enabled() && frames < 1000) {
            run(1);
            ++frames;
        }
        // The count starts after the 16 frames above, which may include one frame after the shot,
        // hence the slack of a frame and a half.
        EXPECT_NEAR(frames * kFrame, c.collider_off_at, 1.5f * kFrame);
        ASSERT_TRUE(first.get()) << "the collider goes first";
        // Goes on with the same frame count, so gone_at is also measured from the shot and not
        // from the collider's end.
        while (first.get() && frames < 1000) {
            run(1);
            ++frames;
        }
        EXPECT_NEAR(frames * kFrame, c.gone_at, 1.5f * kFrame);
        // Cannon and template go before the next case makes its own under the same names, with a
        // frame to let them leave the world.
        world.destroy(cannon);
        world.destroy(ball);
        run(1);
    }
}

TEST_F(Shooters, CannonBallWithoutColliderStaysAndWithoutBodyIsNotPropelled) {
    Object& ball = projectile_template("Ball", false, false);
    make("Cannon", [&](Object& o) {
        auto& s = o.add_component<CannonShooter>();
        s.cannonBallTemplate = ball.ref();
        s.firePoint = o.ref();
        s.shootInterval = 0.25f;
    }, {4, 0, 0});
    run_seconds(5);
    std::vector<Object*> balls = copies("Ball");
    // 5 s at 0.25 s a shot makes 20 balls; 19 leaves room for the last one falling just past the
    // end. Having no collider, none of them is ever removed.
    EXPECT_GE(balls.size(), 19u) << "every ball kept";
    for (Object* b : balls) EXPECT_FLOAT_EQ(b->transform().position().x, 4.0f);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Shooters, CannonWithNothingToFireSaysSoAtEachShotAndCarriesOn) {
    Object& cannon = make("Cannon", [](Object& o) { o.add_component<CannonShooter>().shootInterval = 1; });
    run_seconds(3.1f);
    // 3.1 s at an interval of 1 s holds three shots, so three messages: the timer restarts even
    // when nothing could be fired, or the line would come every frame.
    EXPECT_EQ(log.count("CannonShooter::Shoot: no cannonBallTemplate or firePoint on \"Cannon\"; nothing fired"), 3u);
    EXPECT_TRUE(cannon.active_self());
}

// ---------------------------------------------------------------- TurretShoot
class Turret : public Shooters {
protected:
    // The order of these members matters. They are initialised as declared, and add_shooter(),
    // which makes the last one, already uses the bullet, the smoke, the turret and the muzzle.
    Object& bullet = projectile_template("Bullet");
    Object& smoke = make("Smoke", [](Object& o) { o.set_template(true); });
    Object& turret;
    Object& muzzle;
    TurretShoot& shooter;

    // At (0, 1, 0) looking along +x; the player 5 m ahead, in its sight.
    Turret()
        : turret(make("Turret", [](Object&) {}, {0, 1, 0})),
          muzzle(world.create_object("Muzzle", &turret)),
          shooter(add_shooter()) {
        player.transform().set_position({5, 1, 0});
    }
    TurretShoot& add_shooter() {
        // A yaw of 90 degrees turns forward from +z to +x, so the muzzle's local (0, 0, 0.5) lies
        // at (0.5, 1, 0) in the world.
        turret.transform().set_euler_angles({0, 90, 0});
        muzzle.transform().set_local_position({0, 0, 0.5f});
        // Fields set before its start, which is all it reads them from.
        auto& t = turret.add_component<TurretShoot>();
        t.bulletTemplate = bullet.ref();
        t.muzzleSmokeEffect = smoke.ref();
        t.firePoint = muzzle.ref();
        // Layer 0 lets walls block the view and the player's layer lets it be seen. The bullets'
        // layer 12 is in neither mask, so a shot in flight does not cut the sight ray.
        t.visionMask = LayerMask{(1 << 0) | (1 << kPlayerLayer)};
        t.playerOnlyMask = LayerMask::only(kPlayerLayer);
        return t;
    }
    // The shooter gets its line renderer on start, so call this only after at least one frame has
    // run.
    const LineRenderer& line() { return *turret.get_component<LineRenderer>(); }
};

TEST_F(Turret, MakesItsFaintRedAimingLineOnStart) {
    // Out of sight, so that the first frame makes the line without also firing.
    player.transform().set_position({0, 0, -50});
    run(1);
    const LineRenderer* l = turret.get_component<LineRenderer>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(shooter.lineRenderer.get(), l);
    EXPECT_EQ(l->position_count(), 2);
    EXPECT_FLOAT_EQ(l->start_width, 0.05f);
    EXPECT_FLOAT_EQ(l->end_width, 0.05f);
    EXPECT_EQ(l->start_color, (Color{1, 0, 0, 0.2f}));
    EXPECT_EQ(l->end_color, (Color{1, 0, 0, 0.2f}));
    EXPECT_EQ(const_cast<LineRenderer*>(l)->material_in_use().name, "Sprites/Default");
}

TEST_F(Turret, FiresAtMostOncePerSecondWhileThePlayerStaysInItsSight) {
    run(1);
    EXPECT_EQ(SpawnCounter::made, 1) << "the first frame that sees the player fires";
    EXPECT_FALSE(line().enabled()) << "no aiming line while firing";
    std::vector<Object*> bullets = copies("Bullet");
    ASSERT_EQ(bullets.size(), 1u);
    const RigidBody& body = *bullets[0]->get_component<RigidBody>();
    EXPECT_NEAR(body.velocity().x, 15.0f, 1e-3f);
    EXPECT_NEAR(bullets[0]->transform().position().y, 1.0f, 0.2f);
    EXPECT_EQ(copies("Smoke").empty(), true) << "the smoke is the muzzle's child";
    ASSERT_EQ(muzzle.children().size(), 1u);

    // The first shot came in frame 1. About 59 more frames stay just under 1 s and two more pass
    // it; the 1.5 s after that hold only the shot due at 2 s.
    run_seconds(0.98f);
    EXPECT_EQ(SpawnCounter::made, 1);
    run_seconds(0.04f);
    EXPECT_EQ(SpawnCounter::made, 2);
    run_seconds(1.5f);
    EXPECT_EQ(SpawnCounter::made, 3);
    EXPECT_FLOAT_EQ(shooter.fireRate, 1.0f);
}

TEST_F(Turret, BulletLivesSixTenthsAndTheSmokeThreeTenthsOfASecond) {
    run(1);
    ObjectRef shot = copies("Bullet")[0]->ref();
    ObjectRef puff = muzzle.child(0)->ref();
    // Measured from the shot, the checks fall at about 0.27, 0.33 and 0.63 s, a few frames either
    // side of the two lifetimes.
    run_seconds(0.27f);
    EXPECT_TRUE(puff.get());
    run_seconds(0.06f);
    EXPECT_FALSE(puff.get());
    EXPECT_TRUE(shot.get());
    run_seconds(0.3f);
    EXPECT_FALSE(shot.get());
}

TEST_F(Turret, KicksUpOnAShotAndSettlesBack) {
    run(1);
    EXPECT_TRUE(shooter.isRecoiling);
    // The kick is 0.1 m, from y = 1 to 1.1, and is already complete in the frame of the shot.
    EXPECT_NEAR(turret.transform().local_position().y, 1.1f, 1e-5f);
    run(4);  // 0.067 s
    EXPECT_FALSE(shooter.isRecoiling);
    EXPECT_NEAR(turret.transform().local_position().y, 1.0f, 1e-5f);
    EXPECT_EQ(shooter.originalPosition, (Vec3{0, 1, 0}));

    // Hidden mid-recoil: back in place, and the next shot kicks again.
    while (SpawnCounter::made < 2 && world.time().time < 5) run(1);
    EXPECT_TRUE(shooter.isRecoiling);
    // No frame runs between this and the checks, so the recoil has to be undone by the
    // deactivation itself and not by a later update.
    turret.set_active(false);
    EXPECT_FALSE(shooter.isRecoiling);
    EXPECT_NEAR(turret.transform().local_position().y, 1.0f, 1e-5f);
}

TEST_F(Turret, AWallInItsSightStopsItAndShowsTheLineToTheWall) {
    make("Wall", [](Object& o) { o.add_component<BoxCollider>().set_size({0.5f, 3, 3}); }, {2.5f, 1, 0});
    run_seconds(2);
    EXPECT_EQ(SpawnCounter::made, 0);
    EXPECT_TRUE(line().enabled());
    // The line begins at the turret's own x = 0, not at the muzzle's 0.5. It ends at the wall's
    // near face: centre 2.5 less half of its 0.5 m thickness is 2.25.
    EXPECT_NEAR(line().get_position(0).x, 0.0f, 1e-4f);
    EXPECT_NEAR(line().get_position(1).x, 2.25f, 1e-3f);
    EXPECT_NEAR(line().get_position(1).y, 1.0f, 1e-3f);
}

TEST_F(Turret, SeeingNothingShowsTheLineToTheEndOfItsRange) {
    player.transform().set_position({30, 1, 0});  // beyond the 20 m range
    run(2);
    EXPECT_EQ(SpawnCounter::made, 0);
    EXPECT_TRUE(line().enabled());
    EXPECT_NEAR(line().get_position(1).x, 20.0f, 1e-3f);
    // Coming into range: it fires and the line goes.
    player.transform().set_position({19, 1, 0});
    // One frame is enough: no shot has been fired yet, so there is no second to wait out.
    run(1);
    EXPECT_EQ(SpawnCounter::made, 1);
    EXPECT_FALSE(line().enabled());
}

}  // namespace
}  // namespace afus
