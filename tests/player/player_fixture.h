// A small level for the player tests: a floor whose right edge is a ledge at
// x = 0, and a player standing on it with the capsule and the animator the
// levels give it. Tests add the one component under test.
#pragma once

#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics.h"

namespace afus::test {

inline constexpr float kFrame = 1.0f / 60.0f;  // the fixed frame every test steps

class PlayerFixture : public ::testing::Test {
protected:
    static constexpr float kDepth = -0.98f;
    static constexpr float kLedgeX = 0.0f;  // the floor ends here; beyond is a drop

    LogCapture quiet;
    World world;
    Object& floor = world.create_object("Floor");
    Object& player = world.create_object("Player");
    CharacterCapsule& capsule = player.add_component<CharacterCapsule>();
    Animator& animator = player.add_component<Animator>();

    PlayerFixture() {
        set_content_root(AFUS_CONTENT_DIR);
        // Top face at y = 0, from x = -40 to the ledge.
        floor.transform().set_position({kLedgeX - 20, -0.5f, kDepth});
        floor.add_component<BoxCollider>().set_size({40, 1, 4});
        player.set_tag("Player");
        player.transform().set_position({-2, 0, kDepth});
        capsule.set_height(1.39f);
        capsule.set_radius(0.14f);
        capsule.set_center({0, 0.74f, 0});
        EXPECT_TRUE(animator.set_controller_path("animators/player.controller.json"));
        face(90);
    }

    void run(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) world.step_frame(dt);
    }
    void face(float yaw) { player.transform().set_euler_angles({0, yaw, 0}); }
    float yaw() const { return player.transform().euler_angles().y; }
    Vec3 position() const { return player.transform().position(); }
    InputSystem& input() { return world.system<InputSystem>(); }
    void axes(float horizontal, float vertical = 0) {
        input().set_virtual_axis("Horizontal", horizontal);
        input().set_virtual_axis("Vertical", vertical);
    }
    std::string state() const { return animator.current_state_name(); }
};

}  // namespace afus::test
