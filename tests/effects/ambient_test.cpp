// Ambient effects on game time: they move while time runs and hold still at
// time scale 0; the arrows and the dust show only when they should.
#include <gtest/gtest.h>

#include "effects/ambient.h"
#include "platform/animation/animation_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace afus {
namespace {

// Steps the world by a fixed sixtieth of a second, so frame counts stand for game time: 60 frames
// are one second at time scale 1.
struct Ambient : ::testing::Test {
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step_frame(1.0f / 60.0f);
    }
    LogCapture log;
    World world;
};

TEST_F(Ambient, ThePulseBreathesBetweenItsBoundsAndFreezesWhenPaused) {
    Object& o = world.create_object("Pulse");
    o.transform().set_local_scale({2, 2, 2});
    o.add_component<ZeroPulse>();
    // Both start outside the possible range, so the first frame replaces them.
    float lo = 10, hi = 0;
    // Seven seconds, long enough for the pulse to reach both ends. The bounds follow from the
    // starting scale of 2: 0.8 * 2 = 1.6 and 1.2 * 2 = 2.4.
    for (int i = 0; i < 60 * 7; ++i) {
        frames(1);
        lo = std::min(lo, o.transform().local_scale().x);
        hi = std::max(hi, o.transform().local_scale().x);
    }
    EXPECT_NEAR(lo, 1.6f, 0.01f);
    EXPECT_NEAR(hi, 2.4f, 0.01f);
    world.time().time_scale = 0;
    float held = o.transform().local_scale().x;
    frames(30);
    EXPECT_EQ(o.transform().local_scale().x, held);
}

TEST_F(Ambient, TheFloatingArrowShowsOnlyWithinItsDistance) {
    Object& player = world.create_object("Player");
    player.transform().set_position({5, 0, 0});
    Object& arrow = world.create_object("Arrow");
    auto& sprite = arrow.add_component<SpriteRenderer>();
    // The arrow stays at the origin, so the player's x is the distance: hidden at 5, shown at 1.5,
    // hidden again at 3.
    arrow.add_component<FloatingAndFadingArrow>().player = &player;
    frames(2);
    EXPECT_FALSE(sprite.enabled());
    player.transform().set_position({1.5f, 0, 0});
    frames(2);
    EXPECT_TRUE(sprite.enabled());
    EXPECT_GE(sprite.color().a, 0.4f);
    EXPECT_LE(sprite.color().a, 0.8f);
    player.transform().set_position({3, 0, 0});
    frames(1);
    EXPECT_FALSE(sprite.enabled());
}

TEST_F(Ambient, TheDustFadesInWhileRunningAndOutWhenStopped) {
    std::string error;
    auto& animator = world.create_object("Player").add_component<Animator>();
    // A controller with one looping state and no parameters, so the animator stays in "Blend Tree"
    // throughout and only the axis changes.
    animator.set_controller(parse_controller(R"({ "parameters": [], "layers": [ { "defaultState": "Blend Tree",
        "states": [ { "name": "Blend Tree", "loop": true, "length": 1 } ] } ] })",
                                             "p.controller.json", error));
    auto& dust = world.create_object("Dust").add_component<ParticleSystem>();
    auto& trail = world.create_object("Trail").add_component<PlayerDustTrail>();
    trail.dustParticles = &dust;
    trail.Player = &animator;
    frames(1);
    world.system<InputSystem>().set_virtual_axis("Horizontal", 1);
    frames(12);  // a fifth of a second
    // The rate climbs over several frames: above 18 after 12 frames, then close to the full 30 a
    // second later.
    EXPECT_GT(dust.emission_rate, 0.6f * 30);
    frames(60);
    EXPECT_NEAR(dust.emission_rate, 30, 0.5f);
    world.system<InputSystem>().set_virtual_axis("Horizontal", 0);
    frames(60);
    // The fade-out is checked against a small bound, not against exactly zero.
    EXPECT_LT(dust.emission_rate, 1);
}

TEST_F(Ambient, TheWrapRoundComesBackToItsStart) {
    Object& cloud = world.create_object("Cloud");
    auto& wrap = cloud.add_component<kircheScrapt>();
    wrap.dibou = -10;
    wrap.fin = 10;
    cloud.transform().set_position({10.5f, 3, 1});
    frames(1);
    // Past `fin` the x is set to `dibou` itself: 10.5 becomes -10, not -9.5, so the overshoot is
    // not carried over. The other two coordinates are kept.
    EXPECT_EQ(cloud.transform().position(), (Vec3{-10, 3, 1}));
}

}  // namespace
}  // namespace afus
