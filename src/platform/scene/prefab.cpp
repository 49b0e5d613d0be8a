/*
 * Replaces each prefab placement in a scene's JSON by a copy of the object it names, before the
 * scene itself is parsed. expand_prefabs walks the tree through Expander, whose list, object and
 * placement call each other: a copy has its own placements expanded first, then its ids are moved
 * under the placement's id, and last the placement's own fields are laid over it. The Expander
 * lives for one call and carries the chain of open placements, the parsed files, a running object
 * count and the first error. A false return from any of its methods stops the whole walk.
 */
#include "platform/scene/prefab.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/core/content.h"

namespace afus {
namespace {

// Prefabs placing prefabs is useful a few levels deep; past that it is a
// mistake, and a bound keeps a chain of placements from growing without end.
constexpr int kMaxPrefabNesting = 8;
// Ten placements of a prefab that places another ten times... multiply fast.
constexpr std::size_t kMaxPlacedObjects = 100000;

// Other keys are refused by placement. A key added here must also join the list copied at the end
// of placement, unless it is handled on its own like "prefab" and "id"; otherwise it would be
// accepted and then dropped.
const char* const kPlacementKeys[] = {"prefab", "id", "name", "position", "rotation", "scale", "active"};

// Counts the object itself and the objects below it, so one with two childless children gives 3.
std::size_t count_objects(const Json& o) {
    std::size_t n = 1;
    if (auto c = o.find("children"); c != o.end() && c->is_array())
        for (const Json& child : *c)
            if (child.is_object()) n += count_objects(child);
    return n;
}

// An object taken from a scene has its inner ids spelled as that scene's copy
// has them ("pause.button" under "pause"): they move to the placement's name
// ("menu.button"), not one level deeper.
void collect_ids(const Json& o, std::unordered_map<std::string, std::string>& renames, const std::string& prefix,
                 const std::string& root_id) {
    if (!o.is_object()) return;
    if (auto id = o.find("id"); id != o.end() && id->is_string()) {
        const std::string& inner = id->get_ref<const std::string&>();
        // The strict size test makes the index after it valid, and the '.' test keeps lookalikes
        // apart: with root "pause" and prefix "menu", "pause.icon" becomes "menu.icon" but
        // "pause2.icon" becomes "menu.pause2.icon".
        if (!root_id.empty() && inner.size() > root_id.size() && inner.compare(0, root_id.size(), root_id) == 0 &&
            inner[root_id.size()] == '.')
            renames.emplace(inner, prefix + inner.substr(root_id.size()));
        else
            renames.emplace(inner, prefix + "." + inner);
    }
    if (auto c = o.find("children"); c != o.end() && c->is_array())
        for (const Json& child : *c) collect_ids(child, renames, prefix, root_id);
}

// The object of a scene's objects (or their children) whose id is `id`.
const Json* find_by_id(const Json& objects, const std::string& id) {
    // Depth first in file order, so the first match wins. The pointer leads into the tree passed
    // in and is good only while that tree is unchanged.
    if (!objects.is_array()) return nullptr;
    for (const Json& o : objects) {
        if (!o.is_object()) continue;
        if (auto i = o.find("id"); i != o.end() && i->is_string() && i->get_ref<const std::string&>() == id) return &o;
        if (auto c = o.find("children"); c != o.end())
            if (const Json* found = find_by_id(*c, id)) return found;
    }
    return nullptr;
}

// "#id" and "#id/Type" texts whose id is one of the prefab's own.
void rewrite_references(Json& v, const std::unordered_map<std::string, std::string>& renames) {
    // Works at any depth and on every string, whatever its key. Ids not in `renames` stay as
    // written, which lets a prefab refer to objects outside itself.
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s.size() < 2 || s[0] != '#') return;
        std::size_t slash = s.find('/');
        std::string id = s.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        // With "button" renamed to "menu.button", "#button/Text" becomes "#menu.button/Text". The
        // new text is built in full before the assignment, because `s` refers to the string inside
        // `v`.
        if (auto it = renames.find(id); it != renames.end())
            v = "#" + it->second + (slash == std::string::npos ? std::string() : s.substr(slash));
    } else if (v.is_array() || v.is_object()) {
        for (Json& item : v) rewrite_references(item, renames);
    }
}

// Must walk the same objects as collect_ids did: the lookup of each id uses at(), which throws for
// an id that was not collected.
void rename_object(Json& o, const std::unordered_map<std::string, std::string>& renames) {
    if (!o.is_object()) return;
    if (auto id = o.find("id"); id != o.end() && id->is_string()) {
        // The object keeps the name it had, so hierarchy paths read the same
        // in every copy.
        if (!o.contains("name")) o["name"] = *id;
        *id = renames.at(id->get<std::string>());
    }
    // References are rewritten only under "components"; strings in an object's other fields are
    // not touched.
    if (auto c = o.find("components"); c != o.end()) rewrite_references(*c, renames);
    if (auto c = o.find("children"); c != o.end() && c->is_array())
        for (Json& child : *c) rename_object(child, renames);
}

struct Expander {
    // Holds the whole asset text including any "#id", so taking two different objects from one
    // scene file does not count as a cycle.
    std::vector<std::string> open_files;  // the chain being expanded, for cycles
    // Keyed by the file part alone, without "#id". The trees stay as parsed, since placements work
    // on copies.
    std::unordered_map<std::string, Json> read_files;  // a scene several placements take from is read once
    std::size_t placed = 0;
    std::string error;

    // Keeps only the first message, and returns false so that a caller can report and leave in one
    // statement.
    bool fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where + ": " + what;
        return false;
    }

    bool list(Json& objects, const std::string& parent_path) {
        if (!objects.is_array()) return true;  // the scene parser refuses it by name
        for (Json& o : objects)
            if (!object(o, parent_path)) return false;
        return true;
    }

    // Anything that is not an object counts as success and is left for the scene parser to refuse.
    // The path, such as "Menu/Panel", is built from the name or else the id, and serves error
    // messages only.
    bool object(Json& o, const std::string& parent_path) {
        if (!o.is_object()) return true;
        if (o.contains("prefab")) return placement(o, parent_path);
        std::string name;
        if (auto n = o.find("name"); n != o.end() && n->is_string()) name = n->get<std::string>();
        else if (auto id = o.find("id"); id != o.end() && id->is_string()) name = id->get<std::string>();
        std::string path = parent_path.empty() ? name : parent_path + "/" + name;
        if (auto c = o.find("children"); c != o.end()) return list(*c, path);
        return true;
    }

    bool placement(Json& o, const std::string& parent_path) {
        std::string where = "prefab placement under \"" + parent_path + "\"";
        if (auto id = o.find("id"); id != o.end() && id->is_string())
            where = "prefab placement \"" + id->get<std::string>() + "\"" +
                    (parent_path.empty() ? "" : " under \"" + parent_path + "\"");
        for (auto it = o.begin(); it != o.end(); ++it)
            if (std::find(std::begin(kPlacementKeys), std::end(kPlacementKeys), it.key()) == std::end(kPlacementKeys))
                return fail(where, "field \"" + it.key() +
                                       "\": a placement takes only prefab, id, name, position, rotation, scale and active");
        // A reference into `o`, valid until `o` is replaced at the end of this method.
        const Json& ref = o["prefab"];
        if (!ref.is_string() || ref.get_ref<const std::string&>().rfind("asset:", 0) != 0)
            return fail(where, "field \"prefab\": expected \"asset:PATH\", got " + ref.dump());
        std::string asset = ref.get<std::string>();
        // Checked before the new entry is pushed: with eight placements open, a ninth inside them
        // is refused.
        if (static_cast<int>(open_files.size()) >= kMaxPrefabNesting)
            return fail(where, "prefabs placed inside each other deeper than " + std::to_string(kMaxPrefabNesting) +
                                   " levels");
        // Only the chain of enclosing placements is searched, so the same prefab may be placed
        // many times side by side.
        if (std::find(open_files.begin(), open_files.end(), asset) != open_files.end())
            return fail(where, "\"" + asset + "\" places itself (through " + open_files.back() + ")");
        // "asset:scenes/Level1.scene.json#pause": the object a scene holds
        // itself, so a piece first met in one scene is kept there once.
        const std::size_t hash = asset.find('#');
        const std::string file_asset = asset.substr(0, hash);
        const std::string source_id = hash == std::string::npos ? std::string() : asset.substr(hash + 1);
        if (hash != std::string::npos && source_id.empty())
            return fail(where, "field \"prefab\": \"" + asset + "\" names no object after '#'");
        auto read = read_files.find(file_asset);
        if (read == read_files.end()) {
            // Skips the six characters of "asset:", whose presence was checked above.
            auto path = resolve_asset_path(std::string_view(file_asset).substr(6));
            if (!path) return fail(where, "field \"prefab\": no file \"" + file_asset + "\" under the content folder");
            FileText file = read_data_file(*path);
            if (!file.text) return fail(where, "\"" + file_asset + "\": " + file.error);
            Json root;
            if (std::string err = parse_json_text(*file.text, root); !err.empty())
                return fail(where, "\"" + file_asset + "\": " + err);
            // Stored only after a successful parse, so a file that could not be read or parsed
            // never enters the cache.
            read = read_files.emplace(file_asset, std::move(root)).first;
        }
        const Json& root = read->second;
        Json copy;
        if (source_id.empty()) {
            // A prefab file holds exactly one key, "object". An asset with "#id" is read as a
            // scene instead, and its "objects" are searched.
            if (!root.is_object() || root.size() != 1 || !root.contains("object") || !root["object"].is_object())
                return fail(where, "\"" + asset + "\": expected { \"object\": { ... } } at the top");
            copy = root["object"];
        } else {
            const Json* objects = root.is_object() && root.contains("objects") ? &root["objects"] : nullptr;
            const Json* source = objects ? find_by_id(*objects, source_id) : nullptr;
            if (!source)
                return fail(where, "\"" + asset + "\": the scene holds no object with id \"" + source_id + "\"");
            copy = *source;
        }
        // The copied object may have placements among its children but may not be one itself.
        if (copy.contains("prefab")) return fail(where, "\"" + asset + "\": its object is itself a placement");

        // Pushed only around the expansion of the copy and popped on failure as well, so the chain
        // always matches the placements still open.
        open_files.push_back(asset);
        bool ok = object(copy, parent_path);
        open_files.pop_back();
        if (!ok) {
            // The inner message already names where; add which file it came through.
            error += " (in " + asset + ")";
            return false;
        }
        // Counted after the inner placements have been replaced, so the objects they brought in
        // are part of the tree being measured.
        placed += count_objects(copy);
        if (placed > kMaxPlacedObjects)
            return fail(where, "prefabs place more than " + std::to_string(kMaxPlacedObjects) + " objects");

        // Without an id the copy keeps the ids its source had. A '/' is refused because references
        // use it to separate the id from the type.
        if (auto id = o.find("id"); id != o.end()) {
            if (!id->is_string() || id->get_ref<const std::string&>().empty() ||
                id->get_ref<const std::string&>().find('/') != std::string::npos)
                return fail(where, "field \"id\": expected a name without '/'");
            const std::string& prefix = id->get_ref<const std::string&>();
            std::unordered_map<std::string, std::string> renames;
            // The ids are all collected before anything is renamed, since a reference may point to
            // an object further on in the tree. Nested placements add up: "ok.label" inside a
            // prefab placed as "menu" becomes "menu.ok.label".
            collect_ids(copy, renames, prefix, source_id);
            // Overwrites the entry collect_ids made for the root, so the root becomes "menu"
            // itself and not "menu.window", and references to it follow.
            if (auto root_id = copy.find("id"); root_id != copy.end() && root_id->is_string())
                renames[root_id->get<std::string>()] = prefix;
            rename_object(copy, renames);
            // Also gives the placement's id to a root that had none in its source.
            copy["id"] = prefix;
        }
        // Comes after the renaming, so a name on the placement wins over the one rename_object
        // filled in from the old id. Fields the placement leaves out keep the prefab's values.
        for (const char* key : {"name", "position", "rotation", "scale", "active"})
            if (auto v = o.find(key); v != o.end()) copy[key] = *v;
        // Has to be last: `ref`, `id` and `prefix` all refer into the old `o`.
        o = std::move(copy);
        return true;
    }
};

}  // namespace

// Works in place and stops at the first failure, so after a non-empty result `objects` may be only
// partly expanded.
std::string expand_prefabs(Json& objects) {
    Expander e;
    e.list(objects, "");
    return e.error;
}

}  // namespace afus
