// What the game's ad components share: the UTC clock in the tick count the
// stored banner pause uses, the bounded reload after a failed ad load, the
// unit id a component falls back to, and number texts of the log lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace afus {

// ---------------------------------------------------------------- UTC ticks
// 100-nanosecond ticks since 0001-01-01 00:00:00 UTC, the form in which the
// banner pause end is stored.
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Ticks at 1970-01-01 00:00:00 UTC.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// Ticks at 9999-12-31 23:59:59.9999999, the last instant the form can hold.
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

// Now, or the instant a test pinned.
std::int64_t utc_now_ticks();
// Tests pin the clock; std::nullopt goes back to the system clock.
void set_utc_ticks_override(std::optional<std::int64_t> ticks);

// A stored tick count as decimal digits (white space around it and a "+"
// allowed, as the original parse took them); std::nullopt when it is not a
// whole number within 0..kMaxTicks.
std::optional<std::int64_t> parse_ticks(std::string_view text);

// ---------------------------------------------------------------- bounded reloads
// A failed load is asked again after 2, 4 and 8 seconds of real time; then
// not until something asks for an ad again (reset). A network that keeps
// failing costs three requests, never a loop.
class AdRetry {
public:
    static constexpr int kMaxRetries = 3;
    static constexpr float kFirstDelay = 2.0f;  // real seconds, doubled each time

    // The wait before the next retry, or std::nullopt when they are spent.
    std::optional<float> next_delay();
    void reset() { retries_ = 0; }
    int retries() const { return retries_; }

private:
    int retries_ = 0;
};

// ---------------------------------------------------------------- texts
// A double as the log lines print it: shortest round trip, no trailing ".0"
// ("10", "2.5").
std::string format_amount(double value);
// Fixed point with one decimal ("179.9").
std::string format_one_decimal(double value);

}  // namespace afus
