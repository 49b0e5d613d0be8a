// A bare stage for the death and health tests: a floor, and a player
// standing on it at the origin facing +x with its capsule, an animator whose
// states hold (the death states for good, the hurt state "BLISII" back to
// "Blend Tree" after 0.5 s), gravity, a ground check on a child probe and a
// GameOverr with a health bar. Building one registers every component the
// tests place. Trigger volumes are entered by calling the
// events directly, as the physics step would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "hazards/death/game_overr.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"

namespace afus::test {

// Stands in for an ad component: counts the interstitials asked for and
// never answers.
class SilentAds : public Component {
    AFUS_COMPONENT(SilentAds, Component)
    static void describe(Describe<SilentAds>& d);
    int asked = 0;
    void ShowInterstitialAd() { ++asked; }
};

struct DeathStage {
    static constexpr float kFrame = 1.0f / 60.0f;

    DeathStage();
    ~DeathStage();
    DeathStage(const DeathStage&) = delete;
    DeathStage& operator=(const DeathStage&) = delete;

    LogCapture log;
    World world;
    Object& floor = world.create_object("Floor");
    Object& hero = world.create_object("Player");
    Object& probe = world.create_object("Ground Probe", &hero);
    Object& bar = world.create_object("Health Bar");
    CharacterCapsule& capsule = hero.add_component<CharacterCapsule>();
    Animator& animator = hero.add_component<Animator>();
    GameOverr& health = hero.add_component<GameOverr>();

    void run(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step_frame(kFrame);
    }
    std::string state() const { return animator.current_state_name(); }
    void play(std::string_view s) { animator.play(s); }
    // Every component of `volume` hears the player's capsule enter or stay.
    void enter(Object& volume, Object* who = nullptr);
    void stay(Object& volume, Object* who = nullptr);
    // A trigger box of `size` metres at `position`, on layer 2, which the
    // physics step keeps apart from the player.
    Object& volume(const char* name, Vec3 position, Vec3 size = {1, 1, 1});
    template <class T>
    bool has() const {
        return hero.get_component_in_children<T>(true) != nullptr;
    }
    SceneManager& scenes() { return world.system<SceneManager>(); }
};

// The stage as a test fixture; tables that need a fresh stage per case make
// their own DeathStage.
class DeathTest : public ::testing::Test, public DeathStage {};

}  // namespace afus::test
