// Zones that catch a jumping player: each arms only in its states, snaps the
// rotation at once and the position (exactly) 0.01 s later or at once, and
// acts once per jump.
#include "context/zones/jump_catch_zones.h"
#include "context/zones/zone_markers.h"
#include "player/player_movement.h"
#include "zone_fixture.h"

namespace afus {
namespace {

namespace state = contract::state;
using test::expect_euler;

constexpr Vec3 kPos{31.5f, 7.25f, -0.98f};
constexpr Vec3 kTurn{10, 270, 5};  // X, Y, Z: all three differ, so the Euler order shows

class JumpCatch : public test::ZoneFixture {
protected:
    // Works for a component that has player, PL, pos, X, Y and Z members. SOTIIIIIIHHH is wired by
    // hand further down because its target comes from box.
    template <class T>
    T& add_snap_zone() {
        T& z = zone.add_component<T>();
        z.player = &player;
        z.PL = &anim;
        z.pos = kPos;
        z.X = kTurn.x;
        z.Y = kTurn.y;
        z.Z = kTurn.z;
        return z;
    }
    void reset_player(std::string_view s) {
        player.transform().set_position({10, 2, -0.98f});
        player.transform().set_euler_angles({0, 90, 0});
        force(s);
    }
    // The rotation is built from (X, Y, Z) in the engine's order and written locally.
    void expect_turned() {
        const Quat want = Quat::from_euler(kTurn.x, kTurn.y, kTurn.z);
        const Quat got = player.transform().local_rotation();
        // q and -q stand for the same rotation, so the absolute dot product is what must reach 1.
        // Comparing the components one by one could fail on an equal rotation.
        EXPECT_NEAR(std::abs(want.x * got.x + want.y * got.y + want.z * got.z + want.w * got.w), 1, 1e-6f);
        expect_euler(player.transform().local_euler_angles(), kTurn);
    }

    // Rotation at once, position 0.01 s later; nothing outside the arming states.
    template <class T>
    void check_delayed_catch(std::initializer_list<std::string_view> arming, std::string_view forced) {
        // One zone instance serves the whole list, so each round also shows that a finished catch
        // does not block the next. The frame run inside the round matters: a wait still pending
        // would write kPos over the next reset.
        T& z = add_snap_zone<T>();
        for (std::string_view s : arming) {
            SCOPED_TRACE(s);
            reset_player(s);
            z.on_trigger_stay(body);
            EXPECT_EQ(state(), forced);
            expect_turned();
            EXPECT_EQ(position(), (Vec3{10, 2, -0.98f})) << "the position waits";
            run(1);  // one frame of 1/60 s passes the 0.01 s wait
            EXPECT_EQ(position(), kPos);
        }
        // None of these four may appear in an arming list passed in. Two frames last about 0.033
        // s, longer than the 0.01 s wait, so a late snap would have shown by then.
        for (std::string_view s : {state::BlendTree, state::sotiIri, state::dhagar, state::wallT3angeshe}) {
            SCOPED_TRACE(s);
            reset_player(s);
            z.on_trigger_stay(body);
            run(2);
            EXPECT_EQ(state(), s);
            EXPECT_EQ(position(), (Vec3{10, 2, -0.98f}));
            expect_euler(euler(), {0, 90, 0});
        }
    }
};

TEST_F(JumpCatch, SOTIIISPIIICatchesFromItsFourStates) {
    check_delayed_catch<SOTIIISPIII>({state::sotiRun, state::Edelsoti, state::jumbSpi, state::AyiTIYOTH},
                                     state::A3YOYA9sOTI);
}

TEST_F(JumpCatch, SotiColiderCatchesFromItsSevenStates) {
    // Four of these states also arm SOTIIISPIII; sotiMachinn, sotSotiiCotit and sotiUp are extra
    // here. The forced AyiSor is not in the list, so a caught player does not arm the zone again.
    check_delayed_catch<SotiColider>({state::sotiRun, state::Edelsoti, state::sotiMachinn, state::sotSotiiCotit,
                                      state::sotiUp, state::jumbSpi, state::AyiTIYOTH},
                                     state::AyiSor);
}

TEST_F(JumpCatch, ActsOncePerJumpWhileThePlayerStays) {
    SOTIIISPIII& z = add_snap_zone<SOTIIISPIII>();
    reset_player(state::sotiRun);
    z.on_trigger_stay(body);
    run(1);
    // The move has taken over; further physics steps inside leave the player alone.
    player.transform().set_position({40, 3, -0.98f});
    player.transform().set_euler_angles({0, 90, 0});
    // Each round pairs a step with a frame, so that a second catch would have time to finish its
    // delayed move. None starts, since A3YOYA9sOTI is not among the zone's arming states.
    for (int i = 0; i < 5; ++i) {
        z.on_trigger_stay(body);
        run(1);
    }
    EXPECT_EQ(state(), state::A3YOYA9sOTI);
    EXPECT_EQ(position(), (Vec3{40, 3, -0.98f}));
    expect_euler(euler(), {0, 90, 0});
}

TEST_F(JumpCatch, OnlyThePlayerArmsAZone) {
    SotiColider& z = add_snap_zone<SotiColider>();
    reset_player(state::sotiRun);
    z.on_trigger_stay(crate_body);  // tagged "Box"
    run(2);
    EXPECT_EQ(state(), state::sotiRun);
    EXPECT_EQ(position(), (Vec3{10, 2, -0.98f}));
}

TEST_F(JumpCatch, DelayedSnapCompletesAfterThePlayerLeftButNotAfterTheZoneIsDeactivated) {
    SotiColider& z = add_snap_zone<SotiColider>();
    reset_player(state::Edelsoti);
    z.on_trigger_stay(body);
    // The player leaves before a frame has run, so the move to kPos is still pending and must
    // survive the exit.
    z.on_trigger_exit(body);
    run(1);
    EXPECT_EQ(position(), kPos);

    reset_player(state::Edelsoti);
    z.on_trigger_stay(body);
    // Here the zone goes inactive with the move pending, and two frames pass without it. The reset
    // above matters, as the first half left the player at kPos.
    zone.set_active(false);
    run(2);
    EXPECT_EQ(position(), (Vec3{10, 2, -0.98f}));
}

TEST_F(JumpCatch, MissingReferencesDoNothing) {
    SOTIIISPIII& z = add_snap_zone<SOTIIISPIII>();
    z.player = nullptr;
    reset_player(state::sotiRun);
    z.on_trigger_stay(body);
    EXPECT_EQ(state(), state::sotiRun);
    z.player = &player;
    z.PL = nullptr;
    // The state is still sotiRun from the first try, so it is the missing PL that stops this one.
    // The empty log at the end means that both cases are passed over in silence.
    z.on_trigger_stay(body);
    run(1);
    EXPECT_EQ(position(), (Vec3{10, 2, -0.98f}));
    EXPECT_TRUE(log.lines().empty());
}

// ---------------------------------------------------------------- SotiAKANNN
class LedgeCatch : public test::ZoneFixture {
protected:
    Object& marker = world.create_object("Rochi");
    Object& mover = world.create_object("Mover");
    PlayerMovement& movement = mover.add_component<PlayerMovement>();
    Object& ledge = world.create_object("Ledge");
    NnSotii& detector = ledge.add_component<NnSotii>();
    SotiAKANNN& z = zone.add_component<SotiAKANNN>();

    LedgeCatch() {
        // The landing point mixes sources: x is the zone's 24 plus 0.01, y is the marker's 8 plus
        // 0.1, and z stays the player's own. The zone's y of 500 and the marker's x of 0 would
        // show at once if the two were swapped.
        zone.transform().set_position({24, 500, 0});
        marker.transform().set_position({0, 8, 0});
        z.player = &player;
        z.PL = &anim;
        z.Rochi = &marker;
        z.jj = &movement;
        z.yy = &detector;
    }
};

TEST_F(LedgeCatch, CatchesOnlyAJumpFacingRightWithNoBoxOnTheLedge) {
    // After the two catching rows, each row breaks one condition: facing, box or state.
    struct Case {
        std::string_view state;
        bool facing_right;
        bool box;
        bool catches;
    } cases[] = {
        {state::sotiRun, true, false, true},     {state::Edelsoti, true, false, true},
        {state::sotiRun, false, false, false},   {state::sotiRun, true, true, false},
        {state::BlendTree, true, false, false},  {state::jumbSpi, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.state << " right=" << c.facing_right << " box=" << c.box);
        player.transform().set_position({10, 2, -0.98f});
        force(c.state);
        movement.rr = c.facing_right;
        // The flag is driven through the detector's own events. The exit in the other branch
        // clears the box left by the row that set it.
        if (c.box) detector.on_trigger_enter(crate_body);
        else detector.on_trigger_exit(crate_body);
        z.on_trigger_stay(body);
        EXPECT_EQ(state(), c.catches ? state::AyiSor : c.state);
        EXPECT_EQ(position(), (Vec3{10, 2, -0.98f})) << "nothing moves at once";
        run(1);
        if (c.catches) {
            EXPECT_NEAR(position().x, 24.01f, 1e-4f);
            EXPECT_NEAR(position().y, 8.1f, 1e-4f);
            EXPECT_EQ(position().z, -0.98f);
        } else {
            EXPECT_EQ(position(), (Vec3{10, 2, -0.98f}));
        }
        expect_euler(euler(), {0, 90, 0});  // this zone never turns the player
    }
}

TEST_F(LedgeCatch, BoxDetectorFollowsOnlyBoxes) {
    detector.on_trigger_enter(body);  // the player is no box
    EXPECT_FALSE(detector.nnsoti);
    detector.on_trigger_enter(crate_body);
    EXPECT_TRUE(detector.nnsoti);
    detector.on_trigger_exit(body);
    EXPECT_TRUE(detector.nnsoti);
    detector.on_trigger_exit(crate_body);
    EXPECT_FALSE(detector.nnsoti);
}

// ---------------------------------------------------------------- immediate catches
TEST_F(JumpCatch, ImmediateCatchesSnapInTheSameStep) {
    Object& box = world.create_object("Box");
    box.transform().set_position({50, 20, 3});
    auto& spisyal = add_snap_zone<sotiSpisyal>();
    spisyal.box = &box;
    auto& hhh = zone.add_component<SOTIIIIIIHHH>();
    hhh.player = &player;
    hhh.PL = &anim;
    hhh.box = &box;
    hhh.X = kTurn.x;
    hhh.Y = kTurn.y;
    hhh.Z = kTurn.z;
    auto& potoo = add_snap_zone<sotiPotoo>();

    // Read from the world so that the expected drop in y follows the step length. With a step of
    // 0.02 s, spisyal's y is 20 - 67.3 x 0.02 = 18.654; hhh lands at box less (4.5, 2.5, 0), and
    // potoo takes x and y from pos but sets z to 0.
    const float step = world.time().fixed_delta_time;
    struct Case {
        Component* zone;
        std::string_view forced;
        Vec3 at;
    } cases[] = {
        {&spisyal, state::AyiSor4, {kPos.x, 20 - 67.3f * step, kPos.z}},
        {&hhh, state::AyiSor3, {45.5f, 17.5f, 3}},
        {&potoo, state::SobAsalom, {kPos.x, kPos.y, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forced);
        for (std::string_view armed : {state::sotiRun, state::Edelsoti}) {
            reset_player(armed);
            // The handler is called on one component, so the other two on the same object stay out
            // of it. No frame runs before the checks, which is what proves that the snap is
            // immediate.
            c.zone->on_trigger_stay(body);
            EXPECT_EQ(state(), c.forced);
            EXPECT_NEAR(position().x, c.at.x, 1e-4f);
            EXPECT_NEAR(position().y, c.at.y, 1e-4f);
            EXPECT_NEAR(position().z, c.at.z, 1e-4f);
            expect_turned();
        }
        reset_player(state::BlendTree);
        c.zone->on_trigger_stay(body);
        EXPECT_EQ(state(), state::BlendTree);
        EXPECT_EQ(position(), (Vec3{10, 2, -0.98f}));
    }
}

TEST_F(JumpCatch, sotiPotooLeavingAlwaysDropsIntoTheFall) {
    auto& potoo = add_snap_zone<sotiPotoo>();
    for (std::string_view s : {state::SobAsalom, state::BlendTree, state::dhagar}) {
        force(s);
        potoo.on_trigger_exit(body);
        EXPECT_EQ(state(), state::sotiIri) << s;
    }
    force(state::BlendTree);
    potoo.on_trigger_exit(crate_body);
    EXPECT_EQ(state(), state::BlendTree);
}

// ---------------------------------------------------------------- T3ANGGGECHEpIKI
TEST_F(JumpCatch, HangByEntryIsReleasedOnlyByTheButton) {
    Object& ui = world.create_object("Button1");
    Button& button = ui.add_component<Button>();
    auto& z = zone.add_component<T3ANGGGECHEpIKI>();
    z.player = &player;
    z.PL = &anim;
    z.pos = kPos;
    // Must be set before the frame below, because the click is bound in start.
    z.Button1 = &button;
    run(1);  // start binds the click

    reset_player(state::BlendTree);
    z.on_trigger_enter(body);
    EXPECT_EQ(state(), state::BlendTree);
    EXPECT_EQ(position(), (Vec3{10, 2, -0.98f}));

    reset_player(state::Edelsoti);
    z.on_trigger_enter(body);
    EXPECT_EQ(state(), state::a3yoya9HAJA);
    EXPECT_EQ(position(), kPos);
    expect_euler(euler(), {0, 90, 0});  // position only

    // The gamepad does not let go; the button does, even out of the volume.
    input().feed_gamepad_button(2, true);
    run(1);
    EXPECT_EQ(state(), state::a3yoya9HAJA);
    z.on_trigger_exit(body);
    // The player has already left, so the release depends on the hang state and not on the volume.
    // The last click below, from sotiRun, does nothing for the same reason.
    button.on_click.invoke();
    EXPECT_EQ(state(), state::sotiIri);

    force(state::sotiRun);
    button.on_click.invoke();
    EXPECT_EQ(state(), state::sotiRun);
}

}  // namespace
}  // namespace afus
