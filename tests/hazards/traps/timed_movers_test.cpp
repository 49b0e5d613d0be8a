// The traps that move on their own clocks: the fire's cycle, the falling
// branch, the crusher and the two fans. Time is driven at a fixed 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hazards/traps/branch_trap.h"
#include "hazards/traps/fan_script.h"
#include "hazards/traps/moving_mort.h"
#include "hazards/traps/repeating_fire_trap.h"
#include "hazards/traps/rotating_fan.h"
#include "platform/audio/audio_source.h"
#include "traps_stage.h"

namespace afus {
namespace {

using Traps = test::TrapStage;

// Degrees a and b as the same direction, within `tolerance`.
void expect_angle(float a, float b, float tolerance = 0.01f) {
    // Takes the shortest turn between the two, so 359.995 and 0 count as 0.005 apart and not as
    // nearly a full circle.
    EXPECT_NEAR(std::fabs(delta_angle(a, b)), 0.0f, tolerance) << a << " vs " << b;
}

// ---------------------------------------------------------------- RepeatingFireTrap
struct FireSample {
    float at;  // seconds since the trap started
    // Expected state of the flames, and of the sound too, which is checked against this same
    // value.
    bool fire;
    bool burning;
};
struct FireCase {
    const char* name;
    // The period is the longer of cycleInterval and delayToShow + activeDuration: 2 + 3 against 6
    // gives 6 s, against 4 it gives 5 s.
    float delayToShow, activeDuration, cycleInterval;
    std::vector<FireSample> samples;
};

TEST_F(Traps, FireTrapShowsTheFlamesThenTheBurningPartThenRestsForWhatIsLeftOfTheCycle) {
    const FireCase cases[] = {
        // Flames alone 2 s, both 3 s, nothing 1 s: period 6 s.
        {"defaults", 2, 3, 6,
         {{0.5f, true, false}, {1.9f, true, false}, {2.1f, true, true}, {4.9f, true, true}, {5.1f, false, false},
          {5.9f, false, false}, {6.1f, true, false}, {8.1f, true, true}, {11.5f, false, false}}},
        // A cycle shorter than its two phases drops only the rest: 5 s, not 4.
        {"no quiet phase", 2, 3, 4,
         {{1.0f, true, false}, {3.9f, true, true}, {4.9f, true, true}, {5.1f, true, false}, {7.1f, true, true},
          {10.1f, true, false}}},
        {"long rest", 0.5f, 1, 4, {{0.25f, true, false}, {1.0f, true, true}, {2.0f, false, false}, {4.25f, true, false}}},
    };
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object& flames = make("Flames", [](Object&) {});
        Object& burning = make("Burning", [](Object&) {});
        Object& speaker = make("Speaker", [](Object& o) {
            auto& s = o.add_component<AudioSource>();
            s.clip = AssetRef{"generated:fan"};
            s.loop = true;
            // Neither the sound nor the flames are on beforehand, so whatever the first sample
            // finds was switched on by the trap. The loop keeps the clip playing however long the
            // phase is.
            s.play_on_start = false;
        });
        flames.set_active(false);
        burning.set_active(true);  // the trap hides it itself
        auto& fire = make("Fire", [&](Object& o) {
            auto& t = o.add_component<RepeatingFireTrap>();
            t.fireEffect = flames.ref();
            t.delayedObject = burning.ref();
            t.delayToShow = c.delayToShow;
            t.activeDuration = c.activeDuration;
            t.cycleInterval = c.cycleInterval;
            t.fireSound = speaker.get_component<AudioSource>();
        });
        const AudioSource& sound = *speaker.get_component<AudioSource>();
        float now = 0;
        run(1);  // start: the first kindling
        now = kFrame;
        for (const FireSample& s : c.samples) {
            // Runs only the frames still missing: from 1/60 s to 0.5 s that is 29. Sample times
            // are multiples of 0.05 s, three whole frames, so setting now to the sample's time
            // adds no drift; a new sample should keep to that.
            run(static_cast<int>(std::lround((s.at - now) / kFrame)));
            now = s.at;
            EXPECT_EQ(flames.active_self(), s.fire) << "flames at " << s.at << " s";
            EXPECT_EQ(burning.active_self(), s.burning) << "burning part at " << s.at << " s";
            // The sound follows the flames through both phases, not only while the burning part
            // shows.
            EXPECT_EQ(sound.is_playing(), s.fire) << "sound at " << s.at << " s";
        }
        // Everything goes before the next case, so that an old trap does not add its sound or its
        // timing to the new one.
        world.destroy(fire);
        world.destroy(flames);
        world.destroy(burning);
        world.destroy(speaker);
        run(1);
    }
}

TEST_F(Traps, FireTrapWithNothingToShowKeepsItsClockAndLogsNothing) {
    auto& fire = make("Fire", [](Object& o) { o.add_component<RepeatingFireTrap>(); });
    // Two whole cycles of 6 s and a little more, so each switch is tried with no objects and no
    // sound set.
    run_seconds(13);
    EXPECT_TRUE(fire.active_self());
    EXPECT_TRUE(log.lines().empty());
}

// ---------------------------------------------------------------- BranchTrap
TEST_F(Traps, BranchDropsFastWaitsRisesSlowlyAndItsDeadlyPartIsOutOnlyOnTheWayDown) {
    Object& deadly = make("Deadly", [](Object&) {});
    // Hidden beforehand, so that the first check proves the trap brought it out.
    deadly.set_active(false);
    Object& branch_object = make("Branch", [&](Object& o) {
        auto& s = o.add_component<AudioSource>();
        s.play_on_start = false;
        auto& b = o.add_component<BranchTrap>();
        b.targetObject = deadly.ref();
        b.downSound = AssetRef{"generated:hit"};
        b.upSound = AssetRef{"generated:lift"};
    }, {3, 5, -1});
    const BranchTrap& branch = *branch_object.get_component<BranchTrap>();
    auto y = [&] { return branch_object.transform().position().y; };

    run(1);
    EXPECT_TRUE(deadly.active_self()) << "out from the start of the fall";
    // The start height 5 less the 2 m drop.
    EXPECT_EQ(branch.downPos.y, 3.0f);
    // 2 m at 5 m/s: down in 0.4 s; then 1 s at the bottom.
    run_seconds(0.2f);
    EXPECT_NEAR(y(), 4.0f, 0.1f);
    run_seconds(0.6f);
    EXPECT_NEAR(y(), 3.0f, 1e-5f);
    // Still out during the wait at the bottom: it is put away when the rise begins, not when the
    // branch lands.
    EXPECT_TRUE(deadly.active_self());
    EXPECT_EQ(voices(), 0);
    // The clock stands near 1.52 s here, so the branch has risen for about 0.12 s at 1 m/s, to y =
    // 3.12.
    run_seconds(0.7f);  // 1.5 s: rising since 1.4 s
    EXPECT_FALSE(branch.goingDown);
    EXPECT_FALSE(deadly.active_self());
    EXPECT_EQ(voices(), 1) << "the rising sound";
    EXPECT_NEAR(y(), 3.1f, 0.05f);
    // 2 m at 1 m/s: up at 3.4 s; then 1 s at the top.
    run_seconds(2.3f);
    EXPECT_NEAR(y(), 5.0f, 1e-5f);
    EXPECT_FALSE(deadly.active_self());
    run_seconds(1.1f);  // 4.9 s: falling again since 4.4 s
    // The branch landed again at 4.8 s and is waiting, but goingDown stays true until it turns,
    // and the deadly part stays out with it.
    EXPECT_TRUE(branch.goingDown);
    EXPECT_TRUE(deadly.active_self());
    EXPECT_NEAR(y(), 3.0f, 1e-5f);
    EXPECT_EQ(branch_object.transform().position().x, 3.0f);
    EXPECT_EQ(branch_object.transform().position().z, -1.0f);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Traps, BranchWithNoWaitAtTheTopFallsAgainInTheFrameAfterItArrives) {
    Object& o = make("Branch", [](Object& b) {
        auto& t = b.add_component<BranchTrap>();
        t.moveDistance = 1;
        t.waitTimeAtBottom = 0;
        t.waitTimeAtTop = 0;
        t.upSpeed = 3;
        t.downSpeed = 3;
    }, {0, 1, 0});
    const BranchTrap& branch = *o.get_component<BranchTrap>();
    auto y = [&] { return o.transform().position().y; };
    run(1);
    // Down: the first frame within 0.01 m of the bottom turns it round.
    int frames = 1;
    // 1 m at 3 m/s moves 0.05 m a frame, so about 20 frames do it; the limits of 100 and 200 only
    // stop a branch that never turns.
    while (branch.goingDown && frames < 100) {
        run(1);
        ++frames;
    }
    EXPECT_LT(std::fabs(y() - 0.0f), 0.01f);
    run(1);
    // A full frame's rise is 0.05 m, so more than 0.04 shows that a wait of 0 costs no idle frame,
    // even from a stop just short of the bottom.
    EXPECT_GT(y(), 0.04f) << "rising in the next frame";
    while (!branch.goingDown && frames < 200) {
        run(1);
        ++frames;
    }
    // The branch may turn up to 0.01 m short of the top, so the next step is measured from where
    // it really is.
    const float top = y();
    EXPECT_LT(std::fabs(top - 1.0f), 0.01f);
    run(1);
    EXPECT_LT(y(), top - 0.04f) << "falling in the frame after the top";
}

// ---------------------------------------------------------------- MovingMort
TEST_F(Traps, CrusherBobsAboutItsStartAndThudsOnlyAtTheBottomOncePerReach) {
    Object& o = make("Crusher", [](Object& c) {
        auto& m = c.add_component<MovingMort>();
        m.hitBottomSound = AssetRef{"generated:hit"};
    }, {2, 0, -0.98f});
    const MovingMort& crusher = *o.get_component<MovingMort>();
    run(1);
    const AudioSource* added = o.get_component<AudioSource>();
    ASSERT_NE(added, nullptr) << "an audio source is added for the thud";
    EXPECT_FALSE(added->is_playing());
    // The travel reaches 3 m to each side of the start height, here 0.
    EXPECT_EQ(crusher.topY, 3.0f);
    EXPECT_EQ(crusher.bottomY, -3.0f);

    // 3 m down at 3 m/s, 6 m up at 2 m/s, 6 m down in 2 s: bottom at 1 s and 6 s.
    struct Sample {
        float at;
        float y;
        bool goingDown;
    };
    // Worked from the turns at 1, 4 and 6 s: at 1.5 s it has climbed 0.5 s at 2 m/s from -3, to
    // -2; at 4.5 s it has dropped 0.5 s at 3 m/s from 3, to 1.5.
    const Sample samples[] = {{0.5f, -1.5f, true}, {1.5f, -2.0f, false}, {3.5f, 2.0f, false},
                              {4.5f, 1.5f, true},  {5.5f, -1.5f, true},  {6.5f, -2.0f, false}};
    float now = kFrame;
    int thuds = 0;
    bool was_down = true;
    for (const Sample& s : samples) {
        // The half frame of margin stops at the frame nearest the sample, so the rounding that
        // builds up in now cannot add or drop a step.
        while (now + kFrame / 2 < s.at) {
            run(1);
            now += kFrame;
            // goingDown flips in the very frame of the landing, so comparing it with the frame
            // before catches each turn once, while the crusher still sits at the limit.
            if (was_down && !crusher.goingDown) {
                ++thuds;
                EXPECT_EQ(o.transform().position().y, -3.0f) << "lands exactly on the bottom";
                EXPECT_EQ(voices(), 1) << "at " << now;
            }
            if (!was_down && crusher.goingDown) {
                EXPECT_EQ(o.transform().position().y, 3.0f) << "lands exactly on the top";
            }
            was_down = crusher.goingDown;
        }
        // Each turn drops the rest of its frame's motion: allow two frames.
        EXPECT_NEAR(o.transform().position().y, s.y, 0.11f) << "at " << s.at;
        EXPECT_EQ(crusher.goingDown, s.goingDown) << "at " << s.at;
    }
    // Landings at 1 s and 6 s; the run ends at 6.5 s, before a third.
    EXPECT_EQ(thuds, 2);
    EXPECT_EQ(o.transform().position().x, 2.0f);
    EXPECT_EQ(o.transform().position().z, -0.98f);
}

TEST_F(Traps, CrusherSpeedsAreSetByTheirEntryPoints) {
    Object& o = make("Crusher", [](Object& c) { c.add_component<MovingMort>(); });
    MovingMort& crusher = *o.get_component<MovingMort>();
    // Called by name, with the number passed as a Value. The speeds are far apart, so a mix-up of
    // the two would show in the positions below.
    EXPECT_TRUE(crusher.call_method("SetSpeedDown", Value::number(6)));
    EXPECT_TRUE(crusher.call_method("SetSpeedUp", Value::number(1)));
    run(31);  // 0.5 s at 6 m/s: at the bottom
    EXPECT_FLOAT_EQ(o.transform().position().y, -3.0f);
    // 30 frames at 1 m/s lift it 0.5 m from -3, to -2.5; the tolerance covers a frame or so lost
    // at the turn.
    run(30);
    EXPECT_NEAR(o.transform().position().y, -2.5f, 0.03f);
}

// ---------------------------------------------------------------- RotatingFan
struct FanCase {
    const char* name;
    // The range is the swing to each side of the start angle: start 10 and range 45 give targets
    // 55 and -35, the latter read as 325.
    float range, start;
    std::vector<std::pair<int, float>> frames_angle;  // frames since start -> world z
};

TEST_F(Traps, RotatingFanSwingsAboutTheWorldZAxisOrKeepsTurningAtTheDefaultRange) {
    // 90 degrees/s: 1.5 degrees a frame. A target is met one frame late or
    // not, by rounding (a negative one as its wrapped angle), so the samples
    // allow three frames; the direction of every frame's turn is exact.
    const FanCase cases[] = {
        // Targets 90 and -90 lie half a turn apart: every half-swing is forward.
        {"default range", 90, 0, {{30, 45}, {60, 90}, {90, 135}, {120, 180}, {180, 270}, {240, 0}, {250, 15}}},
        {"swings back through the start", 45, 10, {{30, 55}, {45, 32.5f}, {60, 10}, {90, 325}, {120, 10}, {151, 55}}},
        // Between 90 and 180 it swings through the side opposite its start.
        {"wide swing passes the far side", 135, 0, {{90, 135}, {120, 180}, {150, 225}, {180, 180}, {210, 135}, {240, 180}}},
    };
    for (const FanCase& c : cases) {
        SCOPED_TRACE(c.name);
        Object& o = make("Fan", [&](Object& f) {
            auto& fan = f.add_component<RotatingFan>();
            fan.rotationRange = c.range;
        });
        // Set before the first frame, since the fan takes its start angle from the rotation it
        // finds then.
        o.transform().set_euler_angles({0, 0, c.start});
        int done = 0;
        for (auto [frames, angle] : c.frames_angle) {
            // The frame numbers in a case count from the start, so done carries over from one
            // sample to the next.
            for (; done < frames; ++done) {
                const float before = o.transform().euler_angles().z;
                run(1);
                // A signed shortest turn, so a step from 359 to 0.5 reads as +1.5 and the
                // direction check holds across the wrap.
                const float turned = delta_angle(before, o.transform().euler_angles().z);
                EXPECT_LE(std::fabs(turned), 1.5f + 1e-3f) << "frame " << done;
                if (c.range == 90) {
                    EXPECT_GE(turned, -1e-3f) << "never back, frame " << done;
                }
            }
            // Three frames at 1.5 degrees, with 0.1 to spare.
            expect_angle(o.transform().euler_angles().z, angle, 4.6f);
            EXPECT_NEAR(o.transform().euler_angles().x, 0.0f, 1e-3f);
        }
        world.destroy(o);
        run(1);
    }
}

TEST_F(Traps, RotatingFanDropsATiltAboutXAndYInItsFirstFrame) {
    Object& o = make("Fan", [](Object& f) { f.add_component<RotatingFan>(); });
    o.transform().set_euler_angles({20, 35, 10});
    run(1);
    const Vec3 e = o.transform().euler_angles();
    expect_angle(e.x, 0);
    expect_angle(e.y, 0);
    // The start angle of 10 about z is kept and the first frame already turns 1.5 further; only
    // the tilt is lost.
    expect_angle(e.z, 11.5f, 0.05f);
    EXPECT_NEAR(o.get_component<RotatingFan>()->startAngle, 10.0f, 1e-3f);
}

// ---------------------------------------------------------------- FanScript
TEST_F(Traps, FanScriptTurnsXBySpinSpeed2AndZBySpinSpeed) {
    struct Case {
        float spinSpeed, spinSpeed1, spinSpeed2;
        Vec3 after_half_second;
    };
    // One speed at a time, so the order in which the axes combine cannot matter. 30 frames at 60
    // degrees/s make 30 degrees: spinSpeed turns z, spinSpeed1 turns y and spinSpeed2 turns x.
    const Case cases[] = {{60, 0, 0, {0, 0, 30}}, {0, 60, 0, {0, 30, 0}}, {0, 0, 60, {30, 0, 0}}};
    for (const Case& c : cases) {
        Object& o = make("Blade", [&](Object& b) {
            auto& f = b.add_component<FanScript>();
            f.spinSpeed = c.spinSpeed;
            f.spinSpeed1 = c.spinSpeed1;
            f.spinSpeed2 = c.spinSpeed2;
        });
        run(30);
        const Vec3 e = o.transform().euler_angles();
        expect_angle(e.x, c.after_half_second.x, 0.05f);
        expect_angle(e.y, c.after_half_second.y, 0.05f);
        expect_angle(e.z, c.after_half_second.z, 0.05f);
        world.destroy(o);
        run(1);
    }
}

}  // namespace
}  // namespace afus
