// A small world for the zone tests: a player tagged "Player" with a box body
// and an animator that holds every state of the player contract (no
// transitions, so a forced state stays until the test or a zone changes
// it), and a zone object far above it. Trigger callbacks are called
// directly with the player's body, so each test says exactly which physics
// events happened; frames are stepped for sequences and late updates.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/animation/animation_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics.h"
#include "player/contract/player_contract.h"

namespace afus::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// Every contract state, looping, plus the machine's and the fade's states.
inline std::shared_ptr<const AnimatorController> contract_controller() {
    std::string text = R"({ "parameters": [ { "name": "sob", "type": "bool" } ], "layers": [ {
        "defaultState": "Blend Tree", "states": [ )";
    bool first = true;
    for (std::string_view s : contract::state::all) {
        if (!first) text += ", ";
        first = false;
        text += R"({ "name": ")" + std::string(s) + R"(", "length": 1, "loop": true })";
    }
    text += R"(, { "name": "1", "length": 1, "loop": true }, { "name": "2", "length": 1, "loop": true },
               { "name": "entrdoor", "length": 1, "loop": true } ] } ] })";
    std::string error;
    auto c = parse_controller(text, "zones.controller.json", error);
    EXPECT_TRUE(c) << error;
    return c;
}

class ZoneFixture : public ::testing::Test {
protected:
    LogCapture log;
    World world;
    Object& player = world.create_object("Player");
    BoxCollider& body = player.add_component<BoxCollider>();
    Animator& anim = player.add_component<Animator>();
    Object& zone = world.create_object("Zone");
    BoxCollider& volume = zone.add_component<BoxCollider>();
    Object& crate = world.create_object("Crate");
    BoxCollider& crate_body = crate.add_component<BoxCollider>();

    ZoneFixture() {
        player.set_tag(std::string(contract::tag::Player));
        player.transform().set_position({10, 2, -0.98f});
        player.transform().set_euler_angles({0, 90, 0});
        anim.apply_root_motion = false;
        anim.set_controller(contract_controller());
        // Far from the player, so the physics world raises no events of its own.
        zone.transform().set_position({0, 500, 0});
        volume.set_is_trigger(true);
        volume.set_size({2, 2, 2});
        crate.set_tag(std::string(contract::tag::Box));
        crate.transform().set_position({0, -500, 0});
    }

    void run(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step_frame(kFrame);
    }
    void force(std::string_view s) { anim.play(s); }
    std::string state() const { return anim.current_state_name(); }
    Vec3 position() const { return player.transform().position(); }
    Vec3 euler() const { return player.transform().euler_angles(); }
    InputSystem& input() { return world.system<InputSystem>(); }
    void stick(float h, float v) {
        input().set_virtual_axis("Horizontal", h);
        input().set_virtual_axis("Vertical", v);
    }
};

// Euler angles compared on the circle, degrees.
inline void expect_euler(Vec3 actual, Vec3 expected, float tolerance = 0.01f) {
    auto near = [&](float a, float e, const char* axis) {
        float d = std::fmod(std::abs(a - e), 360.0f);
        if (d > 180) d = 360 - d;
        EXPECT_LT(d, tolerance) << axis << ": " << a << " vs " << e;
    };
    near(actual.x, expected.x, "X");
    near(actual.y, expected.y, "Y");
    near(actual.z, expected.z, "Z");
}

}  // namespace afus::test
