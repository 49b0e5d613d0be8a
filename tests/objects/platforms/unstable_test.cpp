// Platforms that tremble, circle, tilt and fall.
#include "objects/platforms/agheyiii.h"
#include "objects/platforms/platform_shaker.h"
#include "objects/platforms/rectangular_wobble_platform.h"
#include "objects/platforms/rotating_platform.h"
#include "objects/platforms/tilting_platforms.h"
#include "platform/render/mesh_renderer.h"
#include "platform_stage.h"

namespace afus::test {
namespace {

// ---------------------------------------------------------------- PlatformShaker
TEST_F(PlatformStage, ShakerTremblesHarderAfterALandingAndCarriesThePlayer) {
    Object& deck = world.create_object("Deck");
    deck.transform().set_position({0, 2, 0});
    volume(deck, {2, 1, 1});
    auto& shaker = deck.add_component<PlatformShaker>();
    hero.transform().set_position({30, 0, 0});
    run();
    // Only the length is checked, because the direction of the tremble is not known here.
    EXPECT_NEAR((at(deck) - Vec3{0, 2, 0}).length(), 0.05f, 1e-4f);

    hero.transform().set_position({0.3f, 2, 0});
    run(2);
    ASSERT_TRUE(shaker.boosting);
    EXPECT_NEAR(shaker.currentShakeAmount, 0.2f, 0.01f);
    const Vec3 offset = at(hero) - at(deck);
    run_seconds(1.0f);
    // The boost fades evenly from 0.2 to 0.05 in two seconds, so after one it is 0.2 - 0.15 / 2 =
    // 0.125. The next 1.1 seconds take it past the end, back to exactly 0.05.
    EXPECT_NEAR(shaker.currentShakeAmount, 0.125f, 0.01f);  // halfway back
    EXPECT_NEAR((at(deck) - Vec3{0, 2, 0}).length(), shaker.currentShakeAmount, 1e-4f);
    // The deck swings by more than 0.1 here, so a gap that holds within 0.02 means the hero moves
    // with the tremble.
    expect_near(at(hero) - at(deck), offset, 0.02f);
    run_seconds(1.1f);
    EXPECT_FALSE(shaker.boosting);
    EXPECT_FLOAT_EQ(shaker.currentShakeAmount, 0.05f);
}

// ---------------------------------------------------------------- RotatingPlatform
TEST_F(PlatformStage, CirclingPlatformStartsRightOfItsCentre) {
    Object& centre = world.create_object("Centre");
    centre.transform().set_position({5, 5, 0});
    Object& deck = world.create_object("Deck");
    deck.transform().set_position({5, 7, -0.98f});  // above: angle 90 as placed
    auto& spin = deck.add_component<RotatingPlatform>();
    spin.centerPoint = &centre;
    run();
    EXPECT_NEAR(spin.radius, 2, 1e-4f);
    // The circling starts at angle 0, not at the placed 90, so the deck jumps to the centre's X
    // plus the radius. The radius of 2 still comes from the placement, and Z stays the deck's own.
    expect_near(at(deck), {7, 5, -0.98f}, 0.02f);  // a third of a degree on
    run_seconds(4.5f - kFrame);  // 90 degrees at 20 per second
    expect_near(at(deck), {5, 7, -0.98f}, 0.01f);
}

// ---------------------------------------------------------------- RectangularWobblePlatform
TEST_F(PlatformStage, SeeSawIsAHingedBodyAtItsPivot) {
    Object& pivot = world.create_object("Pivot");
    pivot.transform().set_position({3, 1, 0});
    Object& deck = world.create_object("Deck");
    deck.add_component<BoxCollider>().set_size({4, 0.2f, 1});
    auto& saw = deck.add_component<RectangularWobblePlatform>();
    saw.pivotCenter = &pivot;
    saw.angleLimit = 20;
    // The test adds neither body nor joint. They come from the component's start in this first
    // frame, so they can be fetched only after it.
    run();
    auto* body = deck.get_component<RigidBody>();
    auto* joint = deck.get_component<ConfigurableJoint>();
    ASSERT_TRUE(body && joint);
    EXPECT_FLOAT_EQ(body->mass(), 10);
    EXPECT_FLOAT_EQ(body->angular_drag(), 2);
    EXPECT_EQ(joint->angular_x_motion, ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint->angular_z_motion, ConfigurableJointMotion::Limited);
    EXPECT_FLOAT_EQ(joint->angular_z_limit.limit, 20);
    EXPECT_FLOAT_EQ(joint->angular_yz_limit_spring.spring, 100);
    EXPECT_FLOAT_EQ(joint->angular_yz_limit_spring.damper, 5);
    // In free fall one second would cost about 4.9 units, so the joint has to carry the weight.
    run_seconds(1.0f);
    expect_near(at(deck), {3, 1, 0}, 0.01f);  // held in place against gravity
}

// ---------------------------------------------------------------- tilting platforms
class Tilt : public PlatformStage {
protected:
    Object& deck = world.create_object("Deck");
    Object& foe = world.create_object("Enemy");
    Object& pivot = world.create_object("Pivot");

    Tilt() {
        // Away from the origin, so that a lean computed from world X instead of X relative to the
        // pivot would come out wrong.
        deck.transform().set_position({10, 0, 0});
        pivot.transform().set_position({10, 0, 0});
    }
    // An instant lean, so that one frame shows the target.
    template <class T>
    T& tilting() {
        T& t = deck.add_component<T>();
        t.player = &hero;
        t.tiltSmoothness = 1000;
        t.pivotCenter = &pivot;  // level: the own transform would lean with the platform
        return t;
    }
    // The angle may be read back as 352.5 where -7.5 is meant; delta_angle folds it to the signed
    // form.
    float lean() { return delta_angle(0, deck.transform().euler_angles().z); }
};

TEST_F(Tilt, LeansTowardWhoeverStandsOnItByTheirLocalX) {
    struct Case {
        const char* member;
        float player_x;
        float enemy_x;  // NAN: no enemy
        float lean;
    };
    // FINdAWAEANNNN leans 7.5 degrees per unit, held at 15, since 3 units would give 22.5.
    // SmoothZAxisWobble leans 15 per unit. Past the edge, as at 5.5, the target is level. For
    // SPISYALLL the one farther from the centre decides: -1 against 2 gives -15. At -2 against 2
    // the player does, giving 15. With the player off at 9, the enemy at 1 gives -7.5.
    for (Case c : {Case{"FINdAWAEANNNN", 1, NAN, -7.5f}, Case{"FINdAWAEANNNN", 3, NAN, -15},
                   Case{"FINdAWAEANNNN", -1, NAN, 7.5f}, Case{"FINdAWAEANNNN", 5.5f, NAN, 0},
                   Case{"SmoothZAxisWobble", 1, NAN, -15}, Case{"SmoothZAxisWobble", -0.5f, NAN, 7.5f},
                   Case{"SmoothZAxisWobble", 6, NAN, 0}, Case{"SPISYALLL", -1, 2, -15},
                   Case{"SPISYALLL", -2, 2, 15}, Case{"SPISYALLL", 9, 1, -7.5f}}) {
        SCOPED_TRACE(std::string(c.member) + " at " + std::to_string(c.player_x));
        log.clear();
        deck.transform().set_rotation(Quat::identity());
        hero.transform().set_position({10 + c.player_x, 0, 0});
        foe.transform().set_position({10 + (std::isnan(c.enemy_x) ? 50 : c.enemy_x), 0, 0});
        Component* made = nullptr;
        if (std::string_view(c.member) == "FINdAWAEANNNN") made = &tilting<FINdAWAEANNNN>();
        if (std::string_view(c.member) == "SmoothZAxisWobble") made = &tilting<SmoothZAxisWobble>();
        if (std::string_view(c.member) == "SPISYALLL") {
            auto& s = tilting<SPISYALLL>();
            if (!std::isnan(c.enemy_x)) s.enemy = &foe;
            made = &s;
        }
        run(2);
        EXPECT_NEAR(lean(), c.lean, 1e-2f);
        // Two tilting components would both write the deck's rotation, so this one goes before the
        // next case adds its own.
        world.destroy(*made);
        run();
    }
}

TEST_F(Tilt, StartUpTakesItsSizeFromTheRendererOrWarns) {
    auto& first = tilting<FINdAWAEANNNN>();
    run();
    EXPECT_TRUE(log.contains("Renderer not found! Using default platform size."));
    EXPECT_FLOAT_EQ(first.platformHalfSizeX, 5);
    world.destroy(first);
    run();

    deck.transform().set_local_scale({6, 0.3f, 2});
    auto& mesh = deck.add_component<MeshRenderer>();
    mesh.set_mesh_name("box");
    log.clear();
    auto& sized = tilting<FINdAWAEANNNN>();
    auto& round = world.create_object("Round").add_component<SmoothZAxisWobble>();
    round.object().add_component<MeshRenderer>().set_mesh_name("box");
    round.object().transform().set_local_scale({2, 1, 8});
    run();
    // Half of the X scale of 6. The other platform measures 2 by 8, and its radius is half the
    // longer side.
    EXPECT_FLOAT_EQ(sized.platformHalfSizeX, 3);
    EXPECT_FLOAT_EQ(sized.platformHalfSizeZ, 5);  // never derived
    EXPECT_FLOAT_EQ(round.platformRadius, 4);
    EXPECT_FALSE(log.contains_fragment("Renderer not found"));
}

TEST_F(Tilt, CreaksFromTheThresholdAndGrowsToFullVolume) {
    auto& sound = deck.add_component<AudioSource>();
    sound.clip = AssetRef{"generated:door"};
    auto& saw = tilting<FINdAWAEANNNN>();
    struct Case {
        float player_x;  // lean = 7.5 * x degrees
        bool playing;
        float volume;
    };
    // The leans are 0.75, 3, 15 and 0 degrees. Volume 2/9 at 3 degrees is what a ramp from 1 to 10
    // gives: (3 - 1) / (10 - 1). A volume of -1 marks a silent case and is not compared. The last
    // case follows the loudest, so the sound has to stop.
    for (Case c : {Case{0.1f, false, -1}, Case{0.4f, true, 2.0f / 9.0f}, Case{2, true, 1}, Case{0, false, -1}}) {
        SCOPED_TRACE(c.player_x);
        hero.transform().set_position({10 + c.player_x, 0, 0});
        run(2);
        EXPECT_EQ(sound.is_playing(), c.playing);
        if (c.volume >= 0) {
            EXPECT_NEAR(sound.volume, c.volume, 1e-3f);
        }
    }
    EXPECT_TRUE(sound.loop);
    EXPECT_TRUE(saw.wobbleSound == &sound);
}

TEST_F(Tilt, EasesTowardTheTargetAndBackToLevel) {
    auto& saw = tilting<FINdAWAEANNNN>();
    saw.tiltSmoothness = 6;  // a tenth of the way per 1/60 s frame
    hero.transform().set_position({13, 0, 0});
    run();
    // A tenth of the way from 0 to -15. Each frame leaves 0.9 of the rest, so after three seconds
    // almost nothing remains.
    EXPECT_NEAR(saw.currentZ, -1.5f, 1e-3f);
    run_seconds(3.0f);
    EXPECT_NEAR(saw.currentZ, -15, 0.01f);
    hero.transform().set_position({30, 0, 0});
    run_seconds(3.0f);
    EXPECT_NEAR(saw.currentZ, 0, 0.01f);
}

// ---------------------------------------------------------------- agheyiii
TEST_F(PlatformStage, FallingPlatformDropsOnceTouchedAndIsGoneTwoSecondsLater) {
    Object& deck = world.create_object("Deck");
    deck.transform().set_position({0, 5, 0});
    volume(deck, {2, 1, 1});
    auto& fall = deck.add_component<agheyiii>();
    // Turns false once the deck is destroyed, so it can still be asked when deck and fall must no
    // longer be touched.
    ObjectRef ref = &deck;
    hero.transform().set_position({20, 5, 0});
    run(30);
    expect_near(at(deck), {0, 5, 0});

    hero.transform().set_position({0, 5, 0});
    run(3);
    ASSERT_TRUE(fall.uu);
    // Taken after the touch, so the exact frame in which the drop began does not matter. The fall
    // has a constant speed of 18, which makes 9 units in 30 frames.
    const float y = at(deck).y;
    run(30);
    EXPECT_NEAR(at(deck).y, y - 18 * 30 * kFrame, 1e-3f);
    // At most 33 frames, 0.55 s, have passed since the touch. Another 1.3 s makes 1.85, short of
    // two seconds, and the next 0.2 s passes them.
    run_seconds(1.3f);
    EXPECT_TRUE(ref);
    run_seconds(0.2f);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace afus::test
