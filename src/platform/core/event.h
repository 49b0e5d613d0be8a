// Scene-bound events (button clicks, toggle and slider changes, video end,
// animation events): a list of bindings written in scene files plus
// listeners added in code.
//
// A binding is { "target": "#id/Type", "method": "name", "arg": value };
// "#id/Object" with method "SetActive" shows or hides an object. A binding
// without "arg" passes the event's own value (a slider's new value).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/value.h"

namespace afus {

struct EventBinding {
    Value target;  // an object or a component reference
    std::string method;
    Value arg;     // null: pass the event's value
};

class Event {
public:
    using ListenerId = std::uint32_t;

    std::vector<EventBinding> bindings;

    void invoke(const Value& value = {}) const;
    ListenerId add_listener(std::function<void(const Value&)> listener);
    void remove_listener(ListenerId id);
    void remove_all_listeners() { listeners_.clear(); }
    std::size_t listener_count() const { return listeners_.size(); }
    bool empty() const { return bindings.empty() && listeners_.empty(); }

private:
    std::vector<std::pair<ListenerId, std::function<void(const Value&)>>> listeners_;
    ListenerId next_id_ = 1;
};

template <>
struct FieldTraits<Event> {
    static constexpr FieldKind kind = FieldKind::Event;
    static Value to_value(const Event& e);
    // A list of maps with "target" (an object or component reference),
    // "method" (a string) and optional "arg".
    static std::string from_value(Event& e, const Value& v);
};

}  // namespace afus
