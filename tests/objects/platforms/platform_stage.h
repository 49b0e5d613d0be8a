// A bare stage for the platform tests: a "Player" with a character capsule
// (no gravity: it stays where it is put) and an animator whose states stand
// still, so a forced state stays put. Helpers build trigger volumes and
// step frames at a fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "objects/platforms/register_platforms.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace afus::test {

inline void expect_near(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

inline bool is_finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class PlatformStage : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    LogCapture log;
    World world;
    Object& hero = world.create_object("Player");
    CharacterCapsule& capsule = hero.add_component<CharacterCapsule>();
    Animator& animator = hero.add_component<Animator>();

    PlatformStage();

    void run(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) world.step_frame(dt);
    }
    void run_seconds(float seconds, float dt = kFrame) { run(static_cast<int>(std::lround(seconds / dt)), dt); }
    void play(std::string_view state) { animator.play(state); }
    // A trigger box of `size` on `o` (tagged as given).
    BoxCollider& volume(Object& o, Vec3 size, const char* tag = nullptr);
    // A solid box that carries things (kinematic), at `at`.
    Object& slab(const char* name, Vec3 at, Vec3 size = {2, 0.2f, 1});
    Vec3 at(const Object& o) const { return o.transform().position(); }
};

}  // namespace afus::test
