/*
 * Delivers an event to its stored bindings in order, then to listeners added in code. Bindings
 * hold handles, which are resolved again at each invoke because a target may have gone since
 * loading. The FieldTraits functions convert bindings to and from Values, and listeners are not
 * part of that data. from_value rejects bad bindings early where it can, and invoke checks again
 * what depends on the live target or the value passed in.
 */
#include "platform/core/event.h"

#include <optional>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace afus {

void Event::invoke(const Value& value) const {
    for (const EventBinding& b : bindings) {
        // A binding's own argument wins over the event's value: with arg 3, invoke(7) passes 3,
        // and with no arg it passes 7.
        const Value& arg = b.arg.is_null() ? value : b.arg;
        if (b.target.kind() == Value::Kind::Object) {
            Object* o = HandleTable::resolve_object(b.target.as_handle());
            if (!o) continue;  // the target was destroyed: the binding does nothing
            if (b.method == "SetActive") {
                std::string wrong = arg_mismatch(ArgKind::Bool, arg);
                if (!wrong.empty()) {
                    log_error("event binding: SetActive of \"" + o->path() + "\" " + wrong + "; not called");
                    continue;
                }
                o->set_active(arg.as_bool());
            } else {
                // Components without the method are skipped silently, as call_method's result is
                // ignored. from_value refuses this form of binding, so it does not come from data
                // loaded there.
                for (const auto& c : o->components()) c->call_method(b.method, arg);
            }
        } else if (b.target.kind() == Value::Kind::Component) {
            Component* c = HandleTable::resolve_component(b.target.as_handle());
            if (!c) continue;
            const MethodInfo* m = c->type().find_method(b.method);
            if (!m) {
                // A bad binding is logged and skipped, so the later bindings and the listeners
                // still run.
                log_warning("event binding: " + c->type().name + " has no method \"" + b.method + "\"");
                continue;
            }
            // Never reach a method with a value it cannot take (an object method with a component).
            std::string wrong = arg_mismatch(m->arg, arg);
            if (!wrong.empty()) {
                log_error("event binding: " + c->type().name + "." + b.method + " on \"" + c->object().path() + "\" " +
                          wrong + "; not called");
                continue;
            }
            m->call(*c, arg);
        }
    }
    // Listeners may remove themselves: walk a copy of the ids.
    auto copy = listeners_;
    // The copy holds the functions too, so a listener that removes itself is not destroyed while
    // running. One removed by an earlier listener is still called this time, and one added during
    // the walk waits for the next invoke.
    for (const auto& [id, fn] : copy) fn(value);
}

Event::ListenerId Event::add_listener(std::function<void(const Value&)> listener) {
    // Ids count upwards and are not reused on removal, so a stale id does not remove a newer
    // listener.
    ListenerId id = next_id_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Event::remove_listener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

Value FieldTraits<Event>::to_value(const Event& e) {
    std::vector<Value> items;
    for (const EventBinding& b : e.bindings) {
        std::vector<std::pair<std::string, Value>> m{{"target", b.target}, {"method", Value::string(b.method)}};
        // A null arg is left out, which reads back as null and so keeps meaning "pass the event's
        // value".
        if (!b.arg.is_null()) m.emplace_back("arg", b.arg);
        items.push_back(Value::map(std::move(m)));
    }
    return Value::list(std::move(items));
}

std::string FieldTraits<Event>::from_value(Event& e, const Value& v) {
    if (v.kind() != Value::Kind::List) return expected_got("a list of bindings", v);
    // Bindings are collected here and moved into the event only once all have passed, so an error
    // in the last one leaves the event's old bindings in place.
    std::vector<EventBinding> out;
    for (std::size_t i = 0; i < v.as_list().size(); ++i) {
        const Value& item = v.as_list()[i];
        // Prefixes each error with the zero-based position, as in: binding 0: missing "target".
        std::string where = "binding " + std::to_string(i) + ": ";
        if (item.kind() != Value::Kind::Map) return where + expected_got("an object", item);
        EventBinding b;
        for (const auto& [key, val] : item.as_map()) {
            if (key == "target") {
                if (val.kind() != Value::Kind::Object && val.kind() != Value::Kind::Component)
                    return where + "\"target\": " + expected_got("a reference", val);
                b.target = val;
            } else if (key == "method") {
                if (val.kind() != Value::Kind::String) return where + "\"method\": " + expected_got("a string", val);
                b.method = val.as_string();
            } else if (key == "arg") {
                b.arg = val;
            } else {
                return where + "unknown field \"" + key + "\"";
            }
        }
        // Tested after the loop because the keys may come in any order. An empty method string
        // counts as missing.
        if (b.target.is_null()) return where + "missing \"target\"";
        if (b.method.empty()) return where + "missing \"method\"";
        // The argument kind the method takes, when the target is live (a
        // placeholder target means a file being checked, which checked it).
        std::optional<ArgKind> takes;
        if (b.target.kind() == Value::Kind::Component) {
            if (Component* c = HandleTable::resolve_component(b.target.as_handle())) {
                const MethodInfo* m = c->type().find_method(b.method);
                if (!m) return where + c->type().name + " has no method \"" + b.method + "\"";
                takes = m->arg;
            }
        } else if (b.method != "SetActive") {
            return where + "an object target only takes \"SetActive\"";
        } else {
            takes = ArgKind::Bool;
        }
        // Without a fixed arg there is nothing to compare yet. The value arrives with invoke,
        // which checks it against the method of a component target or against SetActive.
        if (takes && !b.arg.is_null()) {
            if (*takes == ArgKind::None)
                return where + "method \"" + b.method + "\" takes no argument, got " + describe_arg(b.arg);
            std::string wrong = arg_mismatch(*takes, b.arg);
            if (!wrong.empty()) return where + "method \"" + b.method + "\" " + wrong;
        }
        out.push_back(std::move(b));
    }
    e.bindings = std::move(out);
    return {};
}

}  // namespace afus
