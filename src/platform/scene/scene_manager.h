// Scene registry and scene flow.
//
// content/scenes/build.json lists the scenes in build order:
//     { "scenes": [ "Intro", "muno", { "name": "Level1", "file": "scenes/Level1.scene.json" } ] }
// A plain name stands for scenes/NAME.scene.json. A scene is named by its
// build-list name or by a file path (then its index is -1).
//
// A load requested during a frame happens at the end of that frame: every
// object of the old scene is destroyed (on_destroy runs), then the new one is
// built from its file. A bad file is refused whole before the old scene is
// touched; during play the error is logged and the current scene keeps running.
// Parsed files are cached (checked against the file's modification time), so a
// reload after a death parses no JSON.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/world.h"

namespace afus {

struct SceneData;
struct ReferenceResolver;

struct BuildEntry {
    std::string name;
    std::string file;  // path under content/
};

class SceneManager : public WorldSystem {
public:
    static constexpr int frame_order = system_order::scene_loading;
    explicit SceneManager(World& world);
    ~SceneManager() override;

    // The build list; on failure returns null and sets `error`.
    const std::vector<BuildEntry>* build_list(std::string& error);
    // Index of a build-list name, or -1.
    int build_index_of(std::string_view name);

    // Immediate loads (start-up, tools, tests). Return "" or the error message.
    std::string load_now(std::string_view name_or_path);
    std::string load_now_by_index(int index);
    // Replaces the scene with one already parsed and checked (tools, fuzzing);
    // its name is `name`, its build index -1.
    void load_parsed(const SceneData& scene, std::string name);

    // Deferred loads (during play): at the end of this frame.
    void request_load(std::string name_or_path);
    void request_load_by_index(int index);
    void request_reload();
    bool load_pending() const { return pending_kind_ != Pending::None; }

    const std::string& active_scene_name() const { return active_name_; }
    int active_scene_index() const { return active_index_; }
    const std::string& active_scene_file() const { return active_file_; }
    // Called after every completed load (the scenario runner re-applies its
    // injected state there).
    std::function<void(const std::string& scene)> on_scene_loaded;
    // The last load error ("" if the last load succeeded).
    const std::string& last_error() const { return last_error_; }

    // Every object with every component and every field value, defaults included.
    std::string dump() const;

    // Parsed scenes are kept by path and file time; a prefab a scene places has
    // its own time, so a saved prefab needs this before the scene is read again.
    void forget_parsed_scenes() { cache_.clear(); }

    void end_frame(World&) override;

private:
    enum class Pending { None, ByName, ByIndex, Reload };
    std::shared_ptr<const SceneData> prepare(std::string_view name_or_path, std::string& error, std::string& name,
                                             int& index, std::string& file);
    std::shared_ptr<const SceneData> parse_cached(const std::string& path, const std::string& label,
                                                  std::string& error);
    void build(const SceneData& scene);

    World& world_;
    std::vector<BuildEntry> build_list_;
    bool build_list_loaded_ = false;
    struct Cached {
        std::shared_ptr<const SceneData> data;
        std::int64_t mtime = 0;
    };
    std::unordered_map<std::string, Cached> cache_;
    Pending pending_kind_ = Pending::None;
    std::string pending_name_;
    int pending_index_ = -1;
    std::string active_name_;
    std::string active_file_;
    int active_index_ = -1;
    std::string last_error_;
};

// Resolves "#id" (scene-file id) or a hierarchy path against the live world.
ReferenceResolver world_resolver(World& world);
// Finds an object by "#id" or by hierarchy path ("Player/Rig/Main Camera").
Object* find_object_by_address(World& world, std::string_view address);

}  // namespace afus
