// Generation-checked handles to objects and components.
//
// Every Object and Component owns one slot in a process-wide table. A Ref<T>
// stores the slot index and its generation; once the target is destroyed the
// slot's generation moves on and every Ref to it resolves to empty. Nothing
// ever holds a dangling pointer to an object or component.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace afus {

class Object;
class Component;

struct Handle {
    std::uint32_t index = 0;  // 0 is never a live slot
    std::uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
    constexpr bool is_null() const { return index == 0; }
};

// The slot table. Only Object and Component allocate and release slots.
class HandleTable {
public:
    static Handle allocate(void* target);
    static void release(Handle h);
    static void* resolve(Handle h) {
        auto& s = slots();
        if (h.index == 0 || h.index >= s.size()) return nullptr;
        const Slot& slot = s[h.index];
        return slot.generation == h.generation ? slot.target : nullptr;
    }

private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
    };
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
        void* p = HandleTable::resolve(handle_);
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, Object>) {
            return static_cast<Object*>(p);
        } else {
            return static_cast<T*>(static_cast<Component*>(p));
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
