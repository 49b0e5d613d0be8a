// PoseRig's frame allocates nothing: it runs for every character every frame.
// Its own program, because it replaces the global operator new to count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "animation_test_support.h"
#include "platform/animation/pose_rig.h"
#include "platform/core/object.h"

namespace {
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace afus {
namespace {

TEST(PoseRigFrame, AllocatesNothingInAnyKindOfState) {
    LogCapture quiet;
    World world;
    Object& body = world.create_object("Body");
    auto& animator = body.add_component<Animator>();
    animator.set_controller(test::parse_or_fail(R"({
      "parameters": [ { "name": "X", "type": "float" }, { "name": "Z", "type": "float" } ],
      "layers": [ { "states": [
        { "name": "tree", "loop": true, "blend": { "type": "grid", "parameters": ["X", "Z"], "motions": [
          { "at": [0, 0], "length": 1 }, { "at": [1, 0], "length": 0.6, "pose": { "stride": 45 } },
          { "at": [0, 1], "length": 1, "pose": { "crouch": 1 } }, { "at": [1, 1], "length": 0.6, "pose": { "stride": 40 } } ] } },
        { "name": "jump", "length": 0.5, "pose": { "tuck": 0.7 }, "transitions": [ { "to": "tree", "exitTime": 1, "duration": 0.2 } ] } ] } ] })"));
    auto& rig = body.add_component<PoseRig>();
    const char* names[] = {"Torso", "Head", "Leg Left", "Leg Right", "Arm Left", "Arm Right"};
    ObjectRef* slots[] = {&rig.torso, &rig.head, &rig.leg_left, &rig.leg_right, &rig.arm_left, &rig.arm_right};
    for (int i = 0; i < 6; ++i) {
        Object& part = world.create_object(names[i]);
        part.set_parent(&body, false);
        part.transform().set_local_scale({0.1f, 0.5f, 0.1f});
        *slots[i] = &part;
    }
    animator.set_float("X", 0.7f);
    animator.set_float("Z", 0.4f);
    world.step_frame(1.0f / 60.0f);  // start, first evaluation

    long during_rig = 0;
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 30) animator.play("jump");  // a state change, then a fade back
        world.step_frame(1.0f / 60.0f);
        // Forced after the animation phase, as a late component may: the
        // blend's weights are not cached when the rig asks.
        if (frame == 90) animator.play("jump");
        if (frame == 100) animator.play("tree");
        const long before = g_allocations;
        rig.late_update();
        during_rig += g_allocations - before;
    }
    EXPECT_EQ(during_rig, 0);
}

}  // namespace
}  // namespace afus
