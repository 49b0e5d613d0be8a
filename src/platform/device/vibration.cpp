#include "platform/device/vibration.h"

#include <utility>

namespace afus {
namespace {

struct VibrationState {
    VibrationHandler handler;
    std::uint64_t count = 0;
};

VibrationState& state() {
    static VibrationState s;
    return s;
}

}  // namespace

void set_vibration_handler(VibrationHandler handler) { state().handler = std::move(handler); }

bool has_vibration_handler() { return static_cast<bool>(state().handler); }

void vibrate() {
    VibrationState& s = state();
    ++s.count;
    if (!s.handler) return;
    // Called through a copy: the handler may replace or clear itself, which
    // would destroy the function object we are running.
    VibrationHandler handler = s.handler;
    handler();
}

std::uint64_t vibration_count() { return state().count; }

void reset_vibration_count() { state().count = 0; }

}  // namespace afus
