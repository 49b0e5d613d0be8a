/*
 * Turns JSON text into field values in stages, each reporting failure as a message and success as
 * an empty string. parse_json_text checks bracket depth and then parses; json_to_field_value
 * checks the shape a field's kind expects and builds a Value in which references, assets and enum
 * names are still text. resolve_references runs afterwards on that Value, with the same field
 * description, and replaces the text in place with handles, paths and numbers. Nested lists,
 * groups and bindings put their own position in front of an inner message, so an error reads from
 * the outside in. Values without a field description go through json_to_value, which cannot report
 * an error.
 */
#include "platform/scene/json_value.h"

#include "platform/core/content.h"

namespace afus {
namespace {

// Wording for error messages only. Signed and unsigned integers read the same, since the library's
// split between them means nothing to someone editing a data file.
const char* json_kind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

// Scalars are quoted with their value, lists and objects only by kind, so a large subtree never
// lands in a message. For the number 5 where text was wanted: "expected a string, got an integer
// 5".
std::string got(const char* expected, const Json& j) {
    std::string g = json_kind(j);
    if (j.is_string()) g += " \"" + j.get<std::string>() + "\"";
    else if (j.is_number() || j.is_boolean()) g += " " + j.dump();
    return std::string("expected ") + expected + ", got " + g;
}

// Reads a short list of numbers into a vector Value. max_n must not exceed 4, the size of the
// buffer below. `out` is written only after each element has passed, so a failed call leaves it as
// it was.
std::string numbers(const Json& j, std::size_t min_n, std::size_t max_n, const char* expected, Value& out) {
    if (!j.is_array() || j.size() < min_n || j.size() > max_n) return got(expected, j);
    float c[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return got(expected, j);
        c[i] = j[i].get<float>();
    }
    // The length of the list picks the width of the vector, not the field kind: a colour written
    // [1, 0, 0] comes out with three components, and no alpha is filled in here.
    if (j.size() == 2) out = Value::vector({c[0], c[1]});
    else if (j.size() == 3) out = Value::vector({c[0], c[1], c[2]});
    else out = Value::vector({c[0], c[1], c[2], c[3]});
    return {};
}

// The emptiness test has to come before the look at the first character. Only the leading '#' is
// checked; whether the id exists is settled in resolve_references.
bool is_reference_text(const Json& j) { return j.is_string() && !j.get_ref<const std::string&>().empty() && j.get_ref<const std::string&>()[0] == '#'; }

}  // namespace

// Recurses once per nesting level, so it relies on the depth limit that parse_json_text enforces.
// Null, and the library's kinds that no text file can produce, become a default Value.
Value json_to_value(const Json& j) {
    switch (j.type()) {
        case Json::value_t::boolean: return Value::boolean(j.get<bool>());
        case Json::value_t::number_integer: return Value::integer(j.get<std::int64_t>());
        // The parser stores integers without a minus sign as unsigned, so 5 arrives here and -5 in
        // the case above; both end up as the same kind of Value.
        case Json::value_t::number_unsigned: return Value::integer(static_cast<std::int64_t>(j.get<std::uint64_t>()));
        case Json::value_t::number_float: return Value::number(j.get<double>());
        case Json::value_t::string: return Value::string(j.get<std::string>());
        case Json::value_t::array: {
            // An empty array would pass the loop below as "all numbers", so it is ruled out first
            // and becomes an empty list. [1, 2, 3] becomes a vector; five numbers, or [1, "a"],
            // become a list.
            bool all_numbers = !j.empty() && j.size() <= 4;
            for (const auto& e : j) all_numbers = all_numbers && e.is_number();
            if (all_numbers) {
                Value v;
                numbers(j, 1, 4, "", v);
                // A single number has no vector form, so [7] stays a list holding 7.
                if (j.size() == 1) return Value::list({json_to_value(j[0])});
                return v;
            }
            std::vector<Value> items;
            for (const auto& e : j) items.push_back(json_to_value(e));
            return Value::list(std::move(items));
        }
        case Json::value_t::object: {
            std::vector<std::pair<std::string, Value>> items;
            // The library keeps object keys sorted, so the items come out in key order, not in the
            // order the file wrote them.
            for (auto it = j.begin(); it != j.end(); ++it) items.emplace_back(it.key(), json_to_value(it.value()));
            return Value::map(std::move(items));
        }
        default: return {};
    }
}

// Checks and converts by field kind, recursing through f.element for lists and f.group for groups.
// `out` is assigned only on the successful paths, and messages from inside gain a prefix at each
// level, such as: field "waves": item 2: expected a number, got a bool true.
std::string json_to_field_value(const Json& j, const FieldInfo& f, Value& out) {
    switch (f.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return got("true or false", j);
            out = Value::boolean(j.get<bool>());
            return {};
        case FieldKind::Int:
            // is_number_integer also holds for unsigned values, so this one test covers both of
            // the library's integer kinds.
            if (j.is_number_integer()) { out = Value::integer(j.get<std::int64_t>()); return {}; }
            if (j.is_number_float()) { out = Value::number(j.get<double>()); return {}; }  // the field checks it is whole
            return got("an integer", j);
        case FieldKind::Float:
            if (!j.is_number()) return got("a number", j);
            // Integers are accepted too and widened, so a file may write 3 where 3.0 is meant.
            out = Value::number(j.get<double>());
            return {};
        case FieldKind::String:
            if (!j.is_string()) return got("a string", j);
            out = Value::string(j.get<std::string>());
            return {};
        case FieldKind::Vec2: return numbers(j, 2, 2, "[x, y]", out);
        case FieldKind::Vec3: return numbers(j, 3, 3, "[x, y, z]", out);
        // The three angles stay in degrees as a plain vector; no quaternion is made here.
        case FieldKind::Quat: return numbers(j, 3, 3, "Euler degrees [x, y, z]", out);
        case FieldKind::Color: return numbers(j, 3, 4, "[r, g, b] or [r, g, b, a]", out);
        case FieldKind::Enum:
            if (j.is_string()) {
                // A known name is kept as text, and resolve_references turns it into its index
                // later. An unknown one is answered with the full list of names, joined with
                // commas.
                const std::string& s = j.get_ref<const std::string&>();
                for (const auto& n : f.enum_names)
                    if (n == s) { out = Value::string(s); return {}; }
                std::string names;
                for (const auto& n : f.enum_names) names += (names.empty() ? "" : ", ") + n;
                return "unknown value \"" + s + "\" (expected one of " + names + ")";
            }
            if (j.is_number_integer()) {
                auto i = j.get<std::int64_t>();
                // With three names the valid numbers are 0 to 2, so 3 gives "value 3 out of range
                // 0..2". The comparison is made in signed 64-bit so that a negative number is not
                // turned into a huge unsigned one.
                if (i < 0 || i >= static_cast<std::int64_t>(f.enum_names.size()))
                    return "value " + std::to_string(i) + " out of range 0.." + std::to_string(f.enum_names.size() - 1);
                out = Value::integer(i);
                return {};
            }
            return got("a name or a number", j);
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            // Null clears the reference. The empty Value is not a string, so resolve_references
            // passes over it instead of looking for an object.
            if (j.is_null()) { out = {}; return {}; }
            if (!is_reference_text(j)) return got("a reference \"#id\" or \"#id/Type\"", j);
            out = Value::string(j.get<std::string>());
            return {};
        case FieldKind::Asset:
            if (j.is_null()) { out = {}; return {}; }
            // Any string is let through, with or without the "asset:" prefix, because other
            // schemes are allowed; resolve_references tells them apart.
            if (!j.is_string()) return got("\"asset:PATH\"", j);
            out = Value::string(j.get<std::string>());
            return {};
        case FieldKind::LayerMask:
            // An integer is taken as the finished mask. A list names layers one by one and stays a
            // list, so code that reads this field's Value has to accept both forms.
            if (j.is_number_integer()) { out = Value::integer(j.get<std::int64_t>()); return {}; }
            if (j.is_array()) {
                std::vector<Value> items;
                for (const auto& e : j) {
                    // The type test must come first: asking the library for an int from a string
                    // throws, and this function reports errors by returning them.
                    if (!e.is_number_integer() || e.get<int>() < 0 || e.get<int>() > 31)
                        return got("layer numbers 0..31", e);
                    items.push_back(Value::integer(e.get<int>()));
                }
                out = Value::list(std::move(items));
                return {};
            }
            return got("a bit mask or a list of layers", j);
        // Only the shape of each binding is checked here, and a missing key is not reported.
        // Whether the target has the method and the argument suits it needs the other objects, so
        // that waits for resolve_binding.
        case FieldKind::Event: {
            if (!j.is_array()) return got("a list of bindings", j);
            std::vector<Value> items;
            for (std::size_t i = 0; i < j.size(); ++i) {
                const Json& b = j[i];
                std::string where = "binding " + std::to_string(i) + ": ";
                if (!b.is_object()) return where + got("{\"target\", \"method\", \"arg\"}", b);
                std::vector<std::pair<std::string, Value>> m;
                for (auto it = b.begin(); it != b.end(); ++it) {
                    if (it.key() == "target") {
                        if (!is_reference_text(it.value())) return where + "\"target\": " + got("\"#id/Type\"", it.value());
                        m.emplace_back("target", Value::string(it.value().get<std::string>()));
                    } else if (it.key() == "method") {
                        if (!it.value().is_string()) return where + "\"method\": " + got("a string", it.value());
                        m.emplace_back("method", Value::string(it.value().get<std::string>()));
                    } else if (it.key() == "arg") {
                        // Which type the argument needs depends on the method, which is not looked
                        // up yet, so it is converted without a field description.
                        m.emplace_back("arg", json_to_value(it.value()));
                    } else {
                        // Refusing other keys makes a misspelt "methd" an error instead of a
                        // binding that quietly lacks its method.
                        return where + "unknown field \"" + it.key() + "\"";
                    }
                }
                items.push_back(Value::map(std::move(m)));
            }
            out = Value::list(std::move(items));
            return {};
        }
        case FieldKind::List: {
            if (!j.is_array()) return got("a list", j);
            std::vector<Value> items;
            for (std::size_t i = 0; i < j.size(); ++i) {
                // A fresh Value for each element, so nothing carries over from the one before.
                Value item;
                std::string err = json_to_field_value(j[i], *f.element, item);
                if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
                items.push_back(std::move(item));
            }
            out = Value::list(std::move(items));
            return {};
        }
        case FieldKind::Group: {
            if (!j.is_object()) return got("an object of settings", j);
            std::vector<std::pair<std::string, Value>> items;
            for (auto it = j.begin(); it != j.end(); ++it) {
                // Keys the group does not know are errors, while fields the file leaves out are
                // simply absent from the resulting map.
                const FieldInfo* sub = f.group->find(it.key());
                if (!sub) return "unknown field \"" + it.key() + "\"";
                Value item;
                std::string err = json_to_field_value(it.value(), *sub, item);
                if (!err.empty()) return "field \"" + it.key() + "\": " + err;
                items.emplace_back(it.key(), std::move(item));
            }
            out = Value::map(std::move(items));
            return {};
        }
    }
    return "unsupported field kind";
}

std::string line_column(const std::string& text, std::size_t offset) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') { ++line; col = 1; } else { ++col; }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// A light scan that tracks brackets only, without matching '[' against ']'. Malformed text passes
// through and is left to the parser, whose messages are more exact.
std::string check_json_depth(const std::string& text, std::size_t limit) {
    std::size_t depth = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '"') {
            // Starts after the opening quote and stops on the closing one, which the outer loop
            // then steps over. The character after a backslash is skipped, so an escaped quote
            // does not end the string and expose its brackets to the count.
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            std::size_t end = text.find("*/", i + 2);
            // Rests on the final '/', as the outer loop advances once more. An unclosed comment
            // ends the scan.
            i = end == std::string::npos ? n : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return "brackets nested deeper than " + std::to_string(limit) + " levels at " + line_column(text, i);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket at depth 0 is ignored; lowering the unsigned count there
            // would wrap it to a huge number.
            --depth;
        }
    }
    return {};
}

std::string parse_json_text(const std::string& text, Json& out) {
    std::string deep = check_json_depth(text);
    if (!deep.empty()) return "invalid JSON: " + deep;
    try {
        // The arguments mean no callback, exceptions on, comments skipped. If the parse throws,
        // the assignment never happens and `out` keeps its earlier content.
        out = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // nlohmann's text starts with "[json.exception.parse_error.101] parse error at ...: "
        std::size_t colon = what.find(": ", what.find("parse error"));
        std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        // The library's byte position counts from 1 while line_column takes an offset from 0. Zero
        // is kept as it is, since subtracting from it would wrap.
        return "invalid JSON at " + line_column(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + reason;
    } catch (const Json::exception& e) {
        return std::string("invalid JSON: ") + e.what();
    }
    return {};
}

namespace {

// "#id" -> id, ""; "#id/Type" -> id, Type. Ids may not contain '/'.
void split_reference(const std::string& text, std::string& id, std::string& type) {
    // `text` must hold at least its '#', or the substr below throws. The first slash splits, so
    // "#door/Lock" gives "door" and "Lock".
    std::size_t slash = text.find('/', 1);
    if (slash == std::string::npos) {
        id = text.substr(1);
        type.clear();
    } else {
        id = text.substr(1, slash - 1);
        type = text.substr(slash + 1);
    }
}

// Needs `v` to hold reference text. It is overwritten only on success, so the messages can still
// quote what the file wrote.
std::string resolve_object(Value& v, const ReferenceResolver& r) {
    std::string id, type;
    split_reference(v.as_string(), id, type);
    if (!type.empty() && type != "Object") return "reference \"" + v.as_string() + "\": an object field takes \"#id\"";
    Handle h = r.object(id);
    if (h.is_null()) return "reference \"" + v.as_string() + "\": no object with id \"" + id + "\"";
    v = Value::object(h);
    return {};
}

// `wanted` may be null, meaning any component type, but then the reference must name a type
// itself, or there would be nothing to look for. resolve_binding keeps to this by sending untyped
// targets to resolve_object.
std::string resolve_component(Value& v, const TypeInfo* wanted, const ReferenceResolver& r) {
    std::string text = v.as_string(), id, type;
    split_reference(text, id, type);
    // Asked first so that a wrong id is reported as a missing object and not as a missing
    // component.
    if (r.object(id).is_null()) return "reference \"" + text + "\": no object with id \"" + id + "\"";
    const TypeInfo* t = wanted;
    if (!type.empty()) {
        t = TypeRegistry::instance().find(type);
        if (!t) return "reference \"" + text + "\": unknown component type \"" + type + "\"";
        // A named type may narrow what the field wants but not leave it: it has to be the wanted
        // type or one derived from it.
        if (wanted && !t->is_a(*wanted)) return "reference \"" + text + "\": a " + type + " is not a " + wanted->name;
    }
    int count = 0;
    Handle h = r.component(id, *t, count);
    if (count == 0) return "reference \"" + text + "\": object \"" + id + "\" has no " + t->name;
    // Several matches are an error only when the reference names no type. "#door/Lock" on an
    // object with two Locks takes the handle the resolver returned.
    if (type.empty() && count > 1)
        return "reference \"" + text + "\" is ambiguous: object \"" + id + "\" has " + std::to_string(count) + " " +
               t->name + " components; write \"#" + id + "/Type\"";
    v = Value::component(h);
    return {};
}

// Returns a pointer into the map itself, so that resolve_binding can replace the item in place.
Value* find_item(Value& map, std::string_view key) {
    for (auto& [k, item] : map.as_map())
        if (k == key) return &item;
    return nullptr;
}

// One binding { "target", "method", "arg" }: the target resolves, the method
// exists, and the argument written in the file is what the method takes
// ("#id" becomes an object for a method that takes one).
std::string resolve_binding(Value& b, const ReferenceResolver& r) {
    const Value* method = b.find("method");
    std::string name = method ? method->as_string() : std::string();
    Value* target = find_item(b, "target");
    Value* arg = find_item(b, "arg");
    if (!target || target->kind() != Value::Kind::String) return {};  // checked where it was made
    std::string id, type;
    split_reference(target->as_string(), id, type);
    // A bare "#id" targets the object itself, the same as "#id/Object".
    const bool on_object = type.empty() || type == "Object";
    std::string err = on_object ? resolve_object(*target, r) : resolve_component(*target, nullptr, r);
    if (!err.empty()) return err;
    ArgKind takes = ArgKind::Bool;  // SetActive
    if (on_object) {
        if (name != "SetActive") return "an object target (\"#" + id + "/Object\") only takes \"SetActive\"";
    } else {
        // The result of find is used without a null check because resolve_component has already
        // refused an unknown type. This lookup has to stay after that call.
        const MethodInfo* m = TypeRegistry::instance().find(type)->find_method(name);
        if (!m) return type + " has no method \"" + name + "\"";
        takes = m->arg;
    }
    if (!arg || arg->is_null()) return {};  // the event's own value, known only when it fires
    if (takes == ArgKind::None) return "method \"" + name + "\" takes no argument, got " + describe_arg(*arg);
    // Only text starting with '#' is looked up. Any other argument goes on to arg_mismatch as it
    // is.
    if (takes == ArgKind::Object && arg->kind() == Value::Kind::String && arg->as_string().rfind('#', 0) == 0) {
        std::string arg_id, arg_type;
        split_reference(arg->as_string(), arg_id, arg_type);
        if (!arg_type.empty() && arg_type != "Object")
            return "method \"" + name + "\" takes an object, got a component reference \"" + arg->as_string() + "\"";
        err = resolve_object(*arg, r);
        if (!err.empty()) return "\"arg\": " + err;
    }
    // Runs after the lookup above, so for a method taking an object it sees the resolved handle
    // and not the "#id" text.
    err = arg_mismatch(takes, *arg);
    return err.empty() ? err : "method \"" + name + "\" " + err;
}

}  // namespace

// Changes `v` in place and stops at the first error, so items before the failing one may already
// be resolved. References that are not strings, such as those cleared by null, are left alone.
std::string resolve_references(Value& v, const FieldInfo& f, const ReferenceResolver& r) {
    switch (f.kind) {
        case FieldKind::ObjectRef:
            return v.kind() == Value::Kind::String ? resolve_object(v, r) : std::string();
        case FieldKind::ComponentRef:
            return v.kind() == Value::Kind::String ? resolve_component(v, f.ref_type(), r) : std::string();
        case FieldKind::Event:
            for (std::size_t i = 0; i < v.as_list().size(); ++i) {
                std::string err = resolve_binding(v.as_list()[i], r);
                if (!err.empty()) return "binding " + std::to_string(i) + ": " + err;
            }
            return {};
        case FieldKind::List:
            for (std::size_t i = 0; i < v.as_list().size(); ++i) {
                std::string err = resolve_references(v.as_list()[i], *f.element, r);
                if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
            }
            return {};
        case FieldKind::Group:
            for (auto& [key, item] : v.as_map()) {
                const FieldInfo* sub = f.group->find(key);
                // Keys without a field are skipped silently, as json_to_field_value refuses them
                // when the value is made.
                if (!sub) continue;
                std::string err = resolve_references(item, *sub, r);
                if (!err.empty()) return "field \"" + key + "\": " + err;
            }
            return {};
        case FieldKind::Asset:
            // "asset:PATH" becomes PATH; other schemes ("generated:coin") pass unchanged.
            if (v.kind() == Value::Kind::String && v.as_string().rfind("asset:", 0) == 0) {
                // Drops the six characters of "asset:". The lookup only proves that the file
                // exists; the Value keeps the short path, so "asset:ui/a.png" becomes "ui/a.png"
                // and not a full path on disk.
                std::string path = v.as_string().substr(6);
                if (!resolve_asset_path(path)) return "missing asset \"" + path + "\" (under " + content_root() + ")";
                v = Value::string(path);
            }
            return {};
        case FieldKind::Enum:
            // Names became numbers only now so that messages could quote the name.
            if (v.kind() == Value::Kind::String)
                for (std::size_t i = 0; i < f.enum_names.size(); ++i)
                    if (f.enum_names[i] == v.as_string()) v = Value::integer(static_cast<std::int64_t>(i));
            return {};
        default: return {};
    }
}

}  // namespace afus
