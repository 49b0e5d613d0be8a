// From a death to control again, in Level1 as the game runs it (headless):
// the time from the deadly event to the end of the first frame of the
// reloaded level, the player standing at the start and answering the
// stick. The death animation itself (a wait the level sets) is left out:
//   a "DeathZone" entered (DeathOnTrigger's reload)            <= 10 ms
//   the end of a death with lives left (PlayerDeath.ristparti)  <= 10 ms
//   a spike touched by the swept capsule, until the death state (reported)
//
// The scene is read from the content folder (content_root(): --content,
// else $AFUS_CONTENT, else the source tree's content/).
#include <benchmark/benchmark.h>

#include <string>

#include "app/registry.h"
#include "hazards/death/death_on_trigger.h"
#include "hazards/death/player_death.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/colliders.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"

namespace afus {
namespace {

constexpr const char* kLevel = "scenes/Level1.scene.json";
constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kScreen{1280, 720};

std::string load_level(World& world) {
    register_all_components();
    set_log_to_stderr(false);
    set_prefs_path("");  // in memory: a life spent here never reaches the disk
    prefs().set_int("MyInt", 3);
    world.system<InputSystem>().set_screen_size(kScreen);
    world.system<UiSystem>().set_screen_size(kScreen);
    std::string error = world.system<SceneManager>().load_now(kLevel);
    for (int i = 0; i < 30 && error.empty(); ++i) world.step_frame(kFrame);
    return error;
}

template <class T>
T* on_player(World& world, benchmark::State& state) {
    Object* player = world.find_by_scene_id("player");
    T* c = player ? player->get_component<T>() : nullptr;
    if (!c) state.SkipWithError("Level1: no player with the death components");
    return c;
}

// The reload happens at the end of the frame of the death; the next frame is
// the first one in the new level (starts, then the player's first step).
void control_again(World& world) {
    world.step_frame(kFrame);
    world.step_frame(kFrame);
}

void BM_DeathZoneToControl(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) return state.SkipWithError(error.c_str());
    world.system<InputSystem>().set_virtual_axis("Horizontal", 1);
    for (auto _ : state) {
        DeathOnTrigger* zones = on_player<DeathOnTrigger>(world, state);
        Object* zone = world.find_by_scene_id("deathZone");
        if (!zones || !zone) break;
        zones->on_trigger_enter(*zone->get_component<Collider>());
        control_again(world);
    }
}
BENCHMARK(BM_DeathZoneToControl)->Unit(benchmark::kMillisecond);

void BM_EndOfDeathToControl(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) return state.SkipWithError(error.c_str());
    for (auto _ : state) {
        PlayerDeath* deaths = on_player<PlayerDeath>(world, state);
        if (!deaths || !deaths->ss) break;
        deaths->ss->forsa = 3;  // never the game over: every end of a death restarts
        deaths->ristparti();
        control_again(world);
    }
}
BENCHMARK(BM_EndOfDeathToControl)->Unit(benchmark::kMillisecond);

// One frame in which the swept capsule crosses the spikes: the sweep, the
// kill (components off, the death state) and the frame around it.
void BM_SpikeTouchToDeathState(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) return state.SkipWithError(error.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        world.system<SceneManager>().load_now(kLevel);
        world.step_frame(kFrame);
        Object* player = world.find_by_scene_id("player");
        Object* spikes = world.find_by_scene_id("lowSpikes");
        if (!player || !spikes) {
            state.SkipWithError("Level1: no player or spikes");
            break;
        }
        Vec3 p = spikes->transform().position();
        player->transform().set_position({p.x - 0.6f, -1.464f, -0.98f});
        world.step_frame(kFrame);
        player->transform().set_position({p.x + 0.6f, -1.464f, -0.98f});
        state.ResumeTiming();
        world.step_frame(kFrame);
        const Animator* anim = player->get_component<Animator>();
        if (!anim || !anim->is_in_state("agheliAmathe")) {
            state.SkipWithError("Level1: the sweep across the spikes did not kill");
            break;
        }
    }
}
BENCHMARK(BM_SpikeTouchToDeathState)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
