/*
 * Keeps the slot table behind every Handle. Allocation reuses a freed index or appends a slot;
 * release moves the slot's generation on before giving the index back, so handles to the old
 * target stop matching.
 */
#include "platform/core/handle.h"

#include "platform/core/reflect.h"

namespace afus {

bool type_is_a(const TypeInfo& type, const TypeInfo& wanted) { return type.is_a(wanted); }

std::vector<HandleTable::Slot>& HandleTable::slots() {
    static std::vector<Slot> s(1);  // slot 0 stays empty
    return s;
}

std::vector<std::uint32_t>& HandleTable::free_list() {
    static std::vector<std::uint32_t> f;
    return f;
}

Handle HandleTable::allocate_object(Object* target) { return allocate(target, HandleKind::Object, nullptr); }

Handle HandleTable::allocate_component(Component* target, const TypeInfo& type) {
    return allocate(target, HandleKind::Component, &type);
}

Handle HandleTable::allocate(void* target, HandleKind kind, const TypeInfo* type) {
    AFUS_ASSERT(target);
    auto& s = slots();
    auto& f = free_list();
    std::uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.emplace_back();
    }
    // Looked up only after emplace_back, which may move the slots in memory.
    Slot& slot = s[index];
    slot.target = target;
    slot.type = type;
    slot.kind = kind;
    return {index, slot.generation};
}

void HandleTable::release(Handle h) {
    auto& s = slots();
    // A second release of the same handle fails the generation test, so its index is not queued
    // twice.
    if (h.index == 0 || h.index >= s.size() || s[h.index].generation != h.generation) return;
    Slot& slot = s[h.index];
    slot.target = nullptr;
    slot.type = nullptr;
    slot.kind = HandleKind::Empty;
    ++slot.generation;
    // Wrapping past 4294967295 gives 0, the generation of a default Handle.
    if (slot.generation == 0) slot.generation = 1;
    free_list().push_back(h.index);
}

}  // namespace afus
