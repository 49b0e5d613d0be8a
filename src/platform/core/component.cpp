/*
 * Links a component to the systems around it: the type registry, the world that switches it on and
 * off, and the world's scheduler for sequences and delayed calls. Most calls are forwarded through
 * object_ to the world, with handle_ naming this component to the scheduler. They therefore need a
 * component already placed on an object.
 */
#include "platform/core/component.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

const TypeInfo& Component::static_type() {
    // The lambda runs once, on first use. Derived types copy these fields and methods into their
    // own TypeInfo, so both must be filled before the reference is returned.
    static TypeInfo& info = [] () -> TypeInfo& {
        static TypeInfo t;
        t.name = "Component";
        t.self = [](Component* c) -> void* { return c; };
        Describe<Component> d(t.fields, &t.methods);
        describe(d);
        TypeRegistry::instance().add(t);
        return t;
    }();
    return info;
}

void Component::describe(Describe<Component>& d) {
    // Through set_enabled, so that on_enable and on_disable run.
    d.property("enabled", &Component::enabled, &Component::set_enabled);
}

Component::~Component() { HandleTable::release(handle_); }

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

bool Component::is_active_and_enabled() const {
    return enabled_ && !destroy_pending_ && object_ && object_->active_in_hierarchy();
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before awake only the flag is stored. Enabling under an inactive object also stops at the
    // flag, while disabling always reaches the world.
    if (!object_ || !awoken_) return;
    World& w = world();
    if (enabled && object_->active_in_hierarchy()) w.activate_component(*this);
    else if (!enabled) w.deactivate_component(*this);
}

SequenceHandle Component::start_sequence(Sequence sequence) { return world().start_sequence(*this, std::move(sequence)); }
void Component::stop_sequence(SequenceHandle handle) { world().scheduler().stop(handle); }
void Component::stop_all_sequences() { world().scheduler().stop_all_of(handle_); }

void Component::invoke_later(std::string_view method, float delay_seconds) {
    world().scheduler().call_later(handle_, method, delay_seconds);
}
void Component::cancel_invoke(std::string_view method) { world().scheduler().cancel_call(handle_, method); }
void Component::cancel_all_invokes() { world().scheduler().cancel_all_calls(handle_); }
bool Component::is_invoking(std::string_view method) const {
    return world().scheduler().is_call_pending(handle_, method);
}

bool Component::call_method(std::string_view method, const Value& arg) {
    // The lookup uses the dynamic type, whose method list starts as a copy of its base's, so
    // inherited methods are found too.
    const MethodInfo* m = type().find_method(method);
    if (!m) return false;
    m->call(*this, arg);
    return true;
}

}  // namespace afus
