// Particle systems: how many are emitted over time, how long they live, the
// cap, one-shot cycles, spaces, and repeatable randomness.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/particle_system.h"

namespace afus {
namespace {

// Fifty steps make one second.
constexpr float kStep = 0.02f;

class ParticleTest : public ::testing::Test {
protected:
    // The default lifetime of 10 seconds outlasts the runs that use it, so counts there depend on
    // emission alone. The object belongs to the world, so the returned reference is good for the
    // test's length.
    ParticleSystem& add(float rate, float lifetime = 10) {
        Object& o = world_.create_object("Emitter");
        ParticleSystem& ps = o.add_component<ParticleSystem>();
        ps.emission_rate = rate;
        ps.start_lifetime = lifetime;
        return ps;
    }
    static void run(ParticleSystem& ps, float seconds) {
        // Adding 0.5 rounds to the nearest step; plain truncation could lose one when the division
        // lands just under a whole number.
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) ps.simulate(kStep);
    }
    World world_;
};

TEST_F(ParticleTest, EmitsRateTimesSecondsAndRetiresParticlesAtTheirLifetime) {
    struct Case { float rate, seconds, lifetime; int expected; };
    const Case cases[] = {
        {10, 1, 10, 10}, {30, 0.5f, 10, 15}, {45, 2, 10, 90}, {0, 3, 10, 0},
        {10, 3, 1, 10},  // a steady state: one second's worth alive
    };
    for (const Case& c : cases) {
        ParticleSystem& ps = add(c.rate, c.lifetime);
        run(ps, c.seconds);
        // At 10 a second one step is worth only 0.2 of a particle, so rounding in the running sum
        // may shift a birth or a death by a step.
        EXPECT_NEAR(ps.particle_count(), c.expected, 1) << c.rate << "/s for " << c.seconds << " s";
    }
}

TEST_F(ParticleTest, StopsAtTheCapAndAfterAOneShotCycle) {
    ParticleSystem& capped = add(100);
    capped.max_particles = 25;
    run(capped, 1);
    EXPECT_EQ(capped.particle_count(), 25);

    ParticleSystem& once = add(10, 0.5f);
    once.looping = false;
    once.duration = 1;
    // Emission ends at 1 s. At 1.2 s those born since 0.7 s are alive: 0.3 s at 10 a second gives
    // 3.
    run(once, 1.2f);
    EXPECT_NEAR(once.particle_count(), 3, 1);  // born in the cycle's last half second, still alive
    EXPECT_FALSE(once.is_emitting());
    // This reaches 2.2 s, past the 1.5 s or so at which the last particle dies; playing ends only
    // once none are left.
    run(once, 1);
    EXPECT_EQ(once.particle_count(), 0);
    EXPECT_FALSE(once.is_playing());
}

TEST_F(ParticleTest, StopKeepsParticlesOutUnlessCleared) {
    ParticleSystem& ps = add(20);
    run(ps, 0.5f);
    const int out = ps.particle_count();
    // A plain stop ends emission but lets living particles go on, and none reaches its 10 seconds
    // here.
    ps.stop();
    run(ps, 0.5f);
    EXPECT_EQ(ps.particle_count(), out);
    ps.stop(true);
    EXPECT_EQ(ps.particle_count(), 0);
    ps.play();
    run(ps, 0.5f);
    EXPECT_NEAR(ps.particle_count(), 10, 1);
}

TEST_F(ParticleTest, SameSeedSameParticlesAndTheConeLimitsDirections) {
    ParticleSystem& a = add(50);
    ParticleSystem& b = add(50);
    // Neither system is given a seed of its own, so the two must draw the same random sequence.
    a.shape_angle = b.shape_angle = 20;
    run(a, 0.4f);
    run(b, 0.4f);
    ASSERT_EQ(a.particle_count(), b.particle_count());
    for (int i = 0; i < a.particle_count(); ++i) {
        EXPECT_TRUE(a.particles()[i].position.exactly_equals(b.particles()[i].position));
        EXPECT_LE(angle_between(a.particles()[i].velocity, Vec3::forward()), 20.01f);
    }
}

TEST_F(ParticleTest, LocalParticlesFollowTheEmitterWorldParticlesStayBehind) {
    ParticleSystem& local = add(10);
    ParticleSystem& world_space = add(10);
    world_space.simulation_space = SimulationSpace::World;
    // With no speed and no radius particles stay where they are born, so any offset below comes
    // from moving the emitter.
    local.start_speed = world_space.start_speed = 0;
    local.shape_radius = world_space.shape_radius = 0;
    run(local, 0.2f);
    run(world_space, 0.2f);
    world_space.transform().set_position({5, 0, 0});
    local.transform().set_position({5, 0, 0});
    EXPECT_EQ(world_space.particles()[0].position, Vec3::zero());
    EXPECT_EQ(local.transform().transform_point(local.particles()[0].position), (Vec3{5, 0, 0}));
}

TEST_F(ParticleTest, WorldFramesDriveItAndAPausedGameFreezesIt) {
    ParticleSystem& ps = add(10);
    for (int i = 0; i < 50; ++i) world_.step_frame(kStep);
    EXPECT_NEAR(ps.particle_count(), 10, 1);
    const int before = ps.particle_count();
    const float age = ps.particles()[0].age;
    // Frames still run at scale zero, but neither births nor ageing may advance.
    world_.time().time_scale = 0;
    for (int i = 0; i < 50; ++i) world_.step_frame(kStep);
    EXPECT_EQ(ps.particle_count(), before);
    EXPECT_FLOAT_EQ(ps.particles()[0].age, age);
}

TEST_F(ParticleTest, ColourAndSizeBlendOverTheLifetime) {
    // A rate of zero leaves the single particle from emit(), and one second is half its life.
    ParticleSystem& ps = add(0, 2);
    ps.start_color = {1, 0.5f, 0, 1};
    ps.end_color = {1, 1, 1, 0};
    ps.start_size = 0.2f;
    ps.end_size = 3;
    ps.emit(1);
    run(ps, 1);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(ps.color_of(p).a, 0.5f, 1e-4f);
    // The end values act as factors on the start values, blended from 1. Green stays 0.5 * 1 =
    // 0.5, where a plain blend from 0.5 to 1 would give 0.75; size is 0.2 times 2, halfway from 1
    // to 3.
    EXPECT_NEAR(ps.color_of(p).g, 0.5f, 1e-4f);
    EXPECT_NEAR(ps.size_of(p), 0.2f * 2, 1e-4f);
}

}  // namespace
}  // namespace afus
