// A floor with a wall across the middle, and agents on it.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"

namespace afus::test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct NavigationScene {
    World world;

    NavigationScene() {
        register_physics_components();
        register_navigation_components();
    }

    // Top face at `top`, centred on `center` in x and z.
    Object& box(const char* name, Vec3 center, Vec3 size) {
        Object& o = world.create_object(name);
        o.transform().set_position(center);
        o.add_component<BoxCollider>().set_size(size);
        return o;
    }
    // 20 x 10 m floor, top at y = 0.
    Object& floor() { return box("Floor", {0, -0.5f, 0}, {20, 1, 10}); }
    // 1 m thick, 2 m high, from z = -3 to z = 3 across x = 0.
    Object& wall() { return box("Wall", {0, 1, 0}, {1, 2, 6}); }

    NavigationAgent& agent(Vec3 position) {
        Object& o = world.create_object("Agent");
        o.transform().set_position(position);
        return o.add_component<NavigationAgent>();
    }

    NavigationSystem& nav() { return NavigationSystem::of(world); }

    // Steps until `done` holds or `seconds` pass; returns whether it held.
    template <class Done>
    bool run_until(Done done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            world.step_frame(kFrame);
            if (done()) return true;
        }
        return false;
    }
};

}  // namespace afus::test
