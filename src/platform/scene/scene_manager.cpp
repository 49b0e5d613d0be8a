/*
 * Finds scenes by name, path or build index, builds them into the World and writes the World back
 * out as text. A request is only noted when made; end_frame later carries it out through load_now,
 * which has prepare find and parse the file before the World is cleared, so a scene that fails to
 * parse leaves the running one alone. Then build creates the objects first and sets their fields
 * second. The free functions at the end look up live objects by id or path.
 */
#include "platform/scene/scene_manager.h"

#include <filesystem>

#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/scene/json_value.h"
#include "platform/scene/scene_data.h"

namespace afus {

namespace fs = std::filesystem;

SceneManager::SceneManager(World& world) : world_(world) {}
SceneManager::~SceneManager() = default;

// Reads the list once and hands out a pointer to the stored copy. Only success is remembered:
// after an error nothing is stored and the next call reads the file again.
const std::vector<BuildEntry>* SceneManager::build_list(std::string& error) {
    if (build_list_loaded_) return &build_list_;
    const std::string label = "scenes/build.json";
    auto path = resolve_asset_path(label);
    if (!path) {
        error = label + ": missing (looked under " + content_root() + ")";
        return nullptr;
    }
    auto text = read_text_file(*path);
    if (!text) {
        error = label + ": cannot be read";
        return nullptr;
    }
    Json root;
    if (std::string err = parse_json_text(*text, root); !err.empty()) {
        error = label + ": " + err;
        return nullptr;
    }
    if (!root.is_object() || !root.contains("scenes") || !root["scenes"].is_array()) {
        error = label + ": expected { \"scenes\": [ ... ] }";
        return nullptr;
    }
    std::vector<BuildEntry> list;
    for (std::size_t i = 0; i < root["scenes"].size(); ++i) {
        const Json& e = root["scenes"][i];
        BuildEntry entry;
        // A plain string is shorthand: "Level1" means the file "scenes/Level1.scene.json". The
        // object form gives the name and file separately.
        if (e.is_string()) {
            entry.name = e.get<std::string>();
            entry.file = "scenes/" + entry.name + ".scene.json";
        } else if (e.is_object() && e.contains("name") && e["name"].is_string() && e.contains("file") &&
                   e["file"].is_string()) {
            entry.name = e["name"].get<std::string>();
            entry.file = e["file"].get<std::string>();
        } else {
            error = label + ": scene " + std::to_string(i) + ": expected a name or {\"name\", \"file\"}";
            return nullptr;
        }
        // One entry whose file is missing rejects the whole list, so the indexes of the other
        // scenes never shift to fill a gap.
        if (!resolve_asset_path(entry.file)) {
            error = label + ": scene " + std::to_string(i) + " \"" + entry.name + "\": missing file \"" + entry.file +
                    "\"";
            return nullptr;
        }
        list.push_back(std::move(entry));
    }
    build_list_ = std::move(list);
    build_list_loaded_ = true;
    return &build_list_;
}

// Gives -1 both for a name that is not listed and for a list that cannot be loaded; the reason for
// the latter is dropped. If a name is listed twice, the first index wins.
int SceneManager::build_index_of(std::string_view name) {
    std::string err;
    const auto* list = build_list(err);
    if (!list) return -1;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns the kept parse while the file's modification time is unchanged, otherwise reads and
// parses again. The result is shared, so a caller's scene stays alive even if its cache entry is
// replaced.
std::shared_ptr<const SceneData> SceneManager::parse_cached(const std::string& path, const std::string& label,
                                                            std::string& error) {
    std::error_code ec;
    auto stamp = fs::last_write_time(path, ec);
    // A time that cannot be read counts as 0, which still matches an entry that was stored with 0.
    std::int64_t mtime = ec ? 0 : static_cast<std::int64_t>(stamp.time_since_epoch().count());
    auto it = cache_.find(path);
    if (it != cache_.end() && it->second.mtime == mtime) return it->second.data;
    auto text = read_text_file(path);
    if (!text) {
        error = label + ": cannot be read";
        return nullptr;
    }
    auto data = parse_scene(*text, label, error);
    // Failures are not kept, so a broken file is parsed again on the next try; an older entry for
    // that path stays, under its old time.
    if (data) cache_[path] = {data, mtime};
    return data;
}

// Strips the folder and the scene suffix: "scenes/Level1.scene.json" becomes "Level1". The longer
// suffix has to be tried first, because ".json" matches the same file and would leave
// "Level1.scene".
static std::string scene_name_from_path(const std::string& path) {
    std::string stem = fs::path(path).filename().string();
    for (const char* suffix : {".scene.json", ".json"}) {
        std::size_t n = std::char_traits<char>::length(suffix);
        if (stem.size() > n && stem.compare(stem.size() - n, n, suffix) == 0) return stem.substr(0, stem.size() - n);
    }
    return stem;
}

// Finds and parses a scene without touching the World. Build list names are tried before paths.
// `name`, `index` and `file` may already be set when null is returned, so the caller should use
// them only on success.
std::shared_ptr<const SceneData> SceneManager::prepare(std::string_view name_or_path, std::string& error,
                                                       std::string& name, int& index, std::string& file) {
    std::string key(name_or_path);
    std::string list_error;
    const auto* list = build_list(list_error);
    // A list that failed to load is not fatal here: a path can still be loaded, and `list_error`
    // is reported only if the key does not look like a path.
    if (list)
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].name == key) {
                name = key;
                index = static_cast<int>(i);
                auto path = resolve_asset_path((*list)[i].file);
                if (!path) {
                    error = "scenes/build.json: scene \"" + key + "\": missing file \"" + (*list)[i].file + "\"";
                    return nullptr;
                }
                file = *path;
                return parse_cached(*path, fs::path((*list)[i].file).filename().string(), error);
            }
    // Not a build-list name: a file path, as given or under content/.
    bool looks_like_path = key.find('/') != std::string::npos || key.find(".json") != std::string::npos;
    if (looks_like_path) {
        std::string path;
        std::error_code ec;
        // The first hit wins: the key as a plain file path, then as an asset, then under
        // "scenes/", then there with the suffix added. So "cave/Level2" can end up as
        // "scenes/cave/Level2.scene.json".
        if (fs::is_regular_file(key, ec)) path = key;
        else if (auto p = resolve_asset_path(key)) path = *p;
        else if (auto q = resolve_asset_path("scenes/" + key)) path = *q;
        else if (auto r = resolve_asset_path("scenes/" + key + ".scene.json")) path = *r;
        if (!path.empty()) {
            name = scene_name_from_path(path);
            // The stripped name is looked up in the build list, so a listed scene loaded by its
            // path still gets its index; an unlisted one gets -1.
            index = build_index_of(name);
            file = path;
            return parse_cached(path, fs::path(path).filename().string(), error);
        }
        error = "scene file \"" + key + "\" not found";
        return nullptr;
    }
    if (!list) error = list_error;
    else error = "scene \"" + key + "\" is not in the build list (scenes/build.json)";
    return nullptr;
}

// Works in two passes inside one World batch. The first creates the objects and components, the
// second sets the fields, so a reference may name an object that stands later in the file.
void SceneManager::build(const SceneData& scene) {
    world_.begin_batch();
    std::unordered_map<std::string, Object*> by_id;
    // Ties a created component to the spec it came from. It points into `scene`, which therefore
    // has to stay alive until the second pass is over.
    struct Made {
        const ComponentSpec* spec;
        Component* component;
    };
    std::vector<Made> made;
    // Room for about three components per object. This is only a guess to save regrowth; the list
    // may become longer.
    made.reserve(scene.object_count * 3);
    // Creates an object before its children, since each child is given its parent on creation.
    std::function<void(const ObjectSpec&, Object*)> create = [&](const ObjectSpec& s, Object* parent) {
        Object& o = world_.create_object(s.name, parent);
        if (!s.id.empty()) {
            o.set_scene_id(s.id);
            by_id.emplace(s.id, &o);
        }
        o.set_tag(s.tag);
        o.set_layer(s.layer);
        o.transform().set_local_position(s.position);
        o.transform().set_local_rotation(Quat::from_euler(s.rotation));
        o.transform().set_local_scale(s.scale);
        if (s.is_template) o.set_template(true);
        if (!s.active) o.set_active(false);
        for (const ComponentSpec& cs : s.components) {
            Component* c = o.add_component(*cs.type);
            // A component that was not created is left out of `made`, so its fields are not set
            // either.
            if (!c) continue;
            c->set_enabled(cs.enabled);
            made.push_back({&cs, c});
        }
        for (const ObjectSpec& child : s.children) create(child, &o);
    };
    for (const ObjectSpec& s : scene.objects) create(s, nullptr);

    // Sees only the objects created by this call. For a type, it returns the first matching
    // component's handle and counts all matches; an unknown id gives an empty handle and a count
    // of 0.
    ReferenceResolver resolver{
        [&](const std::string& id) {
            auto it = by_id.find(id);
            return it == by_id.end() ? Handle{} : it->second->handle();
        },
        [&](const std::string& id, const TypeInfo& type, int& count) {
            count = 0;
            Handle first;
            auto it = by_id.find(id);
            if (it == by_id.end()) return first;
            for (const auto& c : it->second->components())
                if (c->type().is_a(type)) {
                    if (count++ == 0) first = c->handle();
                }
            return first;
        }};
    // A field that fails is logged with its object's path and the loop goes on, so one bad value
    // does not stop the rest of the scene.
    for (const Made& m : made) {
        // The field accessors take an untyped pointer, which has to be the one the component's own
        // type hands out through self.
        void* self = m.component->type().self(m.component);
        for (const FieldSpec& f : m.spec->fields) {
            // Resolved on a copy because the SceneData may come from the cache and be built again.
            // Handles written into it would point at objects of a scene already cleared.
            Value v = f.value;
            std::string err = resolve_references(v, *f.field, resolver);
            if (err.empty()) err = f.field->set(self, v);
            if (!err.empty())
                log_error(scene.file + ": object \"" + m.component->object().path() + "\" (" +
                          m.component->type().name + "): field \"" + f.field->name + "\": " + err);
        }
    }
    world_.end_batch();
}

// Loads at once and returns "" or the error, which is also kept in last_error_. Since it clears
// the World, code running inside a component should use request_load and leave the switch to
// end_frame.
std::string SceneManager::load_now(std::string_view name_or_path) {
    std::string error, name, file;
    int index = -1;
    auto data = prepare(name_or_path, error, name, index, file);
    if (!data) {
        last_error_ = error;
        return error;
    }
    // Nothing before this point changes the World, so the early return above leaves the current
    // scene running.
    world_.clear();
    // A scene is never entered paused, whichever component asked for the
    // load and whatever the scene before it had set: leaving a paused level
    // by a path that forgot the time scale must not freeze the next one.
    world_.time().time_scale = 1;
    // For a reload, `name_or_path` may be a view of active_name_ or active_file_ themselves, so it
    // must not be read from here on.
    active_name_ = name;
    active_index_ = index;
    active_file_ = file;
    build(*data);
    last_error_.clear();
    // Called last, when the objects, the active name and the cleared error already describe the
    // new scene.
    if (on_scene_loaded) on_scene_loaded(active_name_);
    return {};
}

// Enters a scene that is already parsed, skipping the search and the cache. With no file and index
// -1, a later reload can only look the given name up through load_now.
void SceneManager::load_parsed(const SceneData& scene, std::string name) {
    world_.clear();
    world_.time().time_scale = 1;
    active_name_ = std::move(name);
    active_index_ = -1;
    active_file_.clear();
    build(scene);
    last_error_.clear();
    if (on_scene_loaded) on_scene_loaded(active_name_);
}

// Turns the index into a name and loads that. With three scenes listed, 0 to 2 are accepted and 3
// is refused with "(0..2)" in the message.
std::string SceneManager::load_now_by_index(int index) {
    std::string err;
    const auto* list = build_list(err);
    if (!list) return last_error_ = err;
    if (index < 0 || index >= static_cast<int>(list->size()))
        return last_error_ = "scene index " + std::to_string(index) + " is outside the build list (0.." +
                             std::to_string(static_cast<int>(list->size()) - 1) + ")";
    return load_now((*list)[static_cast<std::size_t>(index)].name);
}

// There is a single pending slot: a later request of any kind in the same frame replaces this one.
void SceneManager::request_load(std::string name_or_path) {
    pending_kind_ = Pending::ByName;
    pending_name_ = std::move(name_or_path);
}

void SceneManager::request_load_by_index(int index) {
    pending_kind_ = Pending::ByIndex;
    pending_index_ = index;
}

void SceneManager::request_reload() { pending_kind_ = Pending::Reload; }

void SceneManager::end_frame(World&) {
    if (pending_kind_ == Pending::None) return;
    Pending kind = pending_kind_;
    // Cleared before loading, so that a request made during the load, for instance from
    // on_scene_loaded, is kept for the next end_frame, and a failed load is not repeated each
    // frame.
    pending_kind_ = Pending::None;
    std::string err;
    // A reload uses the name if the scene is in the build list or has no file. An unlisted scene
    // loaded from a file is reloaded by its path, because its bare name would not be found.
    if (kind == Pending::ByName) err = load_now(pending_name_);
    else if (kind == Pending::ByIndex) err = load_now_by_index(pending_index_);
    else err = load_now(active_file_.empty() ? active_name_ : (active_index_ >= 0 ? active_name_ : active_file_));
    if (!err.empty()) log_error(err + "; the current scene keeps running");
}

// ---------------------------------------------------------------- dump

namespace {

// Prefers the scene id and falls back to the path for objects without one.
std::string address_of(const Object& o) { return o.scene_id().empty() ? o.path() : o.scene_id(); }

// Writes a value as JSON-like text, calling itself for lists and maps. Handles are resolved at
// this moment, so a reference to something no longer alive comes out as null.
std::string dump_value(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Object: {
            Object* o = HandleTable::resolve_object(v.as_handle());
            return o ? "\"#" + address_of(*o) + "\"" : "null";
        }
        case Value::Kind::Component: {
            Component* c = HandleTable::resolve_component(v.as_handle());
            return c ? "\"#" + address_of(c->object()) + "/" + c->type().name + "\"" : "null";
        }
        // Going through Json adds the quotes and escapes; map keys below are treated the same way.
        case Value::Kind::String: return Json(v.as_string()).dump();
        case Value::Kind::List: {
            std::string out = "[";
            for (std::size_t i = 0; i < v.as_list().size(); ++i) out += (i ? ", " : "") + dump_value(v.as_list()[i]);
            return out + "]";
        }
        case Value::Kind::Map: {
            std::string out = "{";
            for (std::size_t i = 0; i < v.as_map().size(); ++i)
                out += (i ? ", " : "") + Json(v.as_map()[i].first).dump() + ": " + dump_value(v.as_map()[i].second);
            return out + "}";
        }
        default: return v.to_string();
    }
}

// Appends one object and its subtree to `out`. Each depth step is two spaces, and children go two
// steps deeper, so a root at depth 2 is indented by 4 and its children by 8. No newline follows
// the closing brace; the caller adds it, with a comma if more siblings come.
void dump_object(const Object& o, int depth, std::string& out) {
    std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
    auto vec = [](Vec3 v) { return Value::vector(v).to_string(); };
    out += pad + "{ \"name\": " + Json(o.name()).dump();
    if (!o.scene_id().empty()) out += ", \"id\": " + Json(o.scene_id()).dump();
    out += ", \"tag\": " + Json(o.tag()).dump() + ", \"layer\": " + std::to_string(o.layer()) +
           ", \"active\": " + (o.active_self() ? "true" : "false");
    if (o.is_template()) out += ", \"template\": true";
    out += ",\n" + pad + "  \"position\": " + vec(o.transform().local_position()) +
           ", \"rotation\": " + vec(o.transform().local_euler_angles()) +
           ", \"scale\": " + vec(o.transform().local_scale());
    out += ",\n" + pad + "  \"components\": [";
    bool first = true;
    for (const auto& c : o.components()) {
        const TypeInfo& t = c->type();
        out += std::string(first ? "" : ",") + "\n" + pad + "    { \"type\": \"" + t.name + "\"";
        first = false;
        const void* self = t.self(c.get());
        for (const FieldInfo& f : t.fields.fields) out += ", " + Json(f.name).dump() + ": " + dump_value(f.get(self));
        out += " }";
    }
    // The bracket moves to its own line only if components were written, so an empty list stays
    // "[]".
    out += std::string(o.components().empty() ? "" : "\n" + pad + "  ") + "]";
    if (!o.children().empty()) {
        out += ",\n" + pad + "  \"children\": [\n";
        for (std::size_t i = 0; i < o.children().size(); ++i) {
            dump_object(*o.children()[i], depth + 2, out);
            out += i + 1 < o.children().size() ? ",\n" : "\n";
        }
        out += pad + "  ]";
    }
    out += " }";
}

}  // namespace

// Describes the World as it is now, not the file it came from. The extra "scene" and "index" keys
// mean parse_scene would refuse this text as it stands.
std::string SceneManager::dump() const {
    std::string out = "{ \"scene\": " + Json(active_name_).dump() + ", \"index\": " + std::to_string(active_index_) +
                      ",\n  \"objects\": [\n";
    const auto& roots = world_.roots();
    for (std::size_t i = 0; i < roots.size(); ++i) {
        dump_object(*roots[i], 2, out);
        out += i + 1 < roots.size() ? ",\n" : "\n";
    }
    out += "  ] }\n";
    return out;
}

// ---------------------------------------------------------------- addressing

Object* find_object_by_address(World& world, std::string_view address) {
    // A leading '#' means a scene id and nothing else. Without it the path is tried first and the
    // id second, so a path wins if both would match.
    if (!address.empty() && address[0] == '#') return world.find_by_scene_id(address.substr(1));
    if (Object* o = world.find_by_path(address)) return o;
    return world.find_by_scene_id(address);
}

// Resolves against the live World at the time of each call, unlike the resolver in build. The
// callbacks hold a reference to `world`, so the resolver must not outlive it.
ReferenceResolver world_resolver(World& world) {
    return ReferenceResolver{
        [&world](const std::string& id) {
            Object* o = find_object_by_address(world, id);
            return o ? o->handle() : Handle{};
        },
        [&world](const std::string& id, const TypeInfo& type, int& count) {
            count = 0;
            Handle first;
            Object* o = find_object_by_address(world, id);
            if (!o) return first;
            // The count goes up only for matching types, and the handle is taken only when it was
            // still 0, so the first match is returned while the total is still reported.
            for (const auto& c : o->components())
                if (c->type().is_a(type) && count++ == 0) first = c->handle();
            return first;
        }};
}

}  // namespace afus
