// The third level, Level3 (things to push, ride and fall with), as the game
// runs it.
//   headless frame (input, logic, physics, animation, camera, interface;
//   no GPU) with every platform moving: the ping-pong platform carrying the
//   hero, the hand-started shuttle, the cart rolling (sent back to its start
//   whenever it stops), the lift, the shaking platform, the see-saw, the
//   circling platform, the sliding block and the hanging platform       <= 0.2 ms
//   the same with the hero pushing the stone toward the exit ledge (both
//   sent back to where the push starts whenever the stone gets there)    <= 0.2 ms
//
// The scene is read from the content folder (content_root(): --content,
// else $AFUS_CONTENT, else the source tree's content/).
#include <benchmark/benchmark.h>

#include <string>

#include "app/registry.h"
#include "context/tast_aziz.h"
#include "objects/platforms/auto_move_platform_x.h"
#include "objects/platforms/platform_with_wheels.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"

namespace afus {
namespace {

constexpr const char* kLevel = "scenes/Level3.scene.json";
constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kScreen{1280, 720};
// On the ping-pong platform's deck at its near end (t = 0).
constexpr Vec3 kOnMovingDeck{9.0f, 0.05f, -0.98f};
// Left of the stone, against it, facing it.
constexpr Vec3 kAtStone{65.28f, 0.036f, -0.98f};

std::string load_level(World& world) {
    register_all_components();
    set_log_to_stderr(false);
    world.system<InputSystem>().set_screen_size(kScreen);
    world.system<UiSystem>().set_screen_size(kScreen);
    return world.system<SceneManager>().load_now(kLevel);
}

// Keeps every platform of the level moving while the frames run.
struct Level3Frames {
    World& world;
    PlatformWithWheels* cart = nullptr;
    Vec3 cart_start;

    explicit Level3Frames(World& w) : world(w) {}

    bool set_up(benchmark::State& state) {
        Object* player = world.find_by_scene_id("player");
        Object* back = world.find_by_scene_id("backWall");
        Object* cart_object = world.find_by_scene_id("cart");
        if (!player || !back || !cart_object) {
            state.SkipWithError("Level3 lacks the player, the back wall or the cart");
            return false;
        }
        player->transform().set_position(kOnMovingDeck);
        if (auto* shuttle = back->get_component<AutoMovePlatformX>()) shuttle->Afus();
        cart = cart_object->get_component<PlatformWithWheels>();
        cart_start = cart_object->transform().position();
        return cart != nullptr;
    }

    void step() {
        if (cart->movementStopped) {
            // A stopped cart never runs again; the bench sends it back to keep it rolling.
            cart->transform().set_position(cart_start);
            cart->movementStopped = false;
            cart->movementStarted = true;
            cart->lastPosition = cart_start;
        }
        world.step_frame(kFrame);
    }
};

void BM_Level3HeadlessFrame(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Level3Frames frames(world);
    if (!frames.set_up(state)) return;
    for (int i = 0; i < 180; ++i) frames.step();  // caches warm, every platform under way
    for (auto _ : state) frames.step();
    state.counters["objects"] = static_cast<double>(world.object_count());
}
BENCHMARK(BM_Level3HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_Level3HeadlessFramePushingTheStone(benchmark::State& state) {
    World world;
    std::string error = load_level(world);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Level3Frames frames(world);
    if (!frames.set_up(state)) return;
    Object* player = world.find_by_scene_id("player");
    Object* stone = world.find_by_scene_id("stone1");
    Object* push = world.find_by_scene_id("pushProbe");
    TastAziz* button = push ? push->get_component<TastAziz>() : nullptr;
    if (!stone || !button) {
        state.SkipWithError("Level3 lacks the stone or the push probe");
        return;
    }
    const Vec3 stone_start = stone->transform().position();
    auto start_push = [&] {
        button->offTouch();
        world.system<InputSystem>().set_virtual_axis("Horizontal", 0);
        stone->transform().set_position(stone_start);
        player->transform().set_position(kAtStone);
        for (int i = 0; i < 20; ++i) frames.step();  // back in "Blend Tree"
        button->onTouch();
        world.system<InputSystem>().set_virtual_axis("Horizontal", 1);
    };
    start_push();
    for (int i = 0; i < 60; ++i) frames.step();
    if (stone->transform().position().x < stone_start.x + 0.5f) {
        state.SkipWithError("the hero does not push the stone");
        return;
    }
    int pushed = 0;
    for (auto _ : state) {
        // 5 s of pushing takes it about 7 m, up to the ledge; start over before.
        if (++pushed % 240 == 0) {
            state.PauseTiming();
            start_push();
            state.ResumeTiming();
        }
        frames.step();
    }
}
BENCHMARK(BM_Level3HeadlessFramePushingTheStone)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace afus

BENCHMARK_MAIN();
