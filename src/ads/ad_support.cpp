/*
 * Gives the ad components a tick clock that can be pinned, a strict reader for stored ticks, a
 * doubling retry delay and number texts. The pinned instant is one value for the whole program,
 * looked up on each clock call.
 */
#include "ads/ad_support.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace afus {

namespace {

std::optional<std::int64_t> g_ticks_override;

}  // namespace

std::int64_t utc_now_ticks() {
    if (g_ticks_override) return *g_ticks_override;
    using namespace std::chrono;
    const auto since_epoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // One tick is 100 ns, so one second, 1,000,000,000 ns, adds 10,000,000 ticks.
    return kUnixEpochTicks + since_epoch / 100;
}

void set_utc_ticks_override(std::optional<std::int64_t> ticks) { g_ticks_override = ticks; }

std::optional<std::int64_t> parse_ticks(std::string_view text) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first non-digit, so "12x" is caught by the end check, and a number too
    // large for 64 bits by ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 0 || value > kMaxTicks) return std::nullopt;
    return value;
}

std::optional<float> AdRetry::next_delay() {
    if (retries_ >= kMaxRetries) return std::nullopt;
    float delay = kFirstDelay;
    // With retries_ at 2 the delay doubles twice, from 2 to 8 seconds.
    for (int i = 0; i < retries_; ++i) delay *= 2;
    ++retries_;
    return delay;
}

std::string format_amount(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string format_one_decimal(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    return buf;
}

}  // namespace afus
