// Vibration: one short buzz of the device, as mobile engines offer it.
//
// The window front end registers a handler that rumbles the game controller;
// headless runs and machines without a controller have none, and vibrate()
// then does nothing. Every call is counted, handler or not, so tests can see
// that the game asked for a buzz.
//
// Main thread only. The handler may replace or clear itself while it runs.
#pragma once

#include <cstdint>
#include <functional>

namespace afus {

using VibrationHandler = std::function<void()>;

// An empty handler removes the current one.
void set_vibration_handler(VibrationHandler handler);
bool has_vibration_handler();

void vibrate();

// Calls to vibrate() since start-up or the last reset.
std::uint64_t vibration_count();
void reset_vibration_count();

}  // namespace afus
