/*
 * Splits UTF-8 text into the pieces that typing shows one at a time. decode_at reads and checks
 * one code point, next_typed_character_end extends it over flags, marks and joined sequences, and
 * typed_character_count repeats that step to the end. Offsets are bytes, and no state is kept
 * between calls, so a caller passes the last result back as the next position.
 */
#include "settings/typed_characters.h"

#include <cstdint>

namespace afus {
namespace {

// The defaults are the failure result: not valid, yet one byte long, so a caller still moves past
// a bad byte.
struct Decoded {
    char32_t code = 0;
    std::size_t length = 1;  // bytes
    bool valid = false;
};

// pos must lie inside s. For the bytes E2 82 AC the lead gives length 3 and code 2, then 2 * 64 +
// 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
Decoded decode_at(std::string_view s, std::size_t pos) {
    // char may be signed; without the cast, bytes from 0x80 up could compare as negative.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(pos);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    char32_t code = 0;
    // 80 to BF only continue a sequence, and C0 and C1 could only begin overlong forms, so none of
    // them may lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return {};
    }
    if (pos + length > s.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return {};
        code = (code << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length. E0 80 AF decodes to 0x2F, below the 0x800 that needs three
    // bytes, and is refused.
    if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
    return {code, length, true};
}

// Marks that sit on the character before them: general combining marks,
// Arabic vowel signs and Quranic marks, variation selectors, emoji skin tones,
// the keycap sign and emoji tag characters.
bool extends_previous(char32_t c) {
    // U+200C, the zero-width non-joiner, counts as a mark. The joiner U+200D is left out because
    // it also takes the next character along.
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || (c >= 0x06E7 && c <= 0x06E8) ||
           (c >= 0x06EA && c <= 0x06ED) || (c >= 0x08D3 && c <= 0x08FF) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || c == 0x200C || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

constexpr char32_t kZeroWidthJoiner = 0x200D;

bool is_regional_indicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

}  // namespace

std::size_t next_typed_character_end(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    const Decoded first = decode_at(text, pos);
    std::size_t end = pos + first.length;
    if (!first.valid) return end;
    if (first.code == '\r' && end < text.size() && text[end] == '\n') return end + 1;
    // Two regional indicators make one flag.
    if (is_regional_indicator(first.code) && end < text.size()) {
        // At most one more indicator is taken, so a run of four makes two flags.
        const Decoded second = decode_at(text, end);
        if (second.valid && is_regional_indicator(second.code)) end += second.length;
    }
    while (end < text.size()) {
        const Decoded next = decode_at(text, end);
        if (!next.valid) break;
        if (extends_previous(next.code)) {
            end += next.length;
        } else if (next.code == kZeroWidthJoiner) {
            // A joined sequence (family emoji): the joiner takes the character after it along.
            end += next.length;
            if (end < text.size()) {
                // Whatever valid character follows is taken, and the loop then goes on to its own
                // marks and joiners. A joiner at the end of the text or before a bad byte stays
                // with the character before it.
                const Decoded joined = decode_at(text, end);
                if (joined.valid) end += joined.length;
            }
        } else {
            break;
        }
    }
    return end;
}

std::size_t typed_character_count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos = next_typed_character_end(text, pos)) ++count;
    return count;
}

}  // namespace afus
