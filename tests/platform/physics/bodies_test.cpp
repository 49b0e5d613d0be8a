// Bodies of the physics server: forces, kinematic moves, statics, materials,
// joints, determinism and stale ids.
#include <cmath>

#include "physics_test_world.h"

namespace afus::test {
namespace {

TEST(PhysicsBodies, FourForceModes) {
    struct Case {
        ForceMode mode;
        float expected_dv;  // after one 0.02 s step, for 10 units along x on 2 kg
    };
    // With a 0.02 s step these come to 0.1, 0.2, 5 and 10 m/s. Force and Impulse divide by the
    // mass of 2, and only Force and Acceleration scale with the step time.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 10.0f * kStep},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TestWorld w;
        // Gravity is off so that the added force is the only thing that can change the velocity
        // along x.
        BodyId b = w.world.create_body({.kind = BodyKind::Dynamic, .mass = 2.0f, .angular_drag = 0, .use_gravity = false});
        (void)w.world.create_shape(b, {.geometry = ShapeGeometry::sphere(0.5f)});
        w.world.add_force(b, {10, 0, 0}, c.mode);
        w.world.step(kStep);
        EXPECT_NEAR(w.world.body_velocity(b).x, c.expected_dv, 1e-4f);
        // No force is added before this step. If the first one lingered, the Force case would read
        // 0.2 instead of 0.1.
        w.world.step(kStep);
        EXPECT_NEAR(w.world.body_velocity(b).x, c.expected_dv, 1e-4f) << "a force lasts one step";
        // Frozen along x, nothing moves it that way.
        w.world.set_body_constraints(b, kFreezePositionX);
        // The speed left from the first half is cleared, so the exact zero below tests the new
        // force alone.
        w.world.set_body_velocity(b, {});
        w.world.add_force(b, {10, 0, 0}, c.mode);
        w.world.step(kStep);
        EXPECT_EQ(w.world.body_velocity(b).x, 0.0f);
    }
}

TEST(PhysicsBodies, GravityDragAndKinematicIgnoreForces) {
    TestWorld w;
    BodyId falling = w.dynamic_sphere({0, 10, 0}, 0.5f);
    BodyId floating = w.world.create_body({.kind = BodyKind::Dynamic, .position = {5, 10, 0}, .use_gravity = false});
    (void)w.world.create_shape(floating, {.geometry = ShapeGeometry::sphere(0.5f)});
    BodyId dragged = w.world.create_body(
        {.kind = BodyKind::Dynamic, .position = {10, 10, 0}, .drag = 5, .use_gravity = false, .linear_velocity = {1, 0, 0}});
    (void)w.world.create_shape(dragged, {.geometry = ShapeGeometry::sphere(0.5f)});
    BodyId pinned = w.world.create_body({.kind = BodyKind::Kinematic, .position = {15, 10, 0}});
    (void)w.world.create_shape(pinned, {.geometry = ShapeGeometry::sphere(0.5f)});
    w.world.add_force(pinned, {0, 1000, 0}, ForceMode::Impulse);
    w.run(50);  // 1 s
    // 50 steps of 0.02 s make 1 s, so the speed equals one second of gravity.
    EXPECT_NEAR(w.world.body_velocity(falling).y, -9.81f, 0.01f);
    EXPECT_EQ(w.world.body_position(floating).y, 10.0f);
    // Drag scales the velocity by 1 - 5 * 0.02 = 0.9 on each step, and 0.9 to the 50th power
    // leaves about 0.005 of the initial 1 m/s.
    EXPECT_NEAR(w.world.body_velocity(dragged).x, std::pow(1.0f - 5 * kStep, 50.0f), 1e-3f);
    EXPECT_EQ(w.world.body_position(pinned).y, 10.0f);
}

TEST(PhysicsBodies, KinematicMovesCarryWhatStandsOnThem) {
    TestWorld w;
    BodyId platform = w.world.create_body({.kind = BodyKind::Kinematic, .position = {0, 0, 0}});
    (void)w.world.create_shape(platform, {.geometry = ShapeGeometry::box({2, 0.1f, 2})});
    // Box sizes are half extents: the platform's top is at 0.1 and the crate's half height is
    // 0.25, so a centre at 0.35 rests exactly on it.
    BodyId crate = w.dynamic_box({0, 0.35f, 0}, {0.25f, 0.25f, 0.25f});
    w.run(20);  // settle
    const float speed = 1.0f;  // m/s along x
    for (int i = 1; i <= 50; ++i) {
        // The target is an absolute position, not an offset: it grows by 0.02 m per step and ends
        // at 1 m. The platform gets its velocity from the distance covered in the step, and
        // friction passes that on to the crate.
        w.world.move_body_position(platform, {speed * kStep * i, 0, 0});
        w.world.step(kStep);
    }
    EXPECT_NEAR(w.world.body_position(platform).x, 1.0f, 1e-5f);
    EXPECT_NEAR(w.world.body_velocity(platform).x, speed, 1e-3f);
    EXPECT_NEAR(w.world.body_position(crate).x, 1.0f, 0.1f) << "friction carried the crate";
    EXPECT_NEAR(w.world.body_position(crate).y, 0.35f, 0.02f);
    // A teleport carries nothing: the platform's velocity is zero afterwards.
    w.world.set_body_pose(platform, {5, 0, 0}, Quat::identity());
    w.world.step(kStep);
    EXPECT_EQ(w.world.body_velocity(platform).x, 0.0f);
}

TEST(PhysicsBodies, BodiesRestingOnAMovedStaticFall) {
    TestWorld w;
    BodyId shelf = w.world.create_body({.kind = BodyKind::Static, .position = {0, 2, 0}});
    (void)w.world.create_shape(shelf, {.geometry = ShapeGeometry::box({1, 0.1f, 1})});
    BodyId crate = w.dynamic_box({0, 2.35f, 0}, {0.25f, 0.25f, 0.25f});
    w.run(200);
    // The test means something only if the crate sleeps first: moving the shelf must then wake it,
    // although nothing touches the crate itself.
    ASSERT_TRUE(w.world.body_is_sleeping(crate)) << "at rest for 4 s, it sleeps";
    w.world.set_body_pose(shelf, {10, 2, 0}, Quat::identity());
    w.run(25);
    // Half a second of free fall is about 1.2 m, from 2.35 down to roughly 1.1. A crate left
    // asleep would still be at 2.35.
    EXPECT_LT(w.world.body_position(crate).y, 1.5f);
}

TEST(PhysicsBodies, MaterialsFrictionAndBounce) {
    struct Case {
        const char* name;
        PhysicsMaterial crate, ground;
        float min_slide, max_slide;  // metres travelled in 1 s from 3 m/s
    };
    const PhysicsMaterial ice{.dynamic_friction = 0, .static_friction = 0};
    const PhysicsMaterial rubber{.dynamic_friction = 1, .static_friction = 1};
    // Without friction 3 m/s covers 3 m in 1 s. With friction 1 the crate stops after v² / 2g, or
    // 9 / 19.62, about 0.46 m. In the last case the minimum of 1 and 0 is 0, so it slides the full
    // 3 m; an average of 0.5 would stop it after about 0.9 m.
    const Case cases[] = {
        {"ice on ice", ice, ice, 2.9f, 3.1f},
        {"rubber on rubber", rubber, rubber, 0.2f, 0.8f},
        {"minimum wins over average", {.dynamic_friction = 1, .static_friction = 1, .friction_combine = CombineMode::Minimum},
         ice, 2.9f, 3.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        BodyId g = w.world.create_body({.position = {0, -0.5f, 0}});
        (void)w.world.create_shape(g, {.geometry = ShapeGeometry::box({50, 0.5f, 5}), .material = c.ground});
        BodyId crate = w.world.create_body({.kind = BodyKind::Dynamic, .position = {0, 0.25f, 0}});
        (void)w.world.create_shape(crate, {.geometry = ShapeGeometry::box({0.25f, 0.25f, 0.25f}), .material = c.crate});
        // The crate settles on the ground first, so that contact and friction act from the start
        // of the measured second.
        w.run(5);
        w.world.set_body_velocity(crate, {3, 0, 0});
        w.run(50);
        // The crate starts at x = 0, so its position is the distance travelled.
        float slid = w.world.body_position(crate).x;
        EXPECT_GT(slid, c.min_slide);
        EXPECT_LT(slid, c.max_slide);
    }
    // Bounciness 1 against 1 keeps most of the height; 0 does not bounce.
    for (float bounce : {0.0f, 1.0f}) {
        SCOPED_TRACE(bounce);
        TestWorld w;
        BodyId g = w.world.create_body({.position = {0, -0.5f, 0}});
        PhysicsMaterial m{.bounciness = bounce};
        (void)w.world.create_shape(g, {.geometry = ShapeGeometry::box({5, 0.5f, 5}), .material = m});
        BodyId ball = w.world.create_body({.kind = BodyKind::Dynamic, .position = {0, 3, 0}, .angular_drag = 0});
        (void)w.world.create_shape(ball, {.geometry = ShapeGeometry::sphere(0.25f), .material = m});
        float highest_after_bounce = 0;
        bool bounced = false;
        // 150 steps are 3 s. The fall from 3 m to contact takes about 0.75 s and the rise as long
        // again, so the top of the first bounce is well inside the loop.
        for (int i = 0; i < 150; ++i) {
            w.world.step(kStep);
            // Heights count only after the ball has moved upwards. Otherwise the 3 m it is dropped
            // from would pass as the highest bounce. The 0.5 m/s threshold ignores small
            // corrections at the contact.
            if (w.world.body_velocity(ball).y > 0.5f) bounced = true;
            if (bounced) highest_after_bounce = std::max(highest_after_bounce, w.world.body_position(ball).y);
        }
        if (bounce > 0)
            EXPECT_GT(highest_after_bounce, 2.2f);
        else
            EXPECT_FALSE(bounced);
    }
}

// A 6 m plank on a hinge about z at its middle, limited to +-15 degrees.
struct SeeSaw : TestWorld {
    BodyId plank;
    JointId hinge;
    explicit SeeSaw(JointLimitSpring spring) {
        plank = world.create_body({.kind = BodyKind::Dynamic, .position = {0, 2, 0}, .mass = 10, .angular_drag = 2});
        (void)world.create_shape(plank, {.geometry = ShapeGeometry::box({3, 0.1f, 0.5f})});
        // Only one body is named, and its position is locked on all axes, so the plank stays at
        // (0, 2, 0) and can turn about z alone.
        hinge = world.create_joint({.body = plank,
                                    .x_motion = JointMotion::Locked,
                                    .y_motion = JointMotion::Locked,
                                    .z_motion = JointMotion::Locked,
                                    .angular_x_motion = JointMotion::Locked,
                                    .angular_y_motion = JointMotion::Locked,
                                    .angular_z_motion = JointMotion::Limited,
                                    .angular_z_limit = 15,
                                    .angular_yz_limit_spring = spring});
    }
    // Index 2 is the z axis, the only one left free. The angle is in degrees, like the limit.
    float tilt() const { return world.joint_angle(hinge, 2); }
};

TEST(PhysicsJoints, SeeSawStaysWithinAHardLimit) {
    // An empty spring makes the limit hard.
    SeeSaw s({});
    ASSERT_FALSE(s.hinge.is_null());
    // The box starts above the +x arm, with its underside at 2.75 and the plank's top at 2.1, so
    // it lands with some speed and tests the limit under impact.
    s.dynamic_box({2.5f, 3, 0}, {0.25f, 0.25f, 0.25f}, 5);
    float most = 0;
    for (int i = 0; i < 200; ++i) {
        s.world.step(kStep);
        // The peak is taken after every step, since the final tilt alone would hide a brief
        // overshoot of the limit.
        most = std::max(most, std::fabs(s.tilt()));
    }
    EXPECT_GT(most, 13.0f) << "the weight tips it";
    EXPECT_LT(most, 15.5f);
    EXPECT_LT(s.tilt(), 0.0f) << "the +x end went down: a turn about -z";
    Vec3 p = s.world.body_position(s.plank);
    EXPECT_NEAR(p.x, 0, 0.01f);
    EXPECT_NEAR(p.y, 2, 0.01f);
    EXPECT_NEAR(s.world.body_rotation(s.plank).euler().y, 0.0f, 0.5f) << "y is locked";
}

TEST(PhysicsJoints, SoftLimitSpringsBackOnceUnloaded) {
    SeeSaw s({.spring = 100, .damper = 5});
    BodyId weight = s.dynamic_box({2.5f, 3, 0}, {0.25f, 0.25f, 0.25f}, 5);
    float most = 0;
    for (int i = 0; i < 150; ++i) {
        s.world.step(kStep);
        most = std::max(most, std::fabs(s.tilt()));
    }
    EXPECT_GT(most, 15.0f) << "a soft limit gives under load";
    s.world.destroy_body(weight);
    s.run(300);
    // The spring acts only beyond 15 degrees, so the plank need not return to level. It only has
    // to come back to the edge of the allowed range.
    EXPECT_LE(std::fabs(s.tilt()), 15.1f) << "and pulls back inside once the load is gone";
}

TEST(PhysicsWorldStep, SameInputsSameBits) {
    auto simulate = [] {
        TestWorld w;
        w.floor();
        std::vector<BodyId> bodies;
        // The boxes overlap from above but are shifted sideways, so the pile collides and topples:
        // box 11 starts at (0.6, 7.6, 0.2). Many contacts give any dependence on order a chance to
        // show.
        for (int i = 0; i < 12; ++i)
            bodies.push_back(w.dynamic_box({0.3f * (i % 3), 1.0f + 0.6f * i, 0.2f * (i % 2)}, {0.25f, 0.25f, 0.25f}));
        CharacterId hero = w.world.create_character({.position = {2, 0.1f, 0}, .height = 1.5f, .radius = 0.3f});
        for (int i = 0; i < 120; ++i) {
            // The character is pushed 2.4 m towards -x in all, into the area where the boxes land,
            // so its sweeps also depend on the state of the bodies.
            w.world.move_character(hero, {-0.02f, -0.2f, 0});
            w.world.step(kStep);
        }
        std::vector<float> out;
        for (BodyId b : bodies) {
            Vec3 p = w.world.body_position(b);
            Quat q = w.world.body_rotation(b);
            // Seven floats per body plus three for the character give 87 values per run.
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        Vec3 h = w.world.character_position(hero);
        out.insert(out.end(), {h.x, h.y, h.z});
        return out;
    };
    // Each call builds a fresh world, and the vectors compare float by float with no tolerance, so
    // even a difference in the last digit fails.
    EXPECT_EQ(simulate(), simulate());
}

TEST(PhysicsWorldStep, BadArgumentsLogOnceAndKeepGoing) {
    TestWorld w;
    BodyId b = w.dynamic_sphere({0, 5, 0}, 0.5f);
    ShapeId s = w.world.create_shape(b, {.geometry = ShapeGeometry::box({1, 1, 1})});
    // Destroying the body takes its shapes along, which leaves both `b` and `s` stale for the
    // calls below.
    w.world.destroy_body(b);
    LogCapture log;
    w.world.step(0.0f);
    EXPECT_EQ(w.world.step_count(), 0u);
    // A stale id reads as zero, not as the 5 the sphere was created at.
    EXPECT_EQ(w.world.body_position(b).y, 0.0f);
    w.world.add_force(b, {1, 0, 0});
    EXPECT_FALSE(w.world.shape_exists(s));
    w.world.set_shape_enabled(s, false);
    EXPECT_TRUE(w.world.create_shape(b, {}).is_null());
    // One line for each refused call: the zero step, reading the position, adding a force,
    // enabling the shape and creating one. Asking whether a shape exists is a valid question about
    // a stale id and logs nothing.
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_TRUE(log.contains_fragment("PhysicsWorld::step: the step time must be a positive number"));
    // A refused step leaves the world usable, and the count goes up only for steps that ran.
    w.world.step(kStep);
    EXPECT_EQ(w.world.step_count(), 1u);
}

}  // namespace
}  // namespace afus::test
