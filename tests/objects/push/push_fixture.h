// A bare stage for the push-and-drag tests: a player tagged "Player" with an
// animator whose states stand still (a forced state stays put) and a
// PlayerMovement that is switched off, so a test sets the facing flag rr
// itself. DeadFlag stands in for the game-over component's `matt`.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics.h"
#include "player/player_movement.h"

namespace afus::test {

class DeadFlag : public Component {
    AFUS_COMPONENT(DeadFlag, Component)
    static void describe(Describe<DeadFlag>& d);
    bool matt = false;
};

// The player's states, each looping with no exit: a test forces the state it needs.
std::shared_ptr<const AnimatorController> still_controller();

class PushStage : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;  // one frame, one physics step

    LogCapture log;
    World world;
    Object& hero = world.create_object("Player");
    Animator& animator = hero.add_component<Animator>();
    PlayerMovement& movement = hero.add_component<PlayerMovement>();

    PushStage();

    // Frames of exactly one physics step each.
    void steps(int n = 1);
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.step_frame(dt);
    }
    void axis(float h) { world.system<InputSystem>().set_virtual_axis("Horizontal", h); }
    void face_right(bool right) { movement.rr = right; }
    Object& thing(const char* name, Vec3 at, Object* parent = nullptr) {
        Object& o = world.create_object(name, parent);
        o.transform().set_position(at);
        return o;
    }
    float x_of(const Object& o) const { return o.transform().position().x; }

    // Two controllers with the same states, told apart by pointer.
    ControllerAsset idle{"", still_controller()};
    ControllerAsset pulling{"", still_controller()};
};

}  // namespace afus::test
