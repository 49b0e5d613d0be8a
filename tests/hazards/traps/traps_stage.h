// A bare stage for the trap tests: a world with physics, a player object
// (tag "Player", layer 8, a 0.5 m box collider and an animator whose states
// stand still, so a forced state stays put) and helpers to make the trap
// objects, deliver trigger events and run frames at a fixed step.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/animation/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace afus::test {

class TrapStage : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kPlayerLayer = 8;

    LogCapture log;
    World world;
    Object& player;
    Animator& player_animator;

    TrapStage();
    ~TrapStage() override;

    void run(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step_frame(kFrame);
    }
    // Whole frames for `seconds` of game time.
    void run_seconds(float seconds) { run(static_cast<int>(seconds / kFrame + 0.5f)); }

    // An object made the way a scene load makes one: components added and
    // set up by `setup` before any of them wakes.
    template <class F>
    Object& make(const char* name, F&& setup, Vec3 at = {}) {
        world.begin_batch();
        Object& o = world.create_object(name);
        o.transform().set_position(at);
        setup(o);
        world.end_batch();
        return o;
    }
    // An object with a trigger box, for the contact traps.
    Object& volume(const char* name, Vec3 at = {});
    // Another collider, tagged `tag`, to send into a volume.
    Collider& stranger(const char* tag);
    // An animator with the states the traps force ("0" by default, "2",
    // "open", "mort", "AGLI"); switched off when asked, as a sleeping trap is.
    Animator& trap_animator(Object& o, bool enabled = true);

    // The collider `who` enters / stays in every component of `volume`.
    void enter(Object& volume, Collider& who);
    void stay(Object& volume, Collider& who);
    Collider& player_collider() { return *player.get_component<Collider>(); }

    int voices() { return audio_system(world).mixer().active_voice_count(); }
};

}  // namespace afus::test
