// Carrying the player: by displacement, by the capsule, and by parenting.
#include "objects/platforms/moving_platform.h"
#include "objects/platforms/riders.h"
#include "platform_stage.h"

namespace afus::test {
namespace {

// ---------------------------------------------------------------- gfgfg
class CapsuleRide : public PlatformStage {
protected:
    // These members are initialised in the order they are declared. mover and zone are built from
    // deck, so deck must stay above them.
    Object& deck = slab("Deck", {0, 0, 0}, {4, 0.2f, 1});
    MovingPlatform& mover = deck.add_component<MovingPlatform>();
    Object& zone = world.create_object("Zone", &deck);
    gfgfg& rider = hero.add_component<gfgfg>();

    CapsuleRide() {
        // The tag is on the child zone while the MovingPlatform is on its parent, so the rider has
        // to get from the touched volume up to the parent's component before it can equal &mover.
        volume(zone, {4, 2, 1}, "MovingPlatform");
        zone.transform().set_local_position({0, 1, 0});
        mover.speed = 1;
        rider.pLAYERR = &animator;
        hero.transform().set_position({0.5f, 0.11f, 0});
    }
};

TEST_F(CapsuleRide, CarriesTheStandingPlayerWithoutSlidingOrJitter) {
    run(4);
    ASSERT_TRUE(rider.currentPlatform == &mover);
    // Taken after boarding, so the loop measures drift from where the hero really stands, not from
    // where he was placed.
    const float offset = at(hero).x - at(deck).x;
    float worst = 0;
    float last_step = 0;
    float worst_jerk = 0;
    float last_x = at(hero).x;
    for (int i = 0; i < 400; ++i) {  // past both ends
        run();
        worst = std::max(worst, std::fabs(at(hero).x - at(deck).x - offset));
        const float step = at(hero).x - last_x;
        // The first pass is skipped because last_step is still 0 and an ordinary step would count
        // as a jerk. At speed 1 a step is about 0.017, so a turn changes it by about 0.033, under
        // the 0.05 limit.
        if (i > 0) worst_jerk = std::max(worst_jerk, std::fabs(step - last_step));
        last_step = step;
        last_x = at(hero).x;
    }
    EXPECT_LT(worst, 0.05f);       // follows within one frame's travel
    EXPECT_LT(worst_jerk, 0.05f);  // only the turn at each end changes its step
    EXPECT_TRUE(is_finite(at(hero)));
}

TEST_F(CapsuleRide, OnlyInTheStandingStateAndNeverByNaNWhilePaused) {
    play("sotiRun");
    run(4);
    EXPECT_FALSE(rider.currentPlatform);
    const float x = at(hero).x;
    // Half a second at speed 1 moves the deck by about 0.5, far more than the 1e-4 allowed to the
    // hero.
    run(30);
    EXPECT_NEAR(at(hero).x, x, 1e-4f);

    play("Blend Tree");
    run(30);
    ASSERT_TRUE(rider.currentPlatform);
    // A stopped clock gives frames of zero length, in which a speed taken as distance over time
    // would be 0 / 0.
    world.time().time_scale = 0;
    const Vec3 paused_at = at(hero);
    run(5);
    EXPECT_TRUE(is_finite(at(hero)));
    expect_near(at(hero), paused_at);

    world.time().time_scale = 1;
    hero.transform().set_position({30, 0.11f, 0});  // out of the volume
    run(3);
    EXPECT_FALSE(rider.currentPlatform);
}

// ---------------------------------------------------------------- PlatformFollower
TEST_F(PlatformStage, FollowerAddsItsDisplacementWhileThePlayerIsInside) {
    Object& deck = world.create_object("Deck");
    volume(deck, {2, 2, 1});
    auto& follower = deck.add_component<PlatformFollower>();
    hero.transform().set_position({0, 0, 0});
    run(2);
    ASSERT_TRUE(follower.playerOnPlatform);
    // The deck jumps by a plain position change, so the follower has to work out the displacement
    // itself. The deck then rests, and a hero at 0.5 shows that the move was added once, not
    // twice.
    deck.transform().set_position({0.5f, 0.25f, 0});
    run();
    // This frame's move is seen now or next frame, depending on who moved first.
    run();
    expect_near(at(hero), {0.5f, 0.25f, 0});

    hero.transform().set_position({10, 0, 0});
    run(2);
    EXPECT_FALSE(follower.playerOnPlatform);
    deck.transform().set_position({1, 0.25f, 0});
    run(2);
    expect_near(at(hero), {10, 0, 0});
}

// ---------------------------------------------------------------- parenting riders
TEST_F(PlatformStage, ParentingRidersHoldThePlayerWithItsWorldPoseWhileInside) {
    enum class Kind { Attach, Link, Box };
    struct Case {
        Kind kind;
        const char* state;
        bool rides;
    };
    // Attach rides in the five other states and refuses "Blend Tree". Link and Box are tried in
    // that very state, which shows that they do not share its condition.
    for (Case c : {Case{Kind::Attach, "AyiSor", true}, Case{Kind::Attach, "runn", true},
                   Case{Kind::Attach, "AyiSor4", true}, Case{Kind::Attach, "sotiIri", true},
                   Case{Kind::Attach, "dhagar", true}, Case{Kind::Attach, "Blend Tree", false},
                   Case{Kind::Link, "Blend Tree", true}, Case{Kind::Box, "Blend Tree", true}}) {
        SCOPED_TRACE(c.state);
        Object& zone = world.create_object("Zone");
        Object& carrier = world.create_object("Carrier");
        // One unit below the hero, so that parenting which kept the local position instead of the
        // world one would show as a drop.
        carrier.transform().set_position({0, -1, 0});
        volume(zone, {2, 2, 1});
        Object* expected = nullptr;
        switch (c.kind) {
        case Kind::Attach: {
            auto& a = zone.add_component<PlayerPlatformAttach>();
            a.Rochi = &carrier;
            a.player = &hero;
            a.PL = &animator;
            expected = &carrier;
            break;
        }
        case Kind::Link:
            zone.add_component<linkposition>().player = &hero;
            expected = &zone;
            break;
        case Kind::Box: {
            auto& s = zone.add_component<sssss>();
            s.player = &hero;
            s.box = &carrier;
            expected = &carrier;
            break;
        }
        }
        play(c.state);
        hero.transform().set_position({0.3f, 0, 0});
        run(3);
        EXPECT_EQ(hero.parent(), c.rides ? expected : nullptr);
        expect_near(at(hero), {0.3f, 0, 0});
        if (c.rides) {
            // No frame runs between the move and the check: 0.3 + 0.5 = 0.8 has to come from the
            // hierarchy alone.
            expected->transform().translate({0.5f, 0, 0});
            expect_near(at(hero), {0.8f, 0, 0});
            expected->transform().translate({-0.5f, 0, 0});
        }
        hero.transform().set_position({10, 0, 0});
        run(3);
        EXPECT_EQ(hero.parent(), nullptr);
        expect_near(at(hero), {10, 0, 0});
        // A zone left at the origin would catch the hero again in the next case and compete for
        // the parent.
        world.destroy(zone);
        world.destroy(carrier);
        run();
    }
}

TEST_F(PlatformStage, LeavingOneCarrierDoesNotDropThePlayerFromAnother) {
    Object& lift = world.create_object("Lift");
    Object& zone = world.create_object("Zone");
    volume(zone, {2, 2, 1});
    zone.add_component<linkposition>().player = &hero;
    hero.transform().set_position({0, 0, 0});
    run(4);
    ASSERT_EQ(hero.parent(), &zone);
    // From here the parent is lift, so on exit linkposition must not clear a parent that is no
    // longer its own object.
    hero.set_parent(&lift, true);  // handed over by something else
    hero.transform().set_position({10, 0, 0});
    run(2);
    EXPECT_EQ(hero.parent(), &lift);
}

TEST_F(PlatformStage, PlatformNoteFollowsTheTaggedVolume) {
    Object& deck = world.create_object("Deck");
    auto& mover = deck.add_component<MovingPlatform>();
    // With no distance to travel the deck stays around the hero, so the note changes only when he
    // is moved.
    mover.distance = 0;
    volume(deck, {2, 2, 1}, "MovingPlatform");
    auto& note = hero.add_component<linckkkkkk>();
    hero.transform().set_position({0, 0, 0});
    run(4);
    EXPECT_TRUE(note.currentPlatform == &mover);
    hero.transform().set_position({10, 0, 0});
    run(4);
    EXPECT_FALSE(note.currentPlatform);
}

}  // namespace
}  // namespace afus::test
