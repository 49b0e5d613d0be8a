// A parsed and checked scene file, kept in memory so that reloading a scene
// (after every death) does not parse JSON again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/value.h"

namespace afus {

// A field value as written in the file. References stay as text ("#id",
// "#id/Type") in the positions the field's kind says, and are resolved when
// the scene is built; everything else is final.
struct FieldSpec {
    const FieldInfo* field = nullptr;
    Value value;
};

struct ComponentSpec {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldSpec> fields;
};

struct ObjectSpec {
    std::string id;
    std::string name = "Object";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool is_template = false;
    Vec3 position;
    Vec3 rotation;  // Euler degrees
    Vec3 scale = Vec3::one();
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
};

struct SceneData {
    std::string file;  // as named in messages
    std::vector<ObjectSpec> objects;
    std::size_t object_count = 0;
};

// Objects may nest this many levels deep in a scene file (roots are level 1).
inline constexpr std::size_t kMaxObjectDepth = 256;

// Parses and checks a scene file's text. On failure returns null and sets
// `error` to one message naming the file, the object (id and path) and the field.
std::shared_ptr<const SceneData> parse_scene(const std::string& text, const std::string& file_label,
                                             std::string& error);

}  // namespace afus
