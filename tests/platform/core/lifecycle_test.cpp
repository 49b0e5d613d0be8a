/*
 * Drives a World frame by frame through step_frame and checks when components are created,
 * started, updated and destroyed. Most tests attach Recorder components, which append
 * "label:phase" strings to one shared journal and count their frame calls, then compare the
 * journal or the counters with what is expected. The fixture empties that journal first because it
 * outlives every World. Destruction is queued by destroy and carried out during a later
 * step_frame, so references are checked on both sides of a step.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "test_components.h"

namespace afus {
namespace {

using test::journal;
using test::Quiet;
using test::Recorder;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    // The label is set only after add_component returns. An awake that runs inside add_component
    // is journalled under the default "r"; the label shows in awake entries only when awake is
    // held back, by a batch or an inactive object.
    Recorder& add(Object& o, const char* label) {
        auto& r = o.add_component<Recorder>();
        r.label = label;
        return r;
    }
    World world;
};

// Creation goes phase by phase across the batch, not object by object: both awakes, then both
// enables, then both starts.
TEST_F(Lifecycle, BatchRunsCreationForEveryObjectBeforeAnyStart) {
    world.begin_batch();
    Object& a = world.create_object("a");
    Object& b = world.create_object("b");
    add(a, "a");
    add(b, "b");
    EXPECT_TRUE(journal().empty());  // nothing until the batch ends
    // The journal is next read after a frame, so the test pins the order of the six calls but not
    // which of them end_batch makes itself.
    world.end_batch();
    world.step_frame(0.016f);
    std::vector<std::string> expected{"a:awake", "b:awake", "a:enable", "b:enable", "a:start", "b:start"};
    EXPECT_EQ(journal(), expected);
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstFrame) {
    Object& o = world.create_object();
    // labels are set after awake for code-made components; check the counts
    auto& r = o.add_component<Recorder>();
    EXPECT_EQ(r.updates, 0);
    world.step_frame(0.016f);
    world.step_frame(0.016f);
    // The label is still the default, hence "r:start". A count of 1 after two frames shows that
    // start is not repeated.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r:start"), 1);
    EXPECT_EQ(r.updates, 2);
    EXPECT_EQ(r.late_updates, 2);
}

TEST_F(Lifecycle, InactiveObjectsAndDisabledComponentsGetNoFrames) {
    Object& parent = world.create_object("parent");
    Object& child = world.create_object("child", &parent);
    auto& in_child = child.add_component<Recorder>();
    Object& other = world.create_object("other");
    auto& disabled = other.add_component<Recorder>();
    disabled.set_enabled(false);
    // Only the parent's own flag changes. The child keeps active_self and stops through the
    // hierarchy alone.
    parent.set_active(false);
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_TRUE(child.active_self());
    world.step_frame(0.016f);
    EXPECT_EQ(in_child.updates, 0);
    EXPECT_EQ(disabled.updates, 0);
    parent.set_active(true);
    disabled.set_enabled(true);
    // One frame was missed and one is run, so a count of 1 also shows that missed frames are not
    // made up.
    world.step_frame(0.016f);
    EXPECT_EQ(in_child.updates, 1);
    EXPECT_EQ(disabled.updates, 1);
}

TEST_F(Lifecycle, AwakeWaitsForTheFirstActivation) {
    Object& o = world.create_object("o");
    // Must come before add: on an active object awake would run at once, before the label is set.
    o.set_active(false);
    add(o, "x");  // labelled after construction; awake is held back because o is inactive
    EXPECT_TRUE(journal().empty());
    o.set_active(true);
    std::vector<std::string> expected{"x:awake", "x:enable"};
    EXPECT_EQ(journal(), expected);
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameThenReferencesAreEmpty) {
    Object& parent = world.create_object("parent");
    Object& child = world.create_object("child", &parent);
    auto& r = child.add_component<Recorder>();
    ObjectRef parent_ref(&parent), child_ref(&child);
    Ref<Recorder> comp_ref(&r);
    // Only the parent is queued; the child and its component have to go with it, which the three
    // references show after the step.
    world.destroy(parent);
    EXPECT_TRUE(parent_ref);  // still there for the rest of the frame
    world.step_frame(0.016f);
    EXPECT_FALSE(parent_ref);
    EXPECT_FALSE(child_ref);
    EXPECT_FALSE(comp_ref);
    EXPECT_EQ(comp_ref.get(), nullptr);
    EXPECT_EQ(world.object_count(), 0u);
}

TEST_F(Lifecycle, ParentAndChildQueuedInOneFrameAreDestroyedOnceEach) {
    Object& parent = world.create_object("parent");
    Object& child = world.create_object("child", &parent);
    add(parent, "p");
    add(child, "c");
    Object& other = world.create_object("other");
    auto& survivor = other.add_component<Recorder>();
    world.destroy(child);
    world.destroy(parent);
    // The child is now queued twice directly and once more through its parent, yet on_destroy may
    // run only once.
    world.destroy(child);
    // Clearing after the queueing means an on_destroy called straight from destroy would be lost
    // and the counts would be 0.
    journal().clear();
    world.step_frame(0.016f);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "c:destroy"), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:destroy"), 1);
    EXPECT_EQ(world.object_count(), 1u);
    world.step_frame(0.016f);
    EXPECT_EQ(survivor.updates, 2);  // the lists lost only the destroyed ones
}

TEST_F(Lifecycle, TimedDestructionCountsScaledSeconds) {
    Object& o = world.create_object();
    ObjectRef ref(&o);
    world.destroy(o, 0.5f);
    world.time().time_scale = 0;
    // Sixty frames of 0.1 s are 6 s of real time, far past the 0.5 s delay, but they add nothing
    // to scaled time.
    for (int i = 0; i < 60; ++i) world.step_frame(0.1f);
    EXPECT_TRUE(ref);
    world.time().time_scale = 1;
    for (int i = 0; i < 4; ++i) world.step_frame(0.1f);
    EXPECT_TRUE(ref);  // 0.4 s of scaled time so far
    // Five float steps of 0.1 land at about 0.5, so a sixth is taken to pass the limit whatever
    // the rounding.
    world.step_frame(0.1f);
    world.step_frame(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsItsObject) {
    Object& o = world.create_object();
    auto& r = o.add_component<Recorder>();
    auto& q = o.add_component<Quiet>();
    Ref<Recorder> rr(&r);
    // r dangles once the next frame has ended, so the checks go through rr and the object instead.
    world.destroy(r);
    world.step_frame(0.016f);
    EXPECT_FALSE(rr);
    EXPECT_EQ(o.get_component<Recorder>(), nullptr);
    EXPECT_EQ(o.get_component<Quiet>(), &q);
}

TEST_F(Lifecycle, PhaseListsHoldOnlyClassesThatDefineThePhase) {
    EXPECT_EQ(Quiet::static_type().phases, 0u);
    // phases is a bit mask of the per-frame callbacks only; Recorder's awake, start, enable and
    // destroy overrides leave no bit in it.
    EXPECT_EQ(Recorder::static_type().phases, kPhaseFixedUpdate | kPhaseUpdate | kPhaseLateUpdate);
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTimeAndStopAtScaleZero) {
    Object& o = world.create_object();
    auto& r = o.add_component<Recorder>();
    // Ten frames of 0.02 s give ten physics steps, one per frame.
    for (int i = 0; i < 10; ++i) world.step_frame(0.02f);
    EXPECT_EQ(r.fixed_updates, 10);
    world.time().time_scale = 0;
    for (int i = 0; i < 10; ++i) world.step_frame(0.02f);
    EXPECT_EQ(r.fixed_updates, 10);
    EXPECT_EQ(r.updates, 20);  // frames keep running for the interface
    world.time().time_scale = 1;
    // Halving the physics step makes one 0.02 s frame hold two steps, so the count goes from 10 to
    // 12.
    world.time().fixed_delta_time = 0.01f;
    world.step_frame(0.02f);
    EXPECT_EQ(r.fixed_updates, 12);
}

TEST_F(Lifecycle, FrameTimeIsClampedToAThirdOfASecond) {
    world.step_frame(5.0f);
    EXPECT_FLOAT_EQ(world.time().unscaled_delta_time, 1.0f / 3.0f);
}

TEST_F(Lifecycle, UniqueInstanceSlotDestroysTheSecondAndEmptiesWithItsObject) {
    static Ref<Quiet> slot;
    // slot is static and survives the test body, so a repeated run in the same process needs it
    // emptied first.
    slot.reset();
    Object& first = world.create_object("first");
    auto& a = first.add_component<Quiet>();
    EXPECT_TRUE(register_unique_instance(slot, a));
    Object& second = world.create_object("second");
    auto& b = second.add_component<Quiet>();
    ObjectRef second_ref(&second);
    // A refused registration queues the whole object of b for destruction, not just the component,
    // and leaves a in the slot.
    EXPECT_FALSE(register_unique_instance(slot, b));
    world.step_frame(0.016f);
    EXPECT_FALSE(second_ref);
    EXPECT_EQ(slot.get(), &a);
    world.destroy(first);
    world.step_frame(0.016f);
    EXPECT_FALSE(slot);  // the next scene's manager can register
}

}  // namespace
}  // namespace afus
