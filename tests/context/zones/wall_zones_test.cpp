// The wall hangs, the wall run and the selector that ends it: entry only in
// the arming states, the button's choice from the stick, the gamepad
// alternative, the height-band release and the run's hold.
#include "context/zones/BoolSelectorWithTrigger.h"
#include "context/zones/SotiFokkk.h"
#include "context/zones/SotiWALLLwall.h"
#include "context/zones/WALLsOTIIIII.h"
#include "zone_fixture.h"

namespace afus {
namespace {

namespace state = contract::state;
using test::expect_euler;

constexpr Vec3 kStart{10, 2, -0.98f};
// Differs from kStart in x and y, and its height of 9 lies below the band in which SotiWALLLwall
// turns drops into the fall, so frames run while the player hangs here do not trigger that
// release.
constexpr Vec3 kHang{15, 9, -0.98f};

class WallZones : public test::ZoneFixture {
protected:
    Object& ui = world.create_object("Button1");
    Button& button = ui.add_component<Button>();

    void reset_player(std::string_view s, float yaw = 90) {
        player.transform().set_position(kStart);
        player.transform().set_euler_angles({0, yaw, 0});
        force(s);
    }
    // The stick is sampled at the start of a frame.
    void hold_stick(float h, float v) {
        stick(h, v);
        run(1);
    }
};

// ---------------------------------------------------------------- SotiWALLLwall
class WallHang : public WallZones {
protected:
    SotiWALLLwall& wall = zone.add_component<SotiWALLLwall>();
    WallHang() {
        wall.player = &player;
        wall.PL = &anim;
        wall.pos = kHang;
        wall.X = 0;
        wall.Y = 270;
        wall.Z = 0;
        wall.Button1 = &button;
        run(1);
    }
};

TEST_F(WallHang, EntryHangsFromItsSevenStatesOnly) {
    for (std::string_view s : {state::sotiRun, state::Edelsoti, state::sotSotiiCotit, state::sotidawn, state::sotiUp,
                               state::sotiWalllDarwat, state::sotiCotitDawnn}) {
        SCOPED_TRACE(s);
        reset_player(s);
        wall.on_trigger_enter(body);
        EXPECT_EQ(state(), state::wallT3angeshe);
        EXPECT_EQ(position(), kHang);
        expect_euler(euler(), {0, 270, 0});
        EXPECT_TRUE(wall.ih);
        wall.on_trigger_exit(body);
        EXPECT_FALSE(wall.ih);
    }
    reset_player(state::BlendTree);
    wall.on_trigger_enter(body);
    EXPECT_EQ(state(), state::BlendTree);
    EXPECT_EQ(position(), kStart);
    EXPECT_FALSE(wall.ih);
}

TEST_F(WallHang, ButtonPicksTheMoveFromTheStickAndTheFacing) {
    // Away from the wall means negative h at yaw 90 and positive h at yaw 270. A tilt of 0.8
    // counts as a push, while 0.3 counts neither as a push nor as rest, so that row expects
    // nothing.
    struct Case {
        float yaw, h, v;
        std::string_view next;  // empty: nothing happens
    } cases[] = {
        {90, -0.8f, 0.8f, state::sotSotiiCotit},   // up and away from the wall
        {270, 0.8f, 0.8f, state::sotSotiiCotit},
        {270, -0.8f, 0.8f, {}},                    // towards the wall: no sideways row
        {90, -0.8f, 0, state::sotiWalllDarwat},
        {90, 0, 0.8f, state::sotiUp},
        {90, 0, -0.8f, state::sotidawn},
        {90, -0.8f, -0.8f, state::sotiCotitDawnn},
        {90, 0, 0, state::sotiUp},                 // stick at rest climbs
        {90, 0.3f, 0, {}},
        {90, 0.8f, 0, {}},
        {89.6f, -0.8f, 0.8f, state::sotSotiiCotit},  // yaw rounded to whole degrees
        {90.4f, -0.8f, 0.8f, state::sotSotiiCotit},
        {90.6f, -0.8f, 0.8f, {}},                    // 91
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "yaw " << c.yaw << " stick " << c.h << ", " << c.v);
        reset_player(state::sotiRun, c.yaw);
        wall.on_trigger_enter(body);
        // The entry has just turned the player to wall.Y, which is 270, so the yaw of the case
        // must be set again before the click.
        player.transform().set_euler_angles({0, c.yaw, 0});
        hold_stick(c.h, c.v);
        button.on_click.invoke();
        EXPECT_EQ(state(), c.next.empty() ? state::wallT3angeshe : c.next);
    }
}

TEST_F(WallHang, ButtonNeedsTheHangAndTheVolume) {
    // A resting stick would climb, so a press that got through would change the state. With a tilt
    // that picks nothing, the checks below would pass for the wrong reason.
    hold_stick(0, 0);
    reset_player(state::sotiRun);
    wall.on_trigger_enter(body);
    // Leaving clears ih but keeps the hang state, so the press fails on the volume alone. The
    // second half is the reverse: inside the volume, but in BlendTree.
    wall.on_trigger_exit(body);
    button.on_click.invoke();
    EXPECT_EQ(state(), state::wallT3angeshe) << "outside the volume";
    wall.on_trigger_enter(crate_body);
    EXPECT_FALSE(wall.ih);

    reset_player(state::sotiRun);
    wall.on_trigger_enter(body);
    force(state::BlendTree);
    button.on_click.invoke();
    EXPECT_EQ(state(), state::BlendTree) << "not hanging";
}

TEST_F(WallHang, GamepadButtonTwoPressesLikeTheButton) {
    hold_stick(0, 0);
    reset_player(state::sotiRun);
    wall.on_trigger_enter(body);
    // The feed is picked up by the frame that follows. The stick is at rest, so the press gives
    // the same climb as a click on the button.
    input().feed_gamepad_button(2, true);
    run(1);
    EXPECT_EQ(state(), state::sotiUp);
}

TEST_F(WallHang, DropsTurnIntoTheFallInsideTheHeightBandWhateverTheVolume) {
    // The band is open at both ends: exactly 11.85733 or 13.46852 does not fall, while 11.9 and
    // 13.4 do. Inside it just the three drop states turn into sotiIri; the hang and sotiUp are
    // left alone.
    struct Case {
        float y;
        std::string_view from;
        bool falls;
    } cases[] = {
        {12.5f, state::sotidawn, true},         {12.5f, state::sotiWalllDarwat, true},
        {12.5f, state::sotiCotitDawnn, true},   {12.5f, state::wallT3angeshe, false},
        {12.5f, state::sotiUp, false},          {11.85733f, state::sotidawn, false},
        {13.46852f, state::sotidawn, false},    {11.9f, state::sotidawn, true},
        {13.4f, state::sotidawn, true},         {20, state::sotidawn, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " at y " << c.y);
        EXPECT_FALSE(wall.ih);
        player.transform().set_position({kStart.x, c.y, kStart.z});
        force(c.from);
        // No trigger event is sent in this test, so ih stays false and the release comes from the
        // frame alone.
        run(1);
        EXPECT_EQ(state(), c.falls ? state::sotiIri : c.from);
    }
}

// ---------------------------------------------------------------- SotiFokkk
class UpDownHang : public WallZones {
protected:
    SotiFokkk& wall = zone.add_component<SotiFokkk>();
    UpDownHang() {
        wall.player = &player;
        wall.pp = &anim;
        wall.pos = kHang;
        // X and Z are left at their defaults, and the entry test expects 0 for both.
        wall.Y = 270;
        wall.Button1 = &button;
        run(1);
    }
};

TEST_F(UpDownHang, EntryHangsFromItsFourStatesOnly) {
    for (std::string_view s : {state::sotiRun, state::Edelsoti, state::sotiUp, state::sotidawn}) {
        SCOPED_TRACE(s);
        reset_player(s);
        wall.on_trigger_enter(body);
        EXPECT_EQ(state(), state::wallT3angeshe);
        EXPECT_EQ(position(), kHang);
        expect_euler(euler(), {0, 270, 0});
        EXPECT_TRUE(wall.oo);
        EXPECT_TRUE(wall.isOnWall);
        wall.on_trigger_exit(body);
        EXPECT_FALSE(wall.oo);
        EXPECT_FALSE(wall.isOnWall);
    }
    // sotiWalllDarwat arms SotiWALLLwall but not this zone, so the two lists of states must not be
    // merged.
    for (std::string_view s : {state::BlendTree, state::sotiWalllDarwat}) {
        reset_player(s);
        wall.on_trigger_enter(body);
        EXPECT_EQ(state(), s);
        EXPECT_FALSE(wall.isOnWall);
    }
}

TEST_F(UpDownHang, ButtonClimbsOrDropsByTheVerticalStickOnly) {
    // The dead zone includes its ends: 0.1 and -0.1 do nothing, while 0.2 climbs. The horizontal
    // tilt plays no part, and unlike SotiWALLLwall a resting stick leaves the player hanging.
    struct Case {
        float h, v;
        std::string_view next;
    } cases[] = {
        {0, 0.5f, state::sotiUp},  {0, 1, state::sotiUp},     {0.9f, 0.2f, state::sotiUp},
        {0, -0.5f, state::sotidawn}, {0, 0.05f, {}},          {0, 0.1f, {}},
        {0, -0.1f, {}},            {0, 0, {}},                {0.9f, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stick " << c.h << ", " << c.v);
        reset_player(state::sotiRun);
        wall.on_trigger_enter(body);
        hold_stick(c.h, c.v);
        button.on_click.invoke();
        EXPECT_EQ(state(), c.next.empty() ? state::wallT3angeshe : c.next);
    }
}

TEST_F(UpDownHang, KeyboardAndGamepadWorkOnlyWhileOnTheWall) {
    hold_stick(0, 0);
    // Off the wall the gamepad button does nothing, even in the hang state.
    force(state::wallT3angeshe);
    // W stays down through both halves, so the climb at the end owes its direction to the key; the
    // stick is at rest, which picks nothing here.
    input().feed_key("W", true);
    input().feed_gamepad_button(2, true);
    run(1);
    EXPECT_EQ(state(), state::wallT3angeshe);
    // Releasing for a frame makes the next feed a new press and not a button that was down all
    // along.
    input().feed_gamepad_button(2, false);
    run(1);

    reset_player(state::Edelsoti);
    wall.on_trigger_enter(body);
    input().feed_gamepad_button(2, true);
    run(1);
    EXPECT_EQ(state(), state::sotiUp) << "the keyboard's up arrow key reads as up";
}

// ---------------------------------------------------------------- WALLsOTIIIII
class WallRun : public WallZones {
protected:
    WALLsOTIIIII& run_zone = zone.add_component<WALLsOTIIIII>();
    WallRun() {
        // With a width of 4 centred on x 20 the extent is 20 - 2 = 18 to 20 + 2 = 22. The test
        // does not set zoneCollider; the zone finds the volume itself.
        zone.transform().set_position({20, 500, 0});
        volume.set_size({4, 2, 2});
        run_zone.player = &player;
        run_zone.PL = &anim;
        run_zone.Y = 270;
        run_zone.lautour = 7.5f;
        run(1);
    }
};

TEST_F(WallRun, EntryTakesTheExtentAlwaysAndStartsTheRunOnlyFromItsStates) {
    EXPECT_EQ(run_zone.zoneCollider.get(), &volume);
    reset_player(state::BlendTree);
    // BlendTree does not start the run, but cc and the extent are filled in all the same, so they
    // do not depend on the run starting here.
    run_zone.on_trigger_enter(body);
    EXPECT_TRUE(run_zone.cc);
    EXPECT_NEAR(run_zone.minX, 18, 1e-4f);
    EXPECT_NEAR(run_zone.maxX, 22, 1e-4f);
    EXPECT_EQ(state(), state::BlendTree);
    expect_euler(euler(), {0, 90, 0});
    run_zone.on_trigger_exit(body);
    EXPECT_FALSE(run_zone.cc);

    // wallSobb and wallAyi are the states BoolSelectorWithTrigger forces for Bottom and Top, so a
    // player who ended one run that way can enter another.
    for (std::string_view s : {state::sotiRun, state::Edelsoti, state::wallSobb, state::wallAyi}) {
        SCOPED_TRACE(s);
        reset_player(s);
        run_zone.on_trigger_enter(body);
        EXPECT_EQ(state(), state::A3you9Wall);
        expect_euler(euler(), {0, 270, 0});
        EXPECT_EQ(position(), kStart) << "rotation only";
    }
}

TEST_F(WallRun, RunHoldsTheHeightAndTheExtentAfterAnimation) {
    reset_player(state::sotiRun);
    run_zone.on_trigger_enter(body);
    struct Case {
        float x, want_x;
    } cases[] = {{10, 18}, {19.5f, 19.5f}, {30, 22}};
    for (const Case& c : cases) {
        player.transform().set_position({c.x, 3, -0.98f});
        // No trigger event is sent between cases: each frame clamps x to 18..22 and puts y at 7.5.
        // So 10 becomes 18, 19.5 stays and 30 becomes 22, while z is untouched.
        run(1);
        EXPECT_NEAR(position().x, c.want_x, 1e-4f);
        EXPECT_EQ(position().y, 7.5f);
        EXPECT_EQ(position().z, -0.98f);
    }
    force(state::wallAyi);  // the run is over
    player.transform().set_position({30, 3, -0.98f});
    run(1);
    EXPECT_EQ(position(), (Vec3{30, 3, -0.98f}));

    force(state::A3you9Wall);
    // The state is the run again, so the exit is the one thing that keeps the hold off.
    run_zone.on_trigger_exit(body);
    run(1);
    EXPECT_EQ(position(), (Vec3{30, 3, -0.98f})) << "outside the volume";
}

// ---------------------------------------------------------------- BoolSelectorWithTrigger
class RunEnd : public WallZones {
protected:
    Object& spot = world.create_object("SideSpot");
    BoolSelectorWithTrigger& selector = spot.add_component<BoolSelectorWithTrigger>();
    RunEnd() {
        spot.transform().set_position({0, 600, 0});
        selector.PL = &anim;
        selector.Button1 = &button;
        run(1);
    }
};

TEST_F(RunEnd, ButtonChoosesByTypeAndStickAndSaysWhy) {
    struct Case {
        BoolType type;
        float h, v;
        // A pointer to member names the one flag that the row expects to be set. With nullptr the
        // comparison below is false for all four flags, so a refused press must clear them too.
        bool BoolSelectorWithTrigger::*flag;  // nullptr: none
        std::string_view next;                // empty: nothing forced
        const char* line;
    } cases[] = {
        {BoolType::Top, 0, 0.8f, &BoolSelectorWithTrigger::isTop, state::wallAyi, "✅ isTop = true"},
        {BoolType::Top, 0, 0.3f, nullptr, {}, "⚠️ الحركة لأعلى غير مفعلة."},
        {BoolType::Bottom, 0, -0.8f, &BoolSelectorWithTrigger::isBottom, state::wallSobb, "✅ isBottom = true"},
        {BoolType::Bottom, 0, 0.8f, nullptr, {}, "⚠️ الحركة لأسفل غير مفعلة."},
        {BoolType::Side, 0.8f, 0, &BoolSelectorWithTrigger::isSide, state::soticotidd, "✅ isSide (يمين) = true"},
        {BoolType::Side, -0.8f, 0, &BoolSelectorWithTrigger::isSide, state::SOTIlAKS, "✅ isSide (يسار) = true"},
        {BoolType::Side, 0.3f, 0.9f, nullptr, {}, "⚠️ لا يوجد حركة جانبية."},
        {BoolType::Ground, 0, -0.8f, &BoolSelectorWithTrigger::isGround, state::sotiIri, "✅ isGround = true"},
        {BoolType::Ground, 0, 0.8f, nullptr, {}, "⚠️ لم يتحرك اللاعب نحو الأرض."},
    };
    selector.on_trigger_enter(body);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        selector.selectedType = c.type;
        // A flag left from an earlier press is cleared by the next one.
        selector.isTop = selector.isBottom = selector.isSide = selector.isGround = true;
        // The stick frame comes before the state and the log are reset, so that what the frame
        // does cannot leak into the single line expected from the click. The state is forced in
        // each round because a successful press leaves the run.
        hold_stick(c.h, c.v);
        force(state::A3you9Wall);
        log.clear();
        button.on_click.invoke();
        EXPECT_EQ(state(), c.next.empty() ? state::A3you9Wall : c.next);
        for (bool BoolSelectorWithTrigger::*f : {&BoolSelectorWithTrigger::isTop, &BoolSelectorWithTrigger::isBottom,
                                                 &BoolSelectorWithTrigger::isSide, &BoolSelectorWithTrigger::isGround})
            EXPECT_EQ(selector.*f, f == c.flag);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, c.line);
    }
}

TEST_F(RunEnd, PressOutsideTheVolumeSpeaksOnlyDuringTheRun) {
    // The stick points up and selectedType keeps its default, a pair that leads to wallAyi in the
    // gamepad test, so it is the missing entry that refuses this press.
    hold_stick(0, 0.8f);
    force(state::A3you9Wall);
    log.clear();
    button.on_click.invoke();
    EXPECT_EQ(log.count("🚫 اللاعب ليس داخل الكوليدر."), 1u);
    EXPECT_EQ(state(), state::A3you9Wall);
    EXPECT_FALSE(selector.isTop);

    force(state::BlendTree);
    selector.on_trigger_enter(body);
    log.clear();
    button.on_click.invoke();
    EXPECT_TRUE(log.lines().empty()) << "not running: nothing said";
}

TEST_F(RunEnd, EntryAndExitAreLoggedWithTheObjectsName) {
    selector.on_trigger_enter(crate_body);
    EXPECT_FALSE(selector.playerInside);
    selector.on_trigger_enter(body);
    EXPECT_TRUE(selector.playerInside);
    EXPECT_TRUE(log.contains("✅ دخل اللاعب إلى: SideSpot"));
    selector.on_trigger_exit(body);
    EXPECT_FALSE(selector.playerInside);
    EXPECT_TRUE(log.contains("❌ خرج اللاعب من: SideSpot"));
}

TEST_F(RunEnd, GamepadButtonTwoPressesOnlyWhileInside) {
    hold_stick(0, 0.8f);
    force(state::A3you9Wall);
    input().feed_gamepad_button(2, true);
    run(1);
    EXPECT_EQ(state(), state::A3you9Wall);
    input().feed_gamepad_button(2, false);
    run(1);
    selector.on_trigger_enter(body);
    input().feed_gamepad_button(2, true);
    run(1);
    EXPECT_EQ(state(), state::wallAyi);
}

TEST(RunEndWiring, MissingButtonIsReportedOnStart) {
    // Declared before the World, so it is listening before start runs and is destroyed after the
    // World.
    LogCapture log;
    World world;
    Object& spot = world.create_object("Spot");
    spot.add_component<BoolSelectorWithTrigger>();
    // start runs in the first frame, and the button has not been assigned by then.
    world.step_frame(test::kFrame);
    EXPECT_EQ(log.count("⚠️ الزر Button1 غير مربوط!"), 1u);
}

}  // namespace
}  // namespace afus
