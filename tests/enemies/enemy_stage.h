// A bare stage for the enemy tests: a floor, a player (tag "Player", a
// character capsule centred on its origin, a GameOverr, an animator whose states stand still) and helpers to
// make enemies with the enemies' own controllers, walls and trigger volumes.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "hazards/death/game_overr.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace afus::test {

class EnemyStage : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kPlaneZ = -0.98f;

    LogCapture log;
    World world;
    Object& hero;
    Animator& hero_animator;
    GameOverr& game;

    EnemyStage();

    void run(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) world.step_frame(dt);
    }
    void run_seconds(float seconds) { run(static_cast<int>(seconds / kFrame + 0.5f)); }
    void run_for(float seconds) { run_seconds(seconds); }
    // The player's body spans y - 0.7 .. y + 0.7.
    void put_player(float x, float y = 1) { hero.transform().set_position({x, y, kPlaneZ}); }

    // An enemy at x on the play plane facing +x (yaw 90), with an animator
    // running content/animators/enemies/CONTROLLER.controller.json.
    Object& enemy(const char* name, float x, std::string_view controller = "walker");
    Animator& animator_of(Object& o) { return *o.get_component<Animator>(); }
    // A static box wall (layer `layer`) centred at x, 2 m high, 1 m thick.
    Object& wall(const char* name, float x, int layer = 0, const char* tag = "Untagged");
    // A trigger box of `size` at the object's origin, as a child.
    Object& volume(Object& parent, Vec3 size = {1, 2, 1});
    // Yaw in degrees of an object's forward axis about world y.
    static float yaw(const Object& o);
    int log_count(std::string_view text) const;

    friend Object& stage_hero(EnemyStage& s) { return s.hero; }
    friend GameOverr* stage_game(EnemyStage& s) { return &s.game; }
};

}  // namespace afus::test
