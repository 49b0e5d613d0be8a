// Zones that hold the player on a line or hand it from one move to the next,
// the held-X hang and the walk-in.
#include "context/zones/PlayerTriggerHandler.h"
#include "context/zones/a3YOYA9TIYOU.h"
#include "context/zones/hold_and_release_zones.h"
#include "context/zones/zone_markers.h"
#include "zone_fixture.h"

namespace afus {
namespace {

namespace state = contract::state;
using test::expect_euler;

constexpr Vec3 kStart{10, 2, -0.98f};

class HoldZones : public test::ZoneFixture {
protected:
    void reset_player(std::string_view s) {
        player.transform().set_position(kStart);
        player.transform().set_euler_angles({0, 90, 0});
        force(s);
    }
};

// One entry or stay per case: the states that arm, and what follows.
TEST_F(HoldZones, HandOversArmOnlyInTheirStates) {
    auto& dawn = zone.add_component<DawnSoti>();
    dawn.player = &player;
    dawn.PL = &anim;
    dawn.X = 0;
    dawn.Y = 270;
    dawn.Z = 0;
    auto& iri = zone.add_component<SotiIriiiiiiiiii>();
    iri.PL = &anim;
    auto& turn = zone.add_component<coliderrSSs>();
    turn.playerrr = &player;
    turn.PL = &anim;
    turn.gh = 180;

    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below must stay without captures to convert to
        // it. It lets entry and stay cases share one table, with `zone` naming the component that
        // receives the event.
        void (*event)(Component&, Collider&);
        Component* zone;
        std::string_view from;
        std::string_view to;  // the same as `from`: not armed
        float yaw;
    };
    auto enter = [](Component& c, Collider& o) { c.on_trigger_enter(o); };
    auto stay = [](Component& c, Collider& o) { c.on_trigger_stay(o); };
    const Case cases[] = {
        {"DawnSoti", enter, &dawn, state::sotiUp, state::sotidawn, 270},
        {"DawnSoti", enter, &dawn, state::sotiWalllDarwat, state::sotidawn, 270},
        {"DawnSoti", enter, &dawn, state::sotiRun, state::sotiRun, 90},
        {"DawnSoti", enter, &dawn, state::wallT3angeshe, state::wallT3angeshe, 90},
        {"SotiIriiiiiiiiii", stay, &iri, state::sotidawn, state::sotiIri, 90},
        {"SotiIriiiiiiiiii", stay, &iri, state::sotiUp, state::sotiUp, 90},
        {"SotiIriiiiiiiiii", stay, &iri, state::sotiIri, state::sotiIri, 90},
        {"coliderrSSs", enter, &turn, state::a3, state::sotiIri, 180},
        {"coliderrSSs", enter, &turn, state::sotiRun, state::sotiRun, 90},
        {"coliderrSSs", enter, &turn, state::BlendTree, state::BlendTree, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.what << " from " << c.from);
        reset_player(c.from);
        c.event(*c.zone, body);
        EXPECT_EQ(state(), c.to);
        expect_euler(euler(), {0, c.yaw, 0});
        EXPECT_EQ(position(), kStart);
        // The reset comes again because the player's event may have moved the state out of the
        // arming set, and an unchanged state would then prove nothing about the crate.
        reset_player(c.from);
        c.event(*c.zone, crate_body);
        EXPECT_EQ(state(), c.from) << "only the player arms it";
    }
}

TEST_F(HoldZones, LiftRaisesByFourMetresEveryStepInAJumpOrFall) {
    auto& lift = zone.add_component<wwwwwww>();
    lift.player = &player;
    lift.PL = &anim;
    for (std::string_view s : {state::sotiRun, state::Edelsoti, state::sotiIri}) {
        SCOPED_TRACE(s);
        reset_player(s);
        // Three stays at 4 m each lift y from 2 to 14. The state is left as it was, so it still
        // arms on the next step and the rise goes on.
        for (int i = 0; i < 3; ++i) lift.on_trigger_stay(body);
        EXPECT_EQ(position(), (Vec3{kStart.x, kStart.y + 12, kStart.z}));
        EXPECT_EQ(state(), s) << "no forced state";
    }
    reset_player(state::BlendTree);
    lift.on_trigger_stay(body);
    EXPECT_EQ(position(), kStart);
}

TEST_F(HoldZones, PinnedChainedJumpHoldsXInAnyStateUntilThePlayerLeaves) {
    auto& pin = zone.add_component<sotiiiiiIhh>();
    pin.player = &player;
    pin.ss = &anim;
    for (std::string_view s : {state::BlendTree, state::sotiRun, state::jumbSpi}) {
        SCOPED_TRACE(s);
        reset_player(s);
        pin.on_trigger_stay(body);
        EXPECT_EQ(position(), (Vec3{1658.18f, kStart.y, kStart.z}));
        EXPECT_EQ(state(), state::jumbSpi);
        // The move carries the player off; the next step puts it back.
        player.transform().set_position({1660, 5, kStart.z});
        // y stays at the 5 just set, while x goes from 1660 back to 1658.18: the pin writes x and
        // leaves the other two axes to the move.
        pin.on_trigger_stay(body);
        EXPECT_EQ(position(), (Vec3{1658.18f, 5, kStart.z}));
    }
}

TEST_F(HoldZones, SqueezePinHoldsThePlayerUnderTheZoneEveryStep) {
    zone.transform().set_position({20, 505, 1});
    auto& pin = zone.add_component<Tangachhhhh>();
    pin.playerrr = &player;
    pin.PL = &anim;
    // The hold point comes from the zone at (20, 505, 1): 0.2 less in x gives 19.8, 3 less in y
    // gives 502, and z is taken as it is. The player's own kStart plays no part.
    const Vec3 held{19.8f, 502, 1};
    for (std::string_view s : {state::sotiRun, state::Edelsoti, state::a3}) {
        SCOPED_TRACE(s);
        reset_player(s);
        pin.on_trigger_stay(body);
        // x needs a tolerance because 19.8 has no exact float form and a computed 20 - 0.2 may
        // differ from the literal in the last bits. 502 and 1 are exact.
        EXPECT_NEAR(position().x, held.x, 1e-4f);
        EXPECT_EQ(position().y, held.y);
        EXPECT_EQ(position().z, held.z);
        EXPECT_EQ(state(), state::a3);
        // "a3" arms it too, so the hold goes on while the player stays.
        player.transform().set_position(kStart);
        pin.on_trigger_stay(body);
        EXPECT_NEAR(position().x, held.x, 1e-4f);
    }
    reset_player(state::BlendTree);
    pin.on_trigger_stay(body);
    EXPECT_EQ(position(), kStart);
}

// ---------------------------------------------------------------- a3YOYA9TIYOU
TEST_F(HoldZones, HeldXHangKeepsPosXAfterAnimationAndLeavingAlwaysFalls) {
    auto& hang = zone.add_component<a3YOYA9TIYOU>();
    EXPECT_EQ(hang.posX, 4979.5f);
    hang.player = &player;
    hang.PL = &anim;
    hang.posX = 12.5f;
    hang.Y = 270;

    reset_player(state::BlendTree);
    hang.on_trigger_stay(body);
    run(1);
    EXPECT_FALSE(hang.mm);
    EXPECT_EQ(position(), kStart);

    reset_player(state::Edelsoti);
    hang.on_trigger_stay(body);
    EXPECT_TRUE(hang.mm);
    EXPECT_EQ(state(), state::AyiTIYOTH);
    expect_euler(euler(), {0, 270, 0});
    player.transform().set_position({14, 6, kStart.z});
    // No second stay is sent: the frame alone brings x from 14 back to 12.5, while y keeps the 6
    // that the move gave it.
    run(1);
    EXPECT_EQ(position(), (Vec3{12.5f, 6, kStart.z}));

    // Only while the hang plays.
    force(state::sotiIri);
    player.transform().set_position({14, 6, kStart.z});
    // The player has not left the volume, so it is the change of state that ends the hold and lets
    // x stay at 14.
    run(1);
    EXPECT_EQ(position().x, 14);

    for (std::string_view s : {state::AyiTIYOTH, state::BlendTree}) {
        force(s);
        hang.on_trigger_exit(body);
        EXPECT_EQ(state(), state::sotiIri) << s;
        EXPECT_FALSE(hang.mm);
    }
}

// ---------------------------------------------------------------- PlayerTriggerHandler
class WalkIn : public test::ZoneFixture {
protected:
    // These members initialise in the order written, so walker must come before the capsule that
    // is added to it. The handler fetches that capsule from the walker, not from the fixture's
    // player.
    Object& walker = world.create_object("Walker");
    CharacterCapsule& capsule = walker.add_component<CharacterCapsule>();
    PlayerTriggerHandler& handler = zone.add_component<PlayerTriggerHandler>();

    WalkIn() {
        walker.set_tag(std::string(contract::tag::Player));
        walker.transform().set_position({-3, 100, 2});
        capsule.set_height(1.4f);
        capsule.set_radius(0.15f);
        // Turned a quarter about Y: the zone's right axis is world -Z.
        zone.transform().set_position({0, 500, 0});
        zone.transform().set_euler_angles({0, 90, 0});
        handler.playerrr = &walker;
        handler.PL = &anim;
        run(1);  // start fetches the capsule
    }
};

TEST_F(WalkIn, WalksOnTheHorizontalPlaneToHalfAMetreLeftOfTheZoneAndStops) {
    EXPECT_EQ(handler.controller.get(), &capsule);
    EXPECT_EQ(handler.moveSpeed, 2.5f);
    EXPECT_EQ(handler.stopDistance, 0.1f);
    force(state::sotiRun);
    handler.on_trigger_enter(capsule);
    EXPECT_EQ(state(), state::a3);
    EXPECT_TRUE(handler.shouldMove);
    EXPECT_NEAR(handler.targetPosition.x, 0, 1e-5f);
    EXPECT_NEAR(handler.targetPosition.y, 500, 1e-5f);
    // With the right axis at (0, 0, -1), half a metre to the left of (0, 500, 0) is (0, 500, 0.5).
    // The target keeps the zone's height, 400 m above the walker, so a vertical pull would be
    // plain in the later check of y.
    EXPECT_NEAR(handler.targetPosition.z, 0.5f, 1e-5f);

    const Vec3 before = walker.transform().position();
    handler.on_trigger_stay(capsule);
    const Vec3 step = walker.transform().position() - before;
    EXPECT_NEAR(std::sqrt(step.x * step.x + step.z * step.z), 2.5f * 0.02f, 1e-4f) << "moveSpeed x step time";
    // The walk starts about 3.35 m from the target on the plane and covers 0.05 m a step, so it
    // ends after some 66 steps. The rest of the 200 show that it stays put once it has arrived.
    for (int i = 0; i < 200; ++i) handler.on_trigger_stay(capsule);
    const Vec3 end = walker.transform().position();
    const float left = std::hypot(end.x - 0, end.z - 0.5f);
    EXPECT_LE(left, 0.1f);
    // The last step begins farther than 0.1 m away and covers 0.05 m, so it cannot end nearer than
    // 0.05 m. A smaller distance would mean that walking went on inside stopDistance.
    EXPECT_GT(left, 0.1f - 0.05f - 1e-4f) << "stops at the first step within stopDistance";
    EXPECT_NEAR(end.y, 100, 1e-4f) << "never moved vertically";

    handler.on_trigger_exit(capsule);
    EXPECT_FALSE(handler.shouldMove);
}

TEST_F(WalkIn, OnlyAnArmedEntryStartsTheWalk) {
    force(state::BlendTree);
    handler.on_trigger_enter(capsule);
    EXPECT_FALSE(handler.shouldMove);
    const Vec3 before = walker.transform().position();
    handler.on_trigger_stay(capsule);
    EXPECT_EQ(walker.transform().position(), before);
    EXPECT_EQ(state(), state::BlendTree);

    // Edelsoti does arm the walk, so without the exit the following stay would move the walker.
    // `before` is still valid because nothing has moved it so far.
    force(state::Edelsoti);
    handler.on_trigger_enter(capsule);
    handler.on_trigger_exit(capsule);
    handler.on_trigger_stay(capsule);
    EXPECT_EQ(walker.transform().position(), before) << "leaving stops the walk";
}

// ---------------------------------------------------------------- boolll
TEST_F(HoldZones, SobFollowsThePlayersPresence) {
    auto& sob = zone.add_component<boolll>();
    sob.tt = &anim;
    // The crate enters while the flag is false and leaves while it is true, so each handler is
    // tried with the crate at a moment when reacting would change the flag.
    sob.on_trigger_enter(crate_body);
    EXPECT_FALSE(anim.get_bool("sob"));
    sob.on_trigger_enter(body);
    EXPECT_TRUE(anim.get_bool("sob"));
    sob.on_trigger_exit(crate_body);
    EXPECT_TRUE(anim.get_bool("sob"));
    sob.on_trigger_exit(body);
    EXPECT_FALSE(anim.get_bool("sob"));
}

}  // namespace
}  // namespace afus
