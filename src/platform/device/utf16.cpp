#include "platform/device/utf16.h"

#include "platform/core/utf8.h"

#include <cstdint>

namespace afus {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at utf8[i] and advances i past it. On an ill-formed
// sequence, returns U+FFFD and advances past its maximal subpart only: the
// byte that broke the sequence starts the next one.
char32_t decode_next(std::string_view utf8, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(utf8[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = 0;
    char32_t value = 0;
    // The allowed range of the second byte excludes overlongs, surrogates and
    // values above U+10FFFF, so those fail at the second byte like any other
    // bad continuation.
    std::uint8_t second_min = 0x80;
    std::uint8_t second_max = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) second_min = 0xA0;
        if (lead == 0xED) second_max = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        value = lead & 0x07;
        if (lead == 0xF0) second_min = 0x90;
        if (lead == 0xF4) second_max = 0x8F;
    } else {
        ++i;
        return kReplacement;
    }
    std::size_t k = i + 1;
    for (int n = 0; n < extra; ++n, ++k) {
        const std::uint8_t lo = n == 0 ? second_min : 0x80;
        const std::uint8_t hi = n == 0 ? second_max : 0xBF;
        if (k >= utf8.size() || byte(k) < lo || byte(k) > hi) {
            i = k;
            return kReplacement;
        }
        value = (value << 6) | (byte(k) & 0x3F);
    }
    i = k;
    return value;
}

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::u16string utf8_to_utf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = decode_next(utf8, i);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            const char32_t v = c - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::size_t utf16_length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) units += decode_next(utf8, i) < 0x10000 ? 1 : 2;
    return units;
}

std::string utf16_to_utf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (is_high_surrogate(u)) {
            if (i + 1 < utf16.size() && is_low_surrogate(utf16[i + 1])) {
                append_utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00));
                ++i;
            }
            continue;  // unpaired: dropped
        }
        if (is_low_surrogate(u)) continue;  // unpaired: dropped
        append_utf8(out, u);
    }
    return out;
}

}  // namespace afus
