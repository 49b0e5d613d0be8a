// Animation phase cost: goal at most 1 microsecond per animator, with 200
// animators evaluated per frame.
//
//   build/<tree>/bench/bench_animation
//
// "per_animator" is the time of one animation phase divided by the number of
// animators in it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<const AnimatorController> controller(const char* path) {
    std::string error;
    auto c = load_controller(path, error);
    if (!c) log_error(error);
    return c;
}

// Receives the player's footstep and attack events, as the sound components do.
class SoundStub : public Component {
    AFUS_COMPONENT(SoundStub, Component)
    static void describe(Describe<SoundStub>& d) {
        d.method("stepWalk", &SoundStub::hit).method("stepRunDarwat", &SoundStub::hit).method("Attack1", &SoundStub::hit);
    }
    int hits = 0;
    void hit() { ++hits; }
};
AFUS_DEFINE_COMPONENT(SoundStub)

struct Crowd {
    World world;
    std::vector<Animator*> animators;
};

// Players running about with their "X" damped every frame (so blend weights
// change every frame), some forced into attacks, plus doors and enemies.
void fill(Crowd& crowd, int count, bool mixed) {
    set_log_to_stderr(false);
    auto player = controller("animators/player.controller.json");
    auto enemy = controller("animators/enemy.controller.json");
    auto door = controller("animators/door.controller.json");
    for (int i = 0; i < count; ++i) {
        Object& o = crowd.world.create_object("Actor " + std::to_string(i));
        o.transform().set_euler_angles({0, 90, 0});
        auto& a = o.add_component<Animator>();
        int kind = mixed ? i % 4 : 0;
        a.set_controller(kind == 2 ? enemy : (kind == 3 ? door : player));
        if (kind != 3) o.add_component<SoundStub>();
        crowd.animators.push_back(&a);
    }
}

void drive(Crowd& crowd, std::uint64_t frame, bool mixed) {
    for (std::size_t i = 0; i < crowd.animators.size(); ++i) {
        Animator* a = crowd.animators[i];
        int kind = mixed ? static_cast<int>(i % 4) : 0;
        if (kind == 0) {
            float target = std::sin(0.01f * static_cast<float>(frame + i));
            a->set_float_damped("X", target, 0.1f, kFrame);
            a->set_float_damped("Z", -target, 0.1f, kFrame);
        } else if (kind == 1 && frame % 60 == i % 60) {
            a->play("attack1");
        } else if (kind == 3 && frame % 120 == i % 120) {
            a->play(a->is_in_state("0") ? "1" : "2");
        }
    }
}

void BM_AnimationPhase(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool mixed = state.range(1) != 0;
    Crowd crowd;
    fill(crowd, count, mixed);
    AnimationSystem& system = crowd.world.system<AnimationSystem>();
    std::uint64_t frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        drive(crowd, frame++, mixed);
        state.ResumeTiming();
        system.animate(crowd.world, kFrame);
    }
    state.counters["per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// {animators, mixed}: 200 players; 200 of players, enemies and doors.
BENCHMARK(BM_AnimationPhase)->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMicrosecond);

// The whole frame with the game's own parameter calls inside it (no pausing).
void BM_FrameWithParameterCalls(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Crowd crowd;
    fill(crowd, count, true);
    std::uint64_t frame = 0;
    for (auto _ : state) {
        drive(crowd, frame++, true);
        crowd.world.step_frame(kFrame);
    }
    state.counters["per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithParameterCalls)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
