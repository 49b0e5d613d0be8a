// The workshop, Level7, as the game runs it.
//   headless frame (input, logic, physics, animation, camera, interface;
//   no GPU) with the level's mechanisms working: the shaft lift riding up
//   and down between its stops (called again at each stop), the work lamp
//   following the hero, the lantern and the tool cart waiting, and the hero
//   shuttling on the start floor                                         <= 0.2 ms
//   the same with the hero pushing the beam along its trough (the beam
//   in contact with the floor and the hero's push guard, logging its
//   contacts; both sent back to where the push starts at the trough's end) <= 0.2 ms
//
// The scene is read from the content folder (content_root(): --content,
// else $AFUS_CONTENT, else the source tree's content/).
#include <benchmark/benchmark.h>

#include <string>

#include "level_bench.h"
#include "context/tast_aziz.h"
#include "platform/animation/animator.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/rigid_body.h"

namespace afus {
namespace {

constexpr const char* kLevel = "scenes/Level7.scene.json";
constexpr float kFrame = 1.0f / 60.0f;
// Left of the beam, facing it, with the push probe reaching it.
constexpr Vec3 kAtBeam{3152.1f, -2.184f, -0.98f};

// Keeps the shaft lift riding: at each stop the next ride is started the
// way its call starts it (its "Ali"), without the hero on board. The hoist
// is left at rest: its ride shows the rail lock, which would take the hero
// to the hoist.
struct Level7Frames {
    World& world;
    Animator* lift = nullptr;
    BenchShuttle shuttle;

    explicit Level7Frames(World& w) : world(w) {}

    bool set_up(benchmark::State& state) {
        Object* lift_object = world.find_by_scene_id("lift");
        lift = lift_object ? lift_object->get_component<Animator>() : nullptr;
        if (!lift) {
            state.SkipWithError("Level7 lacks the shaft lift");
            return false;
        }
        return true;
    }

    void keep_lifts_riding() {
        if (lift->is_in_state("1")) lift->set_bool("Ali", true);
        if (lift->is_in_state("2")) lift->set_bool("Ali", false);
    }

    void step() {
        keep_lifts_riding();
        shuttle.step(world, kFrame);
    }
};

void BM_Level7HeadlessFrame(benchmark::State& state) {
    World world;
    std::string error = load_level_for_bench(world, kLevel);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Level7Frames frames(world);
    if (!frames.set_up(state)) return;
    frames.shuttle.stick = 0.5f;  // walking, so the shuttle keeps to the start floor
    for (int i = 0; i < 180; ++i) frames.step();  // caches warm, the lift under way
    for (auto _ : state) frames.step();
    state.counters["objects"] = static_cast<double>(world.object_count());
}
BENCHMARK(BM_Level7HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_Level7HeadlessFramePushingTheBeam(benchmark::State& state) {
    World world;
    std::string error = load_level_for_bench(world, kLevel);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Level7Frames frames(world);
    if (!frames.set_up(state)) return;
    Object* player = world.find_by_scene_id("player");
    Object* beam = world.find_by_scene_id("beam");
    Object* push = world.find_by_scene_id("pushProbe");
    TastAziz* button = push ? push->get_component<TastAziz>() : nullptr;
    RigidBody* body = beam ? beam->get_component<RigidBody>() : nullptr;
    if (!player || !beam || !button || !body) {
        state.SkipWithError("Level7 lacks the player, the beam or the push probe");
        return;
    }
    InputSystem& input = world.system<InputSystem>();
    const Vec3 beam_start = beam->transform().position();
    auto start_push = [&] {
        button->offTouch();
        input.set_virtual_axis("Horizontal", 0);
        beam->transform().set_position(beam_start);
        body->set_velocity({});
        player->transform().set_position(kAtBeam);
        for (int i = 0; i < 20; ++i) {  // back in "Blend Tree", standing
            frames.keep_lifts_riding();
            world.step_frame(kFrame);
        }
        button->onTouch();
        input.set_virtual_axis("Horizontal", 1);
    };
    auto step = [&] {
        frames.keep_lifts_riding();
        world.step_frame(kFrame);
    };
    start_push();
    for (int i = 0; i < 60; ++i) step();
    if (beam->transform().position().x < beam_start.x + 0.5f) {
        state.SkipWithError("the hero does not push the beam");
        return;
    }
    int pushed = 0;
    for (auto _ : state) {
        // 2 m/s from x 3155 reaches the trough's end (3167.02) in 6 s; start over before.
        if (++pushed % 300 == 0) {
            state.PauseTiming();
            start_push();
            state.ResumeTiming();
        }
        step();
    }
}
BENCHMARK(BM_Level7HeadlessFramePushingTheBeam)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
