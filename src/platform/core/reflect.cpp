/*
 * Holds the non-template part of reflection: the lists of component classes, and the conversion of
 * loosely typed Values into C++ fields and method arguments. Classes are noted during static
 * initialisation and enter the registry later, when they are described. Checks and converters
 * report through strings, where empty means success, and the converters leave their destination
 * untouched on failure.
 */
#include "platform/core/reflect.h"

#include <cmath>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace afus {

// Without a default label, a compiler's switch warning can point out a new kind that has no case;
// "?" covers values outside the enum.
const char* field_kind_name(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vec2: return "vector2";
        case FieldKind::Vec3: return "vector3";
        case FieldKind::Quat: return "rotation";
        case FieldKind::Color: return "color";
        case FieldKind::Enum: return "enum";
        case FieldKind::ObjectRef: return "object";
        case FieldKind::ComponentRef: return "component";
        case FieldKind::Asset: return "asset";
        case FieldKind::LayerMask: return "layer mask";
        case FieldKind::Event: return "event";
        case FieldKind::List: return "list";
        case FieldKind::Group: return "group";
    }
    return "?";
}

// The phrases carry their article because arg_mismatch() puts them straight after "takes ".
const char* arg_kind_name(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "a bool";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a number";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "an object";
    }
    return "?";
}

// Quotes keep the string "3" apart from the number 3 in a message.
std::string describe_arg(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null: return "nothing";
        case Value::Kind::String: return "\"" + v.as_string() + "\"";
        case Value::Kind::Object: return "an object reference";
        case Value::Kind::Component: return "a component reference";
        case Value::Kind::List: return "a list";
        case Value::Kind::Map: return "an object of fields";
        default: return v.to_string();
    }
}

// Nothing is converted between text, bools and numbers, and a null Value does not fit Object.
static bool arg_fits(ArgKind kind, const Value& v) {
    switch (kind) {
        case ArgKind::None: return true;
        case ArgKind::Bool: return v.kind() == Value::Kind::Bool;
        case ArgKind::Int:
            if (v.kind() == Value::Kind::Int) return v.as_int() >= INT32_MIN && v.as_int() <= INT32_MAX;
            // A whole number held as Float also fits Int: 3.0 passes, 3.5 does not. NaN fails the
            // equality and infinity fails the magnitude test.
            return v.kind() == Value::Kind::Float && std::floor(v.as_double()) == v.as_double() &&
                   std::fabs(v.as_double()) < 2147483648.0;
        case ArgKind::Float: return v.is_number();
        case ArgKind::String: return v.kind() == Value::Kind::String;
        case ArgKind::Object: return v.kind() == Value::Kind::Object;
    }
    return false;
}

std::string arg_mismatch(ArgKind kind, const Value& v) {
    if (arg_fits(kind, v)) return {};
    return std::string("takes ") + arg_kind_name(kind) + ", got " + describe_arg(v);
}

// Built on first call, so it exists however early a class registers itself.
TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

// Repeated registration of the same TypeInfo is a no-op and keeps its index. The index equals the
// position in types_, so entries must not be removed or reordered. Only the pointer is kept, so
// the TypeInfo has to outlive its use here.
void TypeRegistry::add(TypeInfo& type) {
    for (TypeInfo* t : types_)
        if (t == &type) return;
    type.index = static_cast<std::uint32_t>(types_.size());
    types_.push_back(&type);
}

static std::vector<DefinedComponent>& defined_list() {
    static std::vector<DefinedComponent> list;  // a function static: filled during static initialisation
    return list;
}

const std::vector<DefinedComponent>& TypeRegistry::defined() { return defined_list(); }

// static_type is stored, not called, so no class is described this early. The name and file
// pointers are kept as they are and need static lifetime, as string literals have. The constant
// result lets a static variable's initialiser make the call.
bool detail::note_defined_component(const char* name, const char* file, const TypeInfo& (*static_type)()) {
    defined_list().push_back({name, file, static_type});
    return true;
}

// The match is exact; a class that is defined but not yet registered gives null.
const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (TypeInfo* t : types_)
        if (t->name == name) return t;
    return nullptr;
}

// Strings, numbers and bools are shown with their value; for other kinds, such as lists and
// vectors, only the kind is named.
std::string expected_got(const char* expected, const Value& v) {
    std::string got = v.kind_name();
    if (v.kind() == Value::Kind::String) got += " \"" + v.as_string() + "\"";
    else if (v.is_number() || v.kind() == Value::Kind::Bool) got += " " + v.to_string();
    return std::string("expected ") + expected + ", got " + got;
}

std::string FieldTraits<int>::from_value(int& m, const Value& v) {
    if (v.kind() == Value::Kind::Int) {
        std::int64_t i = v.as_int();
        // The range is tested in 64 bits before narrowing: 3000000000 is reported here instead of
        // wrapping to a negative int.
        if (i < INT32_MIN || i > INT32_MAX) return "value " + std::to_string(i) + " out of the int range";
        m = static_cast<int>(i);
        return {};
    }
    if (v.kind() == Value::Kind::Float && std::floor(v.as_double()) == v.as_double() &&
        std::fabs(v.as_double()) < 2147483648.0) {
        m = static_cast<int>(v.as_double());
        return {};
    }
    return expected_got("an integer", v);
}

// out must have room for max_n floats. Components that v does not supply keep whatever the caller
// put there.
static std::string read_vector(const Value& v, int min_n, int max_n, float* out, const char* expected) {
    if (v.kind() != Value::Kind::Vector || v.vector_size() < min_n || v.vector_size() > max_n)
        return expected_got(expected, v);
    for (int i = 0; i < v.vector_size(); ++i) out[i] = v.at(i);
    return {};
}

std::string FieldTraits<Vec2>::from_value(Vec2& m, const Value& v) {
    float c[2] = {0, 0};
    std::string err = read_vector(v, 2, 2, c, "[x, y]");
    if (err.empty()) m = {c[0], c[1]};
    return err;
}

std::string FieldTraits<Vec3>::from_value(Vec3& m, const Value& v) {
    float c[3] = {0, 0, 0};
    std::string err = read_vector(v, 3, 3, c, "[x, y, z]");
    if (err.empty()) m = {c[0], c[1], c[2]};
    return err;
}

// Exactly three angles are accepted, so a list of four raw quaternion components is refused.
std::string FieldTraits<Quat>::from_value(Quat& m, const Value& v) {
    float c[3] = {0, 0, 0};
    std::string err = read_vector(v, 3, 3, c, "Euler degrees [x, y, z]");
    if (err.empty()) m = Quat::from_euler(c[0], c[1], c[2]);
    return err;
}

std::string FieldTraits<Color>::from_value(Color& m, const Value& v) {
    // The preset supplies alpha when only three components are given: [0.5, 0, 0] becomes (0.5, 0,
    // 0, 1).
    float c[4] = {1, 1, 1, 1};
    std::string err = read_vector(v, 3, 4, c, "[r, g, b, a]");
    if (err.empty()) m = {c[0], c[1], c[2], c[3]};
    return err;
}

std::string FieldTraits<LayerMask>::from_value(LayerMask& m, const Value& v) {
    if (v.kind() == Value::Kind::Int) {
        std::int64_t i = v.as_int();
        // Both the signed and the unsigned spelling of a 32-bit mask are accepted: -1 and
        // 4294967295 each set every bit.
        if (i < INT32_MIN || i > UINT32_MAX) return "layer mask out of range";
        m.bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(i & 0xffffffff));
        return {};
    }
    // Layers [0, 3] give 1 | 8 = 9. Repeats change nothing, and an empty list gives a mask with no
    // layers.
    if (v.kind() == Value::Kind::List) {
        std::uint32_t bits = 0;
        for (const Value& item : v.as_list()) {
            // The bounds are checked before the shift, because shifting a 32-bit value by 32 or
            // more is undefined; the message describes the offending item, not the whole list.
            if (item.kind() != Value::Kind::Int || item.as_int() < 0 || item.as_int() > 31)
                return expected_got("layer numbers 0..31", item);
            bits |= 1u << item.as_int();
        }
        m.bits = static_cast<std::int32_t>(bits);
        return {};
    }
    return expected_got("a bit mask or a list of layers", v);
}

// Null clears the reference and counts as success.
std::string set_component_ref(Handle& out, const TypeInfo& wanted, const Value& v) {
    if (v.is_null()) {
        out = {};
        return {};
    }
    if (v.kind() != Value::Kind::Component) return expected_got("a component reference", v);
    Component* c = HandleTable::resolve_component(v.as_handle());
    // The type can be checked only while the handle resolves; a handle that resolves to nothing is
    // stored as given. A component of a derived class passes for its base.
    if (c && !c->type().is_a(wanted)) return "expected a " + wanted.name + ", got a " + c->type().name;
    out = v.as_handle();
    return {};
}

}  // namespace afus
