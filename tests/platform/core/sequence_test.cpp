/*
 * Tests coroutine sequences and delayed calls owned by a component and resumed by its World's
 * step_frame. A sequence runs inside start_sequence up to its first co_await; after that each
 * frame resumes it once its wait is over. The coroutines append marks to a list passed by
 * reference, and the tests compare that list after a known number of frames. Scaled waits follow
 * time_scale and real waits do not. The last test uses two worlds to show that each scheduler
 * keeps its own state.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "test_components.h"

namespace afus {
namespace {

using test::Recorder;

// Coroutines keep a reference to this across their waits, so it has to stay alive for as long as
// they can be resumed.
struct Steps {
    std::vector<std::string> seen;
};

Sequence scaled_then_mark(Steps& s, float seconds) {
    s.seen.push_back("begin");
    co_await wait_seconds(seconds);
    s.seen.push_back("scaled");
}

Sequence real_then_mark(Steps& s, float seconds) {
    co_await wait_real_seconds(seconds);
    s.seen.push_back("real");
}

// The wait comes before the mark, so nothing is recorded at the start and each frame that resumes
// it adds one entry.
Sequence frames(Steps& s, int n) {
    for (int i = 0; i < n; ++i) {
        co_await next_frame();
        s.seen.push_back("frame");
    }
}

class Sequences : public ::testing::Test {
protected:
    World world;
    Object& o = world.create_object("owner");
    Recorder& owner = o.add_component<Recorder>();
    Steps steps;
};

TEST_F(Sequences, RunAtOnceUpToTheirFirstWait) {
    owner.start_sequence(scaled_then_mark(steps, 1.0f));
    EXPECT_EQ(steps.seen, std::vector<std::string>{"begin"});
}

TEST_F(Sequences, ZeroWaitResumesOnTheNextFrame) {
    owner.start_sequence(scaled_then_mark(steps, 0.0f));
    // Even a zero wait suspends: only "begin" is there until a frame is stepped.
    EXPECT_EQ(steps.seen.size(), 1u);
    world.step_frame(0.016f);
    EXPECT_EQ(steps.seen.back(), "scaled");
}

TEST_F(Sequences, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
    world.time().time_scale = 0;
    owner.start_sequence(scaled_then_mark(steps, 0.1f));
    owner.start_sequence(real_then_mark(steps, 0.1f));
    // Twenty frames of 0.02 s make 0.4 s of real time, well past both waits of 0.1 s, while scaled
    // time stands still.
    for (int i = 0; i < 20; ++i) world.step_frame(0.02f);
    EXPECT_EQ(steps.seen, (std::vector<std::string>{"begin", "real"}));
    world.time().time_scale = 1;
    // Six frames add 0.12 s of scaled time, just enough to finish the 0.1 s wait.
    for (int i = 0; i < 6; ++i) world.step_frame(0.02f);
    EXPECT_EQ(steps.seen.back(), "scaled");
}

TEST_F(Sequences, StopWhenTheObjectIsDeactivatedOrThroughTheirHandle) {
    SequenceHandle h = owner.start_sequence(frames(steps, 100));
    world.step_frame(0.016f);
    owner.stop_sequence(h);
    world.step_frame(0.016f);
    // One frame ran before the stop and one after it. The count stays at 1 from here on, so every
    // later check shows that nothing more was added.
    EXPECT_EQ(steps.seen.size(), 1u);

    owner.start_sequence(frames(steps, 100));
    o.set_active(false);
    // Switched back on before any frame is stepped, so a sequence that was merely paused would go
    // on and add a second entry.
    o.set_active(true);
    world.step_frame(0.016f);
    EXPECT_EQ(steps.seen.size(), 1u);  // deactivation ended it for good

    owner.start_sequence(frames(steps, 100));
    owner.start_sequence(frames(steps, 100));
    owner.stop_all_sequences();
    world.step_frame(0.016f);
    EXPECT_EQ(steps.seen.size(), 1u);
}

Sequence inner_fade(Steps& s) {
    co_await wait_seconds(0.05f);
    s.seen.push_back("inner done");
}

Sequence outer_types(Recorder& self, Steps& s) {
    // The inner sequence starts from inside a running one and reaches its own wait before this
    // call returns; the handle then lets the outer one wait for its end.
    SequenceHandle fade = self.start_sequence(inner_fade(s));
    co_await wait_for(fade);
    s.seen.push_back("outer done");
}

TEST_F(Sequences, CanWaitForAnotherSequence) {
    owner.start_sequence(outer_types(owner, steps));
    // The inner wait of 0.05 s needs three frames of 0.02 s; the rest leave room for the outer
    // sequence to resume.
    for (int i = 0; i < 10; ++i) world.step_frame(0.02f);
    EXPECT_EQ(steps.seen, (std::vector<std::string>{"inner done", "outer done"}));
}

Sequence physics_and_end(World& w, std::vector<std::string>& seen) {
    co_await next_physics_step();
    // The flag is written as a number, so "physics 1" shows that the code resumed inside a physics
    // step and not in the ordinary update.
    seen.push_back("physics " + std::to_string(w.time().in_physics_step));
    co_await end_of_frame();
    seen.push_back("end");
    co_await wait_until([&w] { return w.time().frame_count >= 5; });
    seen.push_back("until " + std::to_string(w.time().frame_count));
}

TEST_F(Sequences, PhysicsStepEndOfFrameAndConditionWaits) {
    std::vector<std::string> seen;
    owner.start_sequence(physics_and_end(world, seen));
    world.step_frame(0.02f);
    // Both marks come from a single frame: its physics step resumes the first wait and its end
    // resumes the second.
    EXPECT_EQ(seen, (std::vector<std::string>{"physics 1", "end"}));
    for (int i = 0; i < 5; ++i) world.step_frame(0.02f);
    // Six frames have run by now, so "until 5" shows that the condition was noticed in the frame
    // where it first held.
    EXPECT_EQ(seen.back(), "until 5");
}

Sequence stops_itself(Recorder& self, Steps& s) {
    s.seen.push_back("a");
    // The coroutine is still running here, so it carries on to its next co_await and is simply not
    // resumed from there.
    self.stop_all_sequences();
    co_await next_frame();
    s.seen.push_back("never");
}

TEST_F(Sequences, ASequenceMayStopItself) {
    owner.start_sequence(stops_itself(owner, steps));
    world.step_frame(0.016f);
    world.step_frame(0.016f);
    EXPECT_EQ(steps.seen, std::vector<std::string>{"a"});
}

TEST_F(Sequences, DelayedCallsRunByNameAfterScaledSecondsAndCanBeCancelled) {
    owner.invoke_later("Hit", 0.1f);
    owner.invoke_later("Hit", 0.3f);
    EXPECT_TRUE(owner.is_invoking("Hit"));
    // 0.12 s pass, enough for the call due at 0.1 s but not for the one at 0.3 s, which is still
    // pending when it is cancelled.
    for (int i = 0; i < 6; ++i) world.step_frame(0.02f);
    EXPECT_EQ(owner.hits, 1);
    owner.cancel_invoke("Hit");
    EXPECT_FALSE(owner.is_invoking("Hit"));
    // Another 0.4 s would bring up the second call if the cancel had missed it.
    for (int i = 0; i < 20; ++i) world.step_frame(0.02f);
    EXPECT_EQ(owner.hits, 1);

    world.time().time_scale = 0;
    owner.invoke_later("Hit", 0.01f);
    for (int i = 0; i < 20; ++i) world.step_frame(0.02f);
    EXPECT_EQ(owner.hits, 1);  // paused time delays them
    world.time().time_scale = 1;
    world.step_frame(0.02f);
    EXPECT_EQ(owner.hits, 2);
}

TEST_F(Sequences, DelayedCallToAMissingMethodWarnsAndGoesOn) {
    // The capture spans both the request and the two frames, so the test does not fix when the
    // warning comes.
    LogCapture capture;
    owner.invoke_later("NoSuchMethod", 0.0f);
    world.step_frame(0.02f);
    world.step_frame(0.02f);
    EXPECT_TRUE(capture.contains_fragment("NoSuchMethod"));
}

}  // namespace
}  // namespace afus

namespace afus {
namespace {

using test::Recorder;

Sequence stops_another_worlds(Recorder& other_owner, SequenceHandle other, std::vector<std::string>& seen) {
    other_owner.stop_sequence(other);  // the same id number as this one, in another world
    co_await next_frame();
    seen.push_back("still running");
}

Sequence counts_frames(std::vector<std::string>& seen) {
    for (;;) {
        co_await next_frame();
        seen.push_back("other world frame");
    }
}

// Which sequence is running belongs to its world's scheduler: stopping a
// sequence of another world from inside one never stops the wrong one.
TEST(SchedulerState, IsPerWorld) {
    World a, b;
    Recorder& in_a = a.create_object("a").add_component<Recorder>();
    Recorder& in_b = b.create_object("b").add_component<Recorder>();
    std::vector<std::string> seen;
    // Started first because the other sequence takes its handle. That one stops it before its own
    // first wait, so both is_running checks hold without a frame.
    SequenceHandle other = in_b.start_sequence(counts_frames(seen));
    SequenceHandle mine = in_a.start_sequence(stops_another_worlds(in_b, other, seen));
    // Each world numbers its own sequences. Without equal ids the mix-up between worlds could not
    // occur and the test would show nothing.
    ASSERT_EQ(mine.id, other.id);
    EXPECT_FALSE(b.scheduler().is_running(other));
    EXPECT_TRUE(a.scheduler().is_running(mine));
    a.step_frame(0.016f);
    b.step_frame(0.016f);
    EXPECT_EQ(seen, std::vector<std::string>{"still running"});
}

}  // namespace
}  // namespace afus
