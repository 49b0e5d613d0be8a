// The boundary between JSON data files and field values: shared by the scene
// loader and the scenario runner. nlohmann-json is slow to compile, so only
// the few files that read data include this header.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/reflect.h"
#include "platform/core/value.h"

namespace afus {

using Json = nlohmann::json;

// Converts a JSON value to a field's Value as the field's kind expects.
// References ("#id", "#id/Type") and assets ("asset:PATH") are kept as text;
// the caller resolves them. Returns an error message or "".
std::string json_to_field_value(const Json& j, const FieldInfo& field, Value& out);

// Any JSON value to a Value (event arguments, scenario values): numbers stay
// integers or floats, arrays of numbers become vectors, other arrays lists.
Value json_to_value(const Json& j);

// Line and column (1-based) of a byte offset in a text.
std::string line_column(const std::string& text, std::size_t byte_offset);

// How deep brackets may nest in a data file. The JSON library parses with a
// stack of its own, but printing, copying and our conversions to Value recurse
// once per level, so a file could otherwise drive the stack over its end.
// Enough for kMaxObjectDepth nested scene objects with their components.
inline constexpr std::size_t kMaxJsonDepth = 640;
// "" when no bracket of `text` nests deeper than `limit` (strings and
// comments skipped), else "brackets nested deeper than N levels at line L,
// column C". Run it before parsing.
std::string check_json_depth(const std::string& text, std::size_t limit = kMaxJsonDepth);
// Parses a data file's text (comments allowed): "" and `out` set, or an error
// naming the line and column; never throws.
std::string parse_json_text(const std::string& text, Json& out);

// Resolves reference texts inside a converted value: `find` maps an id (or a
// hierarchy path) to an object handle. Returns an error message or "".
struct ReferenceResolver {
    // The object with this id (or path), or a null handle.
    std::function<Handle(const std::string& id)> object;
    // The first component on that object that is a `type`; `count` gets how
    // many of its components are.
    std::function<Handle(const std::string& id, const TypeInfo& type, int& count)> component;
};
std::string resolve_references(Value& v, const FieldInfo& field, const ReferenceResolver& resolver);

}  // namespace afus
