/*
 * Turns the text of a scene file into a checked SceneData tree, in stages that stop at the first
 * failure. The JSON is parsed, prefab placements are expanded in place, Parser fills the
 * ObjectSpec tree, and collect_ids indexes that tree by id. A last walk then tries the field
 * values on scratch components, with placeholder handles standing for references. The id index
 * points into the tree, so the tree must not change once it has been indexed. A failure gives null
 * and one message that starts with the file's label.
 */
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/scene/json_value.h"
#include "platform/scene/prefab.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scratch.h"

namespace afus {
namespace {

// Fills the spec tree from JSON by recursive descent. The methods return false on failure, and the
// caller finds the message in `error`. It is created with a braced list of values, so the order of
// the three fields matters.
struct Parser {
    std::string label;
    std::string error;
    std::size_t count = 0;

    // Keeps the first message only and returns false, so a check can end with `return fail(...)`
    // and callers just pass the false upward.
    bool fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = label + ": " + where + ": " + what;
        return false;
    }

    // Static because the reference check in parse_scene_checked names objects the same way without
    // a Parser. An id "pause" under "UI" gives: object "pause" at "UI/pause".
    static std::string where(const ObjectSpec& o, const std::string& path) {
        std::string w = o.id.empty() ? "object at \"" + path + "\"" : "object \"" + o.id + "\" at \"" + path + "\"";
        return w;
    }

    // Accepts exactly three numbers and leaves `out` untouched otherwise. `key` serves only the
    // message.
    bool vec3(const Json& j, Vec3& out, const std::string& at, const char* key) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            return fail(at, std::string("field \"") + key + "\": expected [x, y, z], got " + j.dump());
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        return true;
    }

    // Reads one entry of "components". The type is looked up first, because the remaining keys can
    // only be checked against that type's own field table.
    bool component(const Json& j, ComponentSpec& c, const std::string& at) {
        if (!j.is_object()) return fail(at, "a component must be an object with a \"type\"");
        auto t = j.find("type");
        if (t == j.end() || !t->is_string()) return fail(at, "component without a \"type\"");
        const std::string& type_name = t->get_ref<const std::string&>();
        c.type = TypeRegistry::instance().find(type_name);
        // A registered type without a create function is refused like an unknown name, since the
        // later stages need instances of it.
        if (!c.type || !c.type->create) return fail(at, "unknown component type \"" + type_name + "\"");
        std::string cat = at + " (" + type_name + ")";
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            // Handled before the field lookup, so this key always means the component's on/off
            // switch, even if a type has a field of the same name.
            if (key == "enabled") {
                if (!it->is_boolean()) return fail(cat, "field \"enabled\": expected true or false, got " + it->dump());
                c.enabled = it->get<bool>();
                continue;
            }
            const FieldInfo* f = c.type->find_field(key);
            if (!f) return fail(cat, "unknown field \"" + key + "\"");
            // The spec keeps a pointer to the type's FieldInfo, not a copy, so the type's field
            // table must outlive the scene data.
            FieldSpec spec{f, {}};
            std::string err = json_to_field_value(*it, *f, spec.value);
            if (!err.empty()) return fail(cat, "field \"" + key + "\": " + err);
            c.fields.push_back(std::move(spec));
        }
        return true;
    }

    // Reads one object and, through itself, its children. `parent_path` is empty and `depth` is 1
    // for a root; each level down adds one to the depth.
    bool object(const Json& j, ObjectSpec& o, const std::string& parent_path, std::size_t depth) {
        if (!j.is_object()) return fail("object under \"" + parent_path + "\"", "expected an object, got " + j.dump());
        // Nested objects are counted too; the total becomes object_count, from which
        // SceneManager::build sizes its component list.
        ++count;
        // Building, destroying and copying a scene walk its tree recursively.
        if (depth > kMaxObjectDepth)
            return fail("object under \"" + parent_path + "\"",
                        "children nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        // The id and name are read ahead of the loop because the path, and so the messages below,
        // depend on them wherever they stand in the file. A '/' is refused because "#id/Type" uses
        // it to part the id from the type. The id doubles as the default name: {"id": "pause"} is
        // named "pause", while adding "name": "Menu" changes the name and leaves the id.
        if (auto id = j.find("id"); id != j.end()) {
            if (!id->is_string() || id->get_ref<const std::string&>().empty() ||
                id->get_ref<const std::string&>().find('/') != std::string::npos)
                return fail("object under \"" + parent_path + "\"", "field \"id\": expected a name without '/'");
            o.id = id->get<std::string>();
            o.name = o.id;
        }
        if (auto n = j.find("name"); n != j.end()) {
            if (!n->is_string()) return fail("object \"" + o.id + "\"", "field \"name\": expected a string");
            o.name = n->get<std::string>();
        }
        std::string path = parent_path.empty() ? o.name : parent_path + "/" + o.name;
        std::string at = where(o, path);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = *it;
            if (key == "id" || key == "name") continue;
            if (key == "tag") {
                if (!v.is_string()) return fail(at, "field \"tag\": expected a string, got " + v.dump());
                o.tag = v.get<std::string>();
            } else if (key == "layer") {
                if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31)
                    return fail(at, "field \"layer\": expected a layer 0..31, got " + v.dump());
                o.layer = v.get<int>();
            } else if (key == "active") {
                if (!v.is_boolean()) return fail(at, "field \"active\": expected true or false, got " + v.dump());
                o.active = v.get<bool>();
            } else if (key == "template") {
                if (!v.is_boolean()) return fail(at, "field \"template\": expected true or false, got " + v.dump());
                o.is_template = v.get<bool>();
            } else if (key == "position") {
                if (!vec3(v, o.position, at, "position")) return false;
            } else if (key == "rotation") {
                if (!vec3(v, o.rotation, at, "rotation")) return false;
            } else if (key == "scale") {
                if (!vec3(v, o.scale, at, "scale")) return false;
            } else if (key == "components") {
                if (!v.is_array()) return fail(at, "field \"components\": expected a list");
                for (const Json& c : v) {
                    o.components.emplace_back();
                    if (!component(c, o.components.back(), at)) return false;
                }
            } else if (key == "children") {
                if (!v.is_array()) return fail(at, "field \"children\": expected a list");
                for (const Json& c : v) {
                    // The child is filled in place. The recursion grows only the child's own
                    // lists, so the reference to it stays valid until the next emplace_back here.
                    o.children.emplace_back();
                    if (!object(c, o.children.back(), path, depth + 1)) return false;
                }
            } else {
                // An unknown key is an error rather than being skipped, so a misspelling such as
                // "positon" is reported instead of leaving the object at its default place.
                return fail(at, "unknown field \"" + key + "\"");
            }
        }
        return true;
    }
};

// Maps each non-empty id to its object and path, walking parents before children. The stored
// pointers go into the vectors being walked, so those must not grow afterwards.
void collect_ids(std::vector<ObjectSpec>& objects, const std::string& parent_path,
                 std::unordered_map<std::string, std::pair<const ObjectSpec*, std::string>>& ids,
                 std::string& duplicate) {
    for (ObjectSpec& o : objects) {
        std::string path = parent_path.empty() ? o.name : parent_path + "/" + o.name;
        // A failed emplace leaves the earlier object in the map, which is how the message can give
        // the path of the first holder. Only the first clash is recorded.
        if (!o.id.empty() && !ids.emplace(o.id, std::make_pair(&o, path)).second && duplicate.empty())
            duplicate = "object \"" + o.id + "\" at \"" + path + "\": duplicate id \"" + o.id + "\" (also at \"" +
                        ids[o.id].second + "\")";
        collect_ids(o.children, path, ids, duplicate);
    }
}

}  // namespace

static std::shared_ptr<const SceneData> parse_scene_checked(const std::string& text, const std::string& label,
                                                            std::string& error);

std::shared_ptr<const SceneData> parse_scene(const std::string& text, const std::string& label, std::string& error) {
    // A value the JSON library cannot hold (a number beyond the double range)
    // or cannot convert must be a refusal, never an escaped exception.
    try {
        return parse_scene_checked(text, label, error);
    } catch (const std::exception& e) {
        error = label + ": " + e.what();
        return nullptr;
    }
}

static std::shared_ptr<const SceneData> parse_scene_checked(const std::string& text, const std::string& label,
                                                            std::string& error) {
    Json root;
    if (std::string err = parse_json_text(text, root); !err.empty()) {
        error = label + ": " + err;
        return nullptr;
    }
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
        error = label + ": expected { \"objects\": [ ... ] } at the top";
        return nullptr;
    }
    // "objects" is the only key allowed at the top.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "objects") {
            error = label + ": unknown top-level field \"" + it.key() + "\"";
            return nullptr;
        }

    // Must come before Parser, which knows no "prefab" key and would refuse a placement as an
    // unknown field. It also means that duplicate ids are looked for among the renamed ids of the
    // copies.
    if (std::string err = expand_prefabs(root["objects"]); !err.empty()) {
        error = label + ": " + err;
        return nullptr;
    }

    auto scene = std::make_shared<SceneData>();
    scene->file = label;
    Parser p{label, {}, 0};
    for (const Json& o : root["objects"]) {
        scene->objects.emplace_back();
        if (!p.object(o, scene->objects.back(), "", 1)) {
            error = p.error;
            return nullptr;
        }
    }
    scene->object_count = p.count;

    // Filled only now that the tree is complete; pointers taken while the lists were still growing
    // could dangle.
    std::unordered_map<std::string, std::pair<const ObjectSpec*, std::string>> ids;
    std::string duplicate;
    collect_ids(scene->objects, "", ids, duplicate);
    if (!duplicate.empty()) {
        error = label + ": " + duplicate;
        return nullptr;
    }

    // Check every reference and asset now, so that a bad file is refused
    // before anything of the running scene is touched.
    // Generation 0 never resolves, so setters treat placeholders as empty references.
    Handle placeholder{1, 0};
    // Answers from the id index instead of live objects. The second callback counts the components
    // that are of the wanted type or derived from it, so an object with two matches gives a
    // placeholder and a count of 2, and an unknown id gives an empty handle and 0.
    ReferenceResolver check{
        [&](const std::string& id) { return ids.count(id) ? placeholder : Handle{}; },
        [&](const std::string& id, const TypeInfo& type, int& count) {
            count = 0;
            auto it = ids.find(id);
            if (it != ids.end())
                for (const ComponentSpec& c : it->second.first->components)
                    if (c.type->is_a(type)) ++count;
            return count ? placeholder : Handle{};
        }};
    std::string failure;
    ScratchInstances scratches;
    // A std::function, so that the lambda can call itself for children. It rebuilds paths as
    // Parser did, and once `failure` is set no further object is started.
    std::function<void(const std::vector<ObjectSpec>&, const std::string&)> walk =
        [&](const std::vector<ObjectSpec>& objects, const std::string& parent_path) {
            for (const ObjectSpec& o : objects) {
                if (!failure.empty()) return;
                std::string path = parent_path.empty() ? o.name : parent_path + "/" + o.name;
                for (const ComponentSpec& c : o.components) {
                    // Values are tried on a scratch instance so that every check the
                    // field's own type makes (whole numbers, ranges) happens now.
                    Component* scratch = scratches.make(*c.type);
                    for (const FieldSpec& f : c.fields) {
                        // Resolving replaces reference text with handles, so it works on a copy.
                        // The stored value must keep its text for SceneManager::build to resolve
                        // against real objects.
                        Value copy = f.value;
                        std::string err = resolve_references(copy, *f.field, check);
                        if (err.empty()) err = ScratchInstances::try_value(*scratch, *f.field, copy);
                        if (!err.empty() && failure.empty())
                            failure = Parser::where(o, path) + " (" + c.type->name + "): field \"" + f.field->name +
                                      "\": " + err;
                    }
                }
                walk(o.children, path);
            }
        };
    walk(scene->objects, "");
    if (!failure.empty()) {
        error = label + ": " + failure;
        return nullptr;
    }
    return scene;
}

}  // namespace afus
