// Physics materials: their reflected fields and their files.
#include "platform/physics/physics_material.h"

#include <nlohmann/json.hpp>

#include "platform/core/content.h"
#include "platform/core/reflect.h"

namespace afus {

namespace {
// The order must match the numeric values of CombineMode, because the loader casts an index into
// this table straight to the enum. Describe passes the same strings, so scene fields and material
// files accept the same words.
const char* const kCombineNames[] = {"Average", "Minimum", "Multiply", "Maximum"};
}

void PhysicsMaterial::describe(Describe<PhysicsMaterial>& d) {
    d.field("dynamicFriction", &PhysicsMaterial::dynamic_friction)
        .field("staticFriction", &PhysicsMaterial::static_friction)
        .field("bounciness", &PhysicsMaterial::bounciness)
        .enumeration("frictionCombine", &PhysicsMaterial::friction_combine,
                     {kCombineNames[0], kCombineNames[1], kCombineNames[2], kCombineNames[3]})
        .enumeration("bounceCombine", &PhysicsMaterial::bounce_combine,
                     {kCombineNames[0], kCombineNames[1], kCombineNames[2], kCombineNames[3]});
}

bool load_physics_material(const std::string& asset_path, PhysicsMaterial& out, std::string& error) {
    using Json = nlohmann::json;
    std::optional<std::string> path = resolve_asset_path(asset_path);
    if (!path) {
        error = asset_path + ": no such material file under " + content_root();
        return false;
    }
    std::optional<std::string> text = read_text_file(*path);
    if (!text) {
        error = asset_path + ": cannot be read";
        return false;
    }
    // With exceptions switched off, bad syntax gives a discarded value instead of a throw, and the
    // next check turns that into an error message.
    Json j = Json::parse(*text, nullptr, false, true);  // comments allowed
    if (j.is_discarded() || !j.is_object()) {
        error = asset_path + ": not a JSON object of material fields";
        return false;
    }
    // Fields are read into a fresh material, so a file that fails halfway leaves the caller's
    // untouched and a field left out keeps its default.
    PhysicsMaterial m;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        auto number = [&](float& field) {
            if (!v.is_number()) {
                error = asset_path + ": field \"" + key + "\": expected a number, got " + v.dump();
                return false;
            }
            // Whole numbers pass the check above too, so 0 works as well as 0.0. The value is
            // taken as it is, without a range check.
            field = v.get<float>();
            return true;
        };
        auto combine = [&](CombineMode& field) {
            if (v.is_string())
                for (int i = 0; i < 4; ++i)
                    if (v.get<std::string>() == kCombineNames[i]) {
                        field = static_cast<CombineMode>(i);
                        return true;
                    }
            // Reached both by a value that is not a string and by a string that matches no name;
            // the comparison is exact, so "average" fails.
            error = asset_path + ": field \"" + key + "\": expected Average, Minimum, Multiply or Maximum, got " +
                    v.dump();
            return false;
        };
        bool ok;
        if (key == "dynamicFriction")
            ok = number(m.dynamic_friction);
        else if (key == "staticFriction")
            ok = number(m.static_friction);
        else if (key == "bounciness")
            ok = number(m.bounciness);
        else if (key == "frictionCombine")
            ok = combine(m.friction_combine);
        else if (key == "bounceCombine")
            ok = combine(m.bounce_combine);
        else {
            // An unknown key is an error, so a misspelled field is reported instead of silently
            // leaving the default in force.
            error = asset_path + ": unknown field \"" + key + "\"";
            ok = false;
        }
        // The first bad field ends the load. The library keeps object keys sorted, so with several
        // mistakes the one reported is first by name, not by place in the file.
        if (!ok) return false;
    }
    out = m;
    return true;
}

}  // namespace afus
