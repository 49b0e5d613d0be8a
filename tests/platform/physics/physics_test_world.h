// A small world builder shared by the physics server tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace afus::test {

inline constexpr float kStep = 0.02f;

struct TestWorld {
    PhysicsWorld world;

    // A static box centred at `center` with half extents `half`.
    ShapeId static_box(Vec3 center, Vec3 half, int layer = 0, bool trigger = false, Quat rotation = Quat::identity()) {
        BodyId b = world.create_body({.kind = BodyKind::Static, .position = center, .rotation = rotation});
        return world.create_shape(b, {.geometry = ShapeGeometry::box(half), .is_trigger = trigger, .layer = layer});
    }
    // A floor whose top face is at y = top, 40 m wide.
    ShapeId floor(float top = 0.0f, int layer = 0) { return static_box({0, top - 0.5f, 0}, {20, 0.5f, 20}, layer); }

    BodyId dynamic_box(Vec3 center, Vec3 half, float mass = 1.0f, ShapeId* shape = nullptr) {
        BodyId b = world.create_body({.kind = BodyKind::Dynamic, .position = center, .mass = mass});
        ShapeId s = world.create_shape(b, {.geometry = ShapeGeometry::box(half)});
        if (shape) *shape = s;
        return b;
    }
    BodyId dynamic_sphere(Vec3 center, float radius, float mass = 1.0f, ShapeId* shape = nullptr) {
        BodyId b = world.create_body({.kind = BodyKind::Dynamic, .position = center, .mass = mass});
        ShapeId s = world.create_shape(b, {.geometry = ShapeGeometry::sphere(radius)});
        if (shape) *shape = s;
        return b;
    }

    void run(int steps) {
        for (int i = 0; i < steps; ++i) world.step(kStep);
    }
};

}  // namespace afus::test
