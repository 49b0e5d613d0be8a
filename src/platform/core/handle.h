// Generation-checked handles to objects and components.
//
// Every Object and Component owns one slot in a process-wide table. A Ref<T>
// stores the slot index and its generation; once the target is destroyed the
// slot's generation moves on and every Ref to it resolves to empty. Nothing
// ever holds a dangling pointer to an object or component.
//
// A slot also knows what it holds (an object, or a component and its class),
// so a Ref<RigidBody> made from the handle of a BoxCollider or of an object is
// empty rather than a pointer of the wrong type. Asking a Ref for the wrong
// kind is a programmer error: it asserts in debug builds.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/core/check.h"

namespace afus {

class Object;
class Component;
struct TypeInfo;

struct Handle {
    std::uint32_t index = 0;  // 0 is never a live slot
    std::uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
    constexpr bool is_null() const { return index == 0; }
};

enum class HandleKind : std::uint8_t { Empty, Object, Component };

// True when `type` is `wanted` or derives from it (reflect.h's TypeInfo::is_a,
// reachable here without the full TypeInfo).
bool type_is_a(const TypeInfo& type, const TypeInfo& wanted);

// The slot table. Only Object and Component allocate and release slots.
class HandleTable {
public:
    static Handle allocate_object(Object* target);
    static Handle allocate_component(Component* target, const TypeInfo& type);
    static void release(Handle h);

    // What a live handle refers to; Empty once it is destroyed.
    static HandleKind kind_of(Handle h) {
        const Slot* s = live(h);
        return s ? s->kind : HandleKind::Empty;
    }
    // Null for a stale handle or one of the other kind (no assert: handles in
    // data, such as a binding's target, are checked by their callers).
    static Object* resolve_object(Handle h) {
        const Slot* s = live(h);
        return s && s->kind == HandleKind::Object ? static_cast<Object*>(s->target) : nullptr;
    }
    static Component* resolve_component(Handle h) {
        const Slot* s = live(h);
        return s && s->kind == HandleKind::Component ? static_cast<Component*>(s->target) : nullptr;
    }
    // Only a component that is a `wanted` (or derives from it).
    static Component* resolve_component(Handle h, const TypeInfo& wanted) {
        const Slot* s = live(h);
        if (!s || s->kind != HandleKind::Component) return nullptr;
        if (s->type != &wanted && !type_is_a(*s->type, wanted)) return nullptr;
        return static_cast<Component*>(s->target);
    }
    // Either kind, untyped: for handles that travel through other systems
    // (physics user data) whose owner knows the kind. Prefer the typed calls.
    static void* resolve(Handle h) {
        const Slot* s = live(h);
        return s ? s->target : nullptr;
    }

private:
    struct Slot {
        void* target = nullptr;
        const TypeInfo* type = nullptr;  // components only
        std::uint32_t generation = 1;
        HandleKind kind = HandleKind::Empty;
    };
    static const Slot* live(Handle h) {
        auto& s = slots();
        if (h.index == 0 || h.index >= s.size()) return nullptr;
        const Slot& slot = s[h.index];
        return slot.generation == h.generation && slot.target ? &slot : nullptr;
    }
    static Handle allocate(void* target, HandleKind kind, const TypeInfo* type);
    static std::vector<Slot>& slots();
    static std::vector<std::uint32_t>& free_list();
};

// A weak reference that resolves to empty once its target is destroyed.
// T is Object or a Component class.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->handle() : Handle{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.handle()) {}
    static Ref from_handle(Handle h) {
        Ref r;
        r.handle_ = h;
        return r;
    }

    T* get() const {
        if constexpr (std::is_same_v<T, Object>) {
            Object* o = HandleTable::resolve_object(handle_);
            AFUS_ASSERT(o || HandleTable::kind_of(handle_) == HandleKind::Empty);  // an object Ref to a component
            return o;
        } else {
            Component* c = HandleTable::resolve_component(handle_, T::static_type());
            // A live slot of another kind or class: the handle was made for something else.
            AFUS_ASSERT(c || HandleTable::kind_of(handle_) == HandleKind::Empty);
            return static_cast<T*>(c);
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }

private:
    Handle handle_;
};

using ObjectRef = Ref<Object>;

}  // namespace afus
