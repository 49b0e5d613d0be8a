#include "platform/core/handle.h"

namespace afus {

std::vector<HandleTable::Slot>& HandleTable::slots() {
    static std::vector<Slot> s(1);  // slot 0 stays empty
    return s;
}

std::vector<std::uint32_t>& HandleTable::free_list() {
    static std::vector<std::uint32_t> f;
    return f;
}

Handle HandleTable::allocate(void* target) {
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
    s[index].target = target;
    return {index, s[index].generation};
}

void HandleTable::release(Handle h) {
    auto& s = slots();
    if (h.index == 0 || h.index >= s.size() || s[h.index].generation != h.generation) return;
    s[h.index].target = nullptr;
    ++s[h.index].generation;
    if (s[h.index].generation == 0) s[h.index].generation = 1;
    free_list().push_back(h.index);
}

}  // namespace afus
