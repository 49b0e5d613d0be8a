// The settings tests' world: objects made in code, a preferences store that
// starts empty in memory (or in a file, to prove what a killed program keeps)
// and a fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"

namespace afus::test {

constexpr float kDt = 1.0f / 60.0f;

struct SettingsWorld {
    // `prefs_file`: "" keeps the store in memory.
    explicit SettingsWorld(const std::string& prefs_file = "");
    ~SettingsWorld();

    template <class T>
    T& add(const char* name) {
        return world.create_object(name).add_component<T>();
    }
    void frames(int n);
    void run_seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

    LogCapture log;
    World world;
};

// A fresh file path under the test's temporary folder (removed first).
std::string temporary_prefs_file(const char* name);

}  // namespace afus::test
