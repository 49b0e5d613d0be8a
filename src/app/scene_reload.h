// The designer's loop: while the game runs in a window, saving the open
// scene's file (or a prefab it places) reloads that level in place; F5 does
// the same. A file that does not load leaves the running level as it is and
// shows the loader's one-line message (file, object path, field) in a
// red-bordered panel at the top of the screen until a save loads.
//
// The window front end calls update() between frames. Files are looked at
// a few times a second, never every frame: a stat per file per poll.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/ui_draw.h"

namespace afus {

class SceneManager;

// Seconds between two looks at the watched files.
inline constexpr double kScenePollSeconds = 0.25;

class SceneReloader {
public:
    explicit SceneReloader(SceneManager& scenes, double poll_seconds = kScenePollSeconds);

    // Between frames; `now` is a steady clock in seconds. Follows the scene
    // the game has open (another level loaded: its files are watched now),
    // looks at the files when a poll is due, and reloads when one changed or
    // F5 was pressed since the last call.
    void update(double now);
    // F5: reload at the next update, whether or not a file changed.
    void request_reload() { requested_ = true; }

    // The message shown; "" when the open scene loaded.
    const std::string& message() const { return message_; }
    // The files watched: the open scene's, then each prefab it places
    // (prefabs inside prefabs too), as paths on disk.
    const std::vector<std::string>& watched() const { return watched_; }
    int reloads() const { return reloads_; }

    // The panel for a screen of `screen` pixels (nothing without a message).
    void overlay(Vec2 screen, std::vector<UiDrawItem>& out) const;

private:
    struct Stamp {
        bool exists = false;
        std::int64_t mtime_ns = 0;
        std::int64_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stamp_of(const std::string& path);
    void follow();
    void watch(const std::string& scene_file);
    void reload(bool prefab_changed);

    SceneManager& scenes_;
    double poll_seconds_;
    double last_poll_ = -1e300;
    bool requested_ = false;
    std::string scene_file_;  // the open scene's file, as the manager first named it
    std::string loaded_as_;   // the path the manager has it under now
    std::vector<std::string> watched_;
    std::vector<Stamp> stamps_;
    std::string message_;
    int reloads_ = 0;
};

// Every prefab file `scene_text` places, searched through children and into
// the prefabs themselves, as paths on disk (files that do not resolve are
// left out: the loader names them).
std::vector<std::string> prefab_files_of(const std::string& scene_text);

}  // namespace afus
