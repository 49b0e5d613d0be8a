#include "app/scene_reload.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/scene/json_value.h"
#include "platform/scene/scene_manager.h"

namespace afus {

namespace {

namespace fs = std::filesystem;

std::string normal(const std::string& path) { return fs::path(path).lexically_normal().string(); }

constexpr const char* kAssetPrefix = "asset:";

}  // namespace

std::vector<std::string> prefab_files_of(const std::string& scene_text) {
    std::vector<std::string> files;
    // Each prefab file is read once however often it is placed, which also
    // ends a prefab that places itself.
    std::function<void(const Json&)> walk = [&](const Json& j) {
        if (!j.is_structured()) return;
        if (auto it = j.find("prefab"); j.is_object() && it != j.end() && it->is_string()) {
            // A piece taken from another scene ("...scene.json#pause") is that
            // scene's file.
            const std::string asset = it->get<std::string>().substr(0, it->get_ref<const std::string&>().find('#'));
            if (asset.rfind(kAssetPrefix, 0) == 0) {
                if (auto path = resolve_asset_path(asset.substr(std::char_traits<char>::length(kAssetPrefix)));
                    path && std::find(files.begin(), files.end(), *path) == files.end()) {
                    files.push_back(*path);
                    Json prefab;
                    FileText text = read_data_file(*path);
                    if (text.text && parse_json_text(*text.text, prefab).empty()) walk(prefab);
                }
            }
        }
        for (const Json& value : j) walk(value);
    };
    Json scene;
    if (parse_json_text(scene_text, scene).empty()) walk(scene);
    return files;
}

SceneReloader::SceneReloader(SceneManager& scenes, double poll_seconds) : scenes_(scenes), poll_seconds_(poll_seconds) {}

SceneReloader::Stamp SceneReloader::stamp_of(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            static_cast<std::int64_t>(st.st_size)};
}

void SceneReloader::watch(const std::string& scene_file) {
    watched_.clear();
    stamps_.clear();
    if (scene_file.empty()) return;
    watched_.push_back(scene_file);
    FileText text = read_data_file(scene_file);
    if (text.text)
        for (std::string& prefab : prefab_files_of(*text.text)) watched_.push_back(std::move(prefab));
    for (const std::string& f : watched_) stamps_.push_back(stamp_of(f));
}

void SceneReloader::follow() {
    const std::string& active = scenes_.active_scene_file();
    if (active == loaded_as_ || (!active.empty() && normal(active) == normal(scene_file_))) {
        loaded_as_ = active;
        return;
    }
    // The game opened another scene: its files now, and the message, which
    // named the old one, goes.
    scene_file_ = active;
    loaded_as_ = active;
    message_.clear();
    watch(scene_file_);
}

void SceneReloader::update(double now) {
    follow();
    if (scene_file_.empty()) {
        requested_ = false;
        return;
    }
    if (!requested_ && now - last_poll_ < poll_seconds_) return;
    last_poll_ = now;
    bool scene_changed = false, prefab_changed = false;
    for (std::size_t i = 0; i < watched_.size(); ++i)
        if (!(stamp_of(watched_[i]) == stamps_[i])) (i == 0 ? scene_changed : prefab_changed) = true;
    // F5 reparses everything, like a prefab's save: the manager's parsed copy
    // only knows the scene file's own time.
    if (scene_changed || prefab_changed || requested_) reload(prefab_changed || requested_);
    requested_ = false;
}

void SceneReloader::reload(bool reparse) {
    // The manager's parsed copy only knows the scene file's own time: a saved
    // prefab (or F5) needs the scene and its prefabs read anew.
    if (reparse) scenes_.forget_parsed_scenes();
    const std::string target = scenes_.active_scene_index() >= 0 ? scenes_.active_scene_name() : scene_file_;
    const std::string err = scenes_.load_now(target);
    // Stamped after the load, good or bad: one save is one reload.
    watch(scene_file_);
    loaded_as_ = scenes_.active_scene_file();
    if (!err.empty()) {
        message_ = err;
        log_error(err + "; the running level is kept until the file loads");
        return;
    }
    message_.clear();
    ++reloads_;
    log_message("reloaded \"" + scenes_.active_scene_name() + "\" from " + fs::path(scene_file_).filename().string());
}

void SceneReloader::overlay(Vec2 screen, std::vector<UiDrawItem>& out) const {
    if (message_.empty()) return;
    // Sized for a 720-pixel-high screen and scaled with it.
    const float scale = std::max(screen.y / 720.0f, 0.5f);
    const float margin = 12 * scale, height = 96 * scale, border = 4 * scale, pad = 14 * scale;
    const Vec2 lo{margin, screen.y - margin - height}, hi{screen.x - margin, screen.y - margin};
    UiDrawItem frame;
    frame.min = lo;
    frame.max = hi;
    frame.color = {0.86f, 0.1f, 0.1f, 1};
    out.push_back(frame);
    UiDrawItem inside = frame;
    inside.min = lo + Vec2{border, border};
    inside.max = hi - Vec2{border, border};
    inside.color = {0.08f, 0.03f, 0.03f, 0.94f};
    out.push_back(inside);
    UiDrawItem text;
    text.kind = UiDrawItem::Kind::Text;
    text.min = lo + Vec2{pad, pad};
    text.max = hi - Vec2{pad, pad};
    text.color = {1, 0.92f, 0.92f, 1};
    text.text = message_;
    text.font = "Arial.ttf";
    text.font_size = 18 * scale;
    out.push_back(std::move(text));
}

}  // namespace afus
