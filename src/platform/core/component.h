// Components: the unit of behaviour placed on objects.
//
// A component class declares itself with AFUS_COMPONENT in its class body and
// AFUS_DEFINE_COMPONENT in its .cpp file, and lists its fields and named
// methods in `static void describe(Describe<T>&)`. It overrides the phases it
// takes part in, publicly:
//
//   awake          on creation (when its object is first active)
//   on_enable      each time it becomes enabled and active
//   start          once, before the first frame it takes part in
//   fixed_update   each physics step            (listed only if overridden)
//   update         each frame                   (listed only if overridden)
//   late_update    each frame after animation   (listed only if overridden)
//   on_disable     each time it stops being enabled and active
//   on_destroy     once, when destroyed (end of frame) or the scene unloads
//
// Physics events and the inverse-kinematics callback reach components
// whether they are enabled or not, as mainstream engines do.
//
// Index: Component, registration macros, unique-instance helper.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/handle.h"
#include "platform/core/reflect.h"
#include "platform/core/sequence.h"

namespace afus {

class World;
class Object;
class Transform;
class Collider;   // physics module
struct Collision; // physics module

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    static const TypeInfo& static_type();
    virtual const TypeInfo& type() const { return static_type(); }
    static void describe(Describe<Component>& d);

    // Only for a component placed on an object (every one the world runs).
    Object& object() const {
        AFUS_ASSERT(object_);
        return *object_;
    }
    Transform& transform() const;
    World& world() const;
    Handle handle() const { return handle_; }
    bool is_destroyed() const { return destroy_pending_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, on an active object, and not being destroyed.
    bool is_active_and_enabled() const;

    // ---- lifecycle and frame phases (override publicly)
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void fixed_update() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

    // ---- physics events (delivered by the physics module)
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}
    virtual void on_collision_enter(const Collision& /*collision*/) {}
    virtual void on_collision_stay(const Collision& /*collision*/) {}
    virtual void on_collision_exit(const Collision& /*collision*/) {}
    // Inverse kinematics pass of an animator on this object, once per layer that asks.
    virtual void on_animator_ik(int /*layer*/) {}

    // ---- timed sequences (stop when the object is deactivated or destroyed)
    SequenceHandle start_sequence(Sequence sequence);
    void stop_sequence(SequenceHandle handle);
    void stop_all_sequences();

    // ---- delayed self-calls by method name, after scaled seconds
    void invoke_later(std::string_view method, float delay_seconds);
    void cancel_invoke(std::string_view method);
    void cancel_all_invokes();
    bool is_invoking(std::string_view method) const;

    // ---- named methods through the registry; false when the class has none
    // of that name (no log: a missing receiver is normal).
    bool call_method(std::string_view method, const Value& arg = {});

private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    Handle handle_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabled_called_ = false;  // on_enable delivered and on_disable not yet
    bool destroy_pending_ = false;
    bool in_start_queue_ = false;
};

namespace detail {

template <class T>
std::uint32_t phases_of() {
    std::uint32_t p = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>) p |= kPhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) p |= kPhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::late_update), void (Component::*)()>) p |= kPhaseLateUpdate;
    return p;
}

template <class T, class Base>
TypeInfo& make_type_info(const char* name) {
    static TypeInfo info;
    info.name = name;
    info.base = &Base::static_type();
    info.phases = phases_of<T>();
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    // Base fields take the base's address; rewrap them to take T's.
    for (const FieldInfo& bf : info.base->fields.fields) {
        FieldInfo f = bf;
        f.get = [g = bf.get](const void* p) { return g(static_cast<const Base*>(static_cast<const T*>(p))); };
        f.set = [s = bf.set](void* p, const Value& v) { return s(static_cast<Base*>(static_cast<T*>(p)), v); };
        info.fields.fields.push_back(std::move(f));
    }
    info.methods = info.base->methods;
    Describe<T> d(info.fields, &info.methods);
    // Only T's own describe: an inherited one takes Describe<Base>& and does not match.
    if constexpr (requires { T::describe(d); }) T::describe(d);
    TypeRegistry::instance().add(info);
    return info;
}

}  // namespace detail

// Registers a class-wide unique instance: when the slot already holds another
// live instance, destroys `self`'s object and returns false.
template <class T>
bool register_unique_instance(Ref<T>& slot, T& self);

}  // namespace afus

// In the class body: AFUS_COMPONENT(ThisClass, BaseClass). Leaves access public.
#define AFUS_COMPONENT(Type, Base)                                            \
public:                                                                       \
    using BaseType = Base;                                                    \
    static const ::afus::TypeInfo& static_type();                             \
    const ::afus::TypeInfo& type() const override { return static_type(); }

// In exactly one .cpp file per class, in the class's namespace. Also notes
// the class in TypeRegistry::defined() when the program starts (only its name:
// describing it waits for its first use).
#define AFUS_DEFINE_COMPONENT(Type)                                                   \
    const ::afus::TypeInfo& Type::static_type() {                                     \
        static const ::afus::TypeInfo& info =                                         \
            ::afus::detail::make_type_info<Type, Type::BaseType>(#Type);              \
        return info;                                                                  \
    }                                                                                 \
    [[maybe_unused]] static const bool afus_defined_##Type =                          \
        ::afus::detail::note_defined_component(#Type, __FILE__, &Type::static_type);

