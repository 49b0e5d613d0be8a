/*
 * Keeps one log listener attached while the component is enabled. listener_ holds its id, with 0
 * for none, so a repeated enable adds no second listener and on_destroy() may follow on_disable().
 */
#include "diagnostics/debug_silencer.h"

#include "platform/core/reflect.h"

namespace afus {

AFUS_DEFINE_COMPONENT(DebugSilencer)

void DebugSilencer::describe(Describe<DebugSilencer>&) {}

void DebugSilencer::on_enable() {
    if (listener_) return;
    listener_ = add_log_listener([this](LogLevel level, std::string_view text) { SuppressLogs(text, {}, level); });
}

void DebugSilencer::on_disable() {
    if (!listener_) return;
    remove_log_listener(listener_);
    listener_ = 0;
}

// A listener must never outlive the component it calls into.
void DebugSilencer::on_destroy() { on_disable(); }

void DebugSilencer::SuppressLogs(std::string_view, std::string_view, LogLevel) {}

}  // namespace afus
