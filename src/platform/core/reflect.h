// Field and method reflection for component classes.
//
// Each component class describes once, by their exact names, the fields that
// scene files set and the named methods that messages, scene bindings,
// animation events and delayed self-calls reach:
//
//     void PlayerMovement::describe(Describe<PlayerMovement>& d) {
//         d.field("speed", &PlayerMovement::speed)
//          .field("Player", &PlayerMovement::Player)
//          .method("jump", &PlayerMovement::jump);
//     }
//
// The same description drives scene loading, template copies, reading and
// writing a field by name (scenarios, dumps) and method calls by name.
//
// Index: FieldKind, FieldInfo/FieldSet, MethodInfo, TypeInfo, TypeRegistry,
//        AssetRef/LayerMask, FieldTraits, Describe<T>.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/value.h"

namespace afus {

class Component;
class Event;
struct TypeInfo;

enum class FieldKind {
    Bool, Int, Float, String, Vec2, Vec3, Quat, Color, Enum,
    ObjectRef, ComponentRef, Asset, LayerMask, Event, List, Group
};
const char* field_kind_name(FieldKind kind);

struct FieldSet;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    // Lists: the element's description (its name is empty).
    std::shared_ptr<FieldInfo> element;
    // Component references: the referenced type (looked up lazily, because a
    // class may refer to its own kind while being described).
    const TypeInfo& (*ref_type_fn)() = nullptr;
    const TypeInfo* ref_type() const { return ref_type_fn ? &ref_type_fn() : nullptr; }
    // Settings groups: the nested fields.
    std::shared_ptr<FieldSet> group;
    // Enumerations: the names by value 0..n-1.
    std::vector<std::string> enum_names;

    // `base` is the address of the described class (a component or a group).
    std::function<Value(const void* base)> get;
    // Returns an empty string on success, else what was wrong
    // ("expected a number, got a string").
    std::function<std::string(void* base, const Value& v)> set;
};

struct FieldSet {
    std::vector<FieldInfo> fields;
    const FieldInfo* find(std::string_view name) const {
        for (const auto& f : fields)
            if (f.name == name) return &f;
        return nullptr;
    }
};

enum class ArgKind { None, Bool, Int, Float, String, Object };
// "a bool", "an integer", "an object", ...; "no argument" for None.
const char* arg_kind_name(ArgKind kind);
// Whether a named method taking `kind` may be called with `v`: "" when it
// may, else why not ("takes a bool, got \"definitely\""). A method taking no
// argument ignores whatever it is given (a slider's value reaching a plain
// method), so None accepts everything here; scene files are stricter.
std::string arg_mismatch(ArgKind kind, const Value& v);
// A value as an argument message quotes it: "definitely" in quotes, 3, true,
// a component reference.
std::string describe_arg(const Value& v);

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component& self, const Value& arg)> call;
};

// Lifecycle and frame phases a class defines (bit mask); the world keeps
// per-phase lists, so a class that defines no update costs nothing there.
enum PhaseBits : std::uint32_t {
    kPhaseFixedUpdate = 1u << 0,
    kPhaseUpdate = 1u << 1,
    kPhaseLateUpdate = 1u << 2,
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::uint32_t index = 0;  // dense, assigned at registration
    std::uint32_t phases = 0;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
    void* (*self)(Component*) = nullptr;                 // Component* to the class's own address
    FieldSet fields;                                     // base-class fields first
    std::vector<MethodInfo> methods;                     // base-class methods first

    bool is_a(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    const FieldInfo* find_field(std::string_view n) const { return fields.find(n); }
    const MethodInfo* find_method(std::string_view n) const {
        for (const auto& m : methods)
            if (m.name == n) return &m;
        return nullptr;
    }
};

// A component class the program defines (AFUS_DEFINE_COMPONENT notes each
// one at static initialisation, without describing it yet).
struct DefinedComponent {
    const char* name;
    const char* file;                   // the defining source file (__FILE__)
    const TypeInfo& (*static_type)();   // describes and registers the class
};

// Every registered component class by name. A class registers itself on its
// first use in code; scene files find only registered ones, so the program
// registers its list at start-up (register_all_components), and the defined
// list lets a test prove that list complete.
class TypeRegistry {
public:
    static TypeRegistry& instance();
    void add(TypeInfo& type);
    const TypeInfo* find(std::string_view name) const;
    const std::vector<TypeInfo*>& all() const { return types_; }
    // Every class linked into this program, registered or not.
    static const std::vector<DefinedComponent>& defined();

private:
    std::vector<TypeInfo*> types_;
};

namespace detail {
bool note_defined_component(const char* name, const char* file, const TypeInfo& (*static_type)());
}  // namespace detail

// Register a class so scene files can name it (static_type() registers too).
template <class T>
void register_component() {
    (void)T::static_type();
}

// A path to a file under content/ ("animators/player.controller.json").
struct AssetRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const AssetRef&) const = default;
};

// A set of layers; -1 is every layer.
struct LayerMask {
    std::int32_t bits = 0;
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1); }
    static constexpr LayerMask everything() { return {-1}; }
    static constexpr LayerMask only(int layer) { return {static_cast<std::int32_t>(1u << layer)}; }
    bool operator==(const LayerMask&) const = default;
};

template <class T>
class Describe;

// ---------------------------------------------------------------- FieldTraits
// How a C++ field type maps to a FieldKind and to and from a Value.

std::string expected_got(const char* expected, const Value& v);

template <class M, class = void>
struct FieldTraits;  // unsupported field types fail to compile here

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static Value to_value(const bool& m) { return Value::boolean(m); }
    static std::string from_value(bool& m, const Value& v) {
        if (v.kind() != Value::Kind::Bool) return expected_got("true or false", v);
        m = v.as_bool();
        return {};
    }
};
template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static Value to_value(const int& m) { return Value::integer(m); }
    static std::string from_value(int& m, const Value& v);
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static Value to_value(const float& m) { return Value::number(m); }
    static std::string from_value(float& m, const Value& v) {
        if (!v.is_number()) return expected_got("a number", v);
        m = v.as_float();
        return {};
    }
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static Value to_value(const std::string& m) { return Value::string(m); }
    static std::string from_value(std::string& m, const Value& v) {
        if (v.kind() != Value::Kind::String) return expected_got("a string", v);
        m = v.as_string();
        return {};
    }
};
template <>
struct FieldTraits<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static Value to_value(const Vec2& m) { return Value::vector(m); }
    static std::string from_value(Vec2& m, const Value& v);
};
template <>
struct FieldTraits<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static Value to_value(const Vec3& m) { return Value::vector(m); }
    static std::string from_value(Vec3& m, const Value& v);
};
template <>
struct FieldTraits<Quat> {  // written as Euler degrees
    static constexpr FieldKind kind = FieldKind::Quat;
    static Value to_value(const Quat& m) { return Value::vector(m.euler()); }
    static std::string from_value(Quat& m, const Value& v);
};
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static Value to_value(const Color& m) { return Value::vector(m); }
    static std::string from_value(Color& m, const Value& v);
};
template <>
struct FieldTraits<AssetRef> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static Value to_value(const AssetRef& m) { return m.path.empty() ? Value() : Value::string(m.path); }
    static std::string from_value(AssetRef& m, const Value& v) {
        if (v.is_null()) { m.path.clear(); return {}; }
        if (v.kind() != Value::Kind::String) return expected_got("an asset path", v);
        m.path = v.as_string();
        return {};
    }
};
template <>
struct FieldTraits<LayerMask> {
    static constexpr FieldKind kind = FieldKind::LayerMask;
    static Value to_value(const LayerMask& m) { return Value::integer(m.bits); }
    static std::string from_value(LayerMask& m, const Value& v);
};
template <>
struct FieldTraits<ObjectRef> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static Value to_value(const ObjectRef& m) { return m ? Value::object(m.handle()) : Value(); }
    static std::string from_value(ObjectRef& m, const Value& v) {
        if (v.is_null()) { m.reset(); return {}; }
        if (v.kind() != Value::Kind::Object) return expected_got("an object reference", v);
        m = ObjectRef::from_handle(v.as_handle());
        return {};
    }
};

// Defined in component.h, where Component is complete.
std::string set_component_ref(Handle& out, const TypeInfo& wanted, const Value& v);

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static const TypeInfo& ref_type() { return T::static_type(); }
    static Value to_value(const Ref<T>& m) { return m ? Value::component(m.handle()) : Value(); }
    static std::string from_value(Ref<T>& m, const Value& v) {
        Handle h;
        std::string err = set_component_ref(h, T::static_type(), v);
        if (err.empty()) m = Ref<T>::from_handle(h);
        return err;
    }
};

template <class G>
concept DescribedGroup = requires(Describe<G>& d) { G::describe(d); };

template <class G>
struct FieldTraits<G, std::enable_if_t<DescribedGroup<G>>> {
    static constexpr FieldKind kind = FieldKind::Group;
    static const std::shared_ptr<FieldSet>& group();
    static Value to_value(const G& m);
    static std::string from_value(G& m, const Value& v);
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr FieldKind kind = FieldKind::List;
    static Value to_value(const std::vector<E>& m) {
        std::vector<Value> items;
        items.reserve(m.size());
        for (const auto& e : m) items.push_back(FieldTraits<E>::to_value(e));
        return Value::list(std::move(items));
    }
    static std::string from_value(std::vector<E>& m, const Value& v) {
        if (v.kind() != Value::Kind::List) return expected_got("a list", v);
        std::vector<E> out(v.as_list().size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            std::string err = FieldTraits<E>::from_value(out[i], v.as_list()[i]);
            if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
        }
        m = std::move(out);
        return {};
    }
};

// Builds the FieldInfo for a field type without a member (list elements).
template <class M>
std::shared_ptr<FieldInfo> element_info();

template <class M>
void fill_kind_info(FieldInfo& f) {
    f.kind = FieldTraits<M>::kind;
    if constexpr (FieldTraits<M>::kind == FieldKind::ComponentRef) f.ref_type_fn = &FieldTraits<M>::ref_type;
    if constexpr (FieldTraits<M>::kind == FieldKind::Group) f.group = FieldTraits<M>::group();
    if constexpr (FieldTraits<M>::kind == FieldKind::List) f.element = element_info<typename M::value_type>();
}

template <class M>
std::shared_ptr<FieldInfo> element_info() {
    auto f = std::make_shared<FieldInfo>();
    fill_kind_info<M>(*f);
    return f;
}

// ---------------------------------------------------------------- Describe
template <class T>
class Describe {
public:
    using Class = T;
    explicit Describe(FieldSet& fields, std::vector<MethodInfo>* methods = nullptr)
        : fields_(fields), methods_(methods) {}

    // Any supported field type: bool, int, float, std::string, Vec2, Vec3,
    // Quat (Euler degrees), Color, AssetRef, LayerMask, ObjectRef,
    // Ref<Component type>, Event, described groups and std::vector of these.
    template <class M>
    Describe& field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        fill_kind_info<M>(f);
        f.get = [member](const void* base) {
            return FieldTraits<M>::to_value(static_cast<const T*>(base)->*member);
        };
        f.set = [member](void* base, const Value& v) {
            return FieldTraits<M>::from_value(static_cast<T*>(base)->*member, v);
        };
        add(std::move(f));
        return *this;
    }

    // A field read and written through accessors (the setter may have effects).
    template <class M>
    Describe& property(const char* name, M (T::*getter)() const, void (T::*setter)(M)) {
        FieldInfo f;
        f.name = name;
        fill_kind_info<M>(f);
        f.get = [getter](const void* base) { return FieldTraits<M>::to_value((static_cast<const T*>(base)->*getter)()); };
        f.set = [getter, setter](void* base, const Value& v) {
            T* self = static_cast<T*>(base);
            M m = (self->*getter)();
            std::string err = FieldTraits<M>::from_value(m, v);
            if (err.empty()) (self->*setter)(m);
            return err;
        };
        add(std::move(f));
        return *this;
    }

    // An enumeration written by name (or by number) in scene files.
    template <class E>
    Describe& enumeration(const char* name, E T::*member, std::initializer_list<const char*> names) {
        static_assert(std::is_enum_v<E>);
        FieldInfo f;
        f.name = name;
        f.kind = FieldKind::Enum;
        for (const char* n : names) f.enum_names.emplace_back(n);
        f.get = [member](const void* base) {
            return Value::integer(static_cast<std::int64_t>(static_cast<const T*>(base)->*member));
        };
        auto count = static_cast<std::int64_t>(f.enum_names.size());
        auto enum_names = f.enum_names;
        f.set = [member, count, enum_names](void* base, const Value& v) -> std::string {
            std::int64_t index = -1;
            if (v.kind() == Value::Kind::Int) {
                index = v.as_int();
            } else if (v.kind() == Value::Kind::String) {
                for (std::size_t i = 0; i < enum_names.size(); ++i)
                    if (enum_names[i] == v.as_string()) index = static_cast<std::int64_t>(i);
                if (index < 0) return "unknown value \"" + v.as_string() + "\"";
            } else {
                return expected_got("a name or a number", v);
            }
            if (index < 0 || index >= count)
                return "value " + std::to_string(index) + " out of range 0.." + std::to_string(count - 1);
            static_cast<T*>(base)->*member = static_cast<E>(index);
            return {};
        };
        add(std::move(f));
        return *this;
    }

    Describe& method(const char* name, void (T::*fn)()) {
        return add_method(name, ArgKind::None, [fn](Component& c, const Value&) { (self(c).*fn)(); });
    }
    Describe& method(const char* name, void (T::*fn)(bool)) {
        return add_method(name, ArgKind::Bool, [fn](Component& c, const Value& v) { (self(c).*fn)(v.as_bool()); });
    }
    Describe& method(const char* name, void (T::*fn)(int)) {
        return add_method(name, ArgKind::Int,
                          [fn](Component& c, const Value& v) { (self(c).*fn)(static_cast<int>(v.as_int())); });
    }
    Describe& method(const char* name, void (T::*fn)(float)) {
        return add_method(name, ArgKind::Float, [fn](Component& c, const Value& v) { (self(c).*fn)(v.as_float()); });
    }
    Describe& method(const char* name, void (T::*fn)(const std::string&)) {
        return add_method(name, ArgKind::String,
                          [fn](Component& c, const Value& v) { (self(c).*fn)(v.as_string()); });
    }
    Describe& method(const char* name, void (T::*fn)(Object*)) {
        return add_method(name, ArgKind::Object, [fn](Component& c, const Value& v) {
            (self(c).*fn)(v.kind() == Value::Kind::Object ? HandleTable::resolve_object(v.as_handle()) : nullptr);
        });
    }

private:
    static T& self(Component& c) { return static_cast<T&>(c); }
    void add(FieldInfo f) {
        for (auto& existing : fields_.fields)
            if (existing.name == f.name) {
                existing = std::move(f);  // a derived class redeclares a base field
                return;
            }
        fields_.fields.push_back(std::move(f));
    }
    Describe& add_method(const char* name, ArgKind arg, std::function<void(Component&, const Value&)> call) {
        if (!methods_) return *this;  // groups have no methods
        for (auto& m : *methods_)
            if (m.name == name) {
                m = {name, arg, std::move(call)};
                return *this;
            }
        methods_->push_back({name, arg, std::move(call)});
        return *this;
    }
    FieldSet& fields_;
    std::vector<MethodInfo>* methods_;
};

template <class G>
const std::shared_ptr<FieldSet>& FieldTraits<G, std::enable_if_t<DescribedGroup<G>>>::group() {
    static const std::shared_ptr<FieldSet> set = [] {
        auto s = std::make_shared<FieldSet>();
        Describe<G> d(*s);
        G::describe(d);
        return s;
    }();
    return set;
}

template <class G>
Value FieldTraits<G, std::enable_if_t<DescribedGroup<G>>>::to_value(const G& m) {
    std::vector<std::pair<std::string, Value>> items;
    for (const auto& f : group()->fields) items.emplace_back(f.name, f.get(&m));
    return Value::map(std::move(items));
}

template <class G>
std::string FieldTraits<G, std::enable_if_t<DescribedGroup<G>>>::from_value(G& m, const Value& v) {
    if (v.kind() != Value::Kind::Map) return expected_got("an object of settings", v);
    for (const auto& [key, item] : v.as_map()) {
        const FieldInfo* f = group()->find(key);
        if (!f) return "unknown field \"" + key + "\"";
        std::string err = f->set(&m, item);
        if (!err.empty()) return "field \"" + key + "\": " + err;
    }
    return {};
}

}  // namespace afus

// A field whose scene-file name is its C++ name, written once:
//     AFUS_FIELD(d, speed);  // d.field("speed", &PlayerMovement::speed)
// Game components keep their given names, so this is the usual form there.
#define AFUS_FIELD(d, member) \
    (d).field(#member, &std::remove_reference_t<decltype(d)>::Class::member)
