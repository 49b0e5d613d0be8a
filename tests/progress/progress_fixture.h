// The progress tests' level: tests/progress/data/scenes/Progress.scene.json
// (one of every saved thing), loaded and reloaded through the scene manager
// over a preferences store that starts empty, so a reload sees exactly what
// a restarted level would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"

namespace afus::test {

constexpr float kDt = 1.0f / 60.0f;

inline void expect_near(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

struct ProgressLevel {
    // `prefs_file`: "" keeps the store in memory.
    explicit ProgressLevel(const char* scene = "Progress", const std::string& prefs_file = "");
    ~ProgressLevel();

    Object& object(const char* id);
    template <class T>
    T& component(const char* id) {
        T* c = object(id).get_component<T>();
        AFUS_ASSERT(c);
        return *c;
    }
    bool active(const char* id) { return object(id).active_self(); }
    bool exists(const char* id) { return world.find_by_scene_id(id) != nullptr; }

    // The collider of `who` enters every component of `volume` (as a physics
    // trigger event would deliver it).
    void enter(const char* volume, const char* who = "player");
    void frames(int n);
    void run_seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }
    // The level restarts: a fresh load of the same scene, its first frame run.
    void reload();
    void load(const char* scene);

    std::string error;
    LogCapture log;
    World world;
    SceneManager& scenes = world.system<SceneManager>();
};

}  // namespace afus::test
