// Stage 1 of text layout: UTF-8 in, the characters to lay out (and the
// fonts of the chain that have each) out.
#include <string>

#include "platform/core/utf8.h"
#include "platform/text/text_layout_local.h"

namespace afus {
namespace text_detail {
namespace {

constexpr std::uint32_t kInvalid = 0xFFFFFFFFu;

bool is_high_surrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(std::uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One UTF-8 sequence at s[i]. Returns the bytes it takes (at least 1); an invalid
// or incomplete sequence takes its longest valid prefix and gives kInvalid, so
// decoding resumes at the first byte that broke it. Surrogate code points come
// through (three-byte ED A0..BF forms); the caller pairs or drops them.
std::size_t decode_one(std::string_view s, std::size_t i, std::uint32_t& out) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t value = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        value = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        value = b0 & 0x0Fu;
        if (b0 == 0xE0) low = 0xA0;  // overlong below
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        value = b0 & 0x07u;
        if (b0 == 0xF0) low = 0x90;   // overlong below
        if (b0 == 0xF4) high = 0x8F;  // past U+10FFFF above
    } else {
        out = kInvalid;
        return 1;
    }
    for (std::size_t n = 1; n < length; ++n) {
        if (i + n >= s.size()) {
            out = kInvalid;
            return n;
        }
        const auto b = static_cast<unsigned char>(s[i + n]);
        const bool ok = n == 1 ? (b >= low && b <= high) : (b & 0xC0) == 0x80;
        if (!ok) {
            out = kInvalid;
            return n;
        }
        value = (value << 6) | (b & 0x3Fu);
    }
    out = value;
    return length;
}

// The character as layout sees it, or 0 to leave it out.
std::uint32_t normalise_character(std::uint32_t c) {
    if (c == '\n' || c == 0x2028 || c == 0x2029) return '\n';
    if (c == '\t') return ' ';
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return 0;
    // A replacement character is what a broken encoder left behind: drawing it
    // would show exactly the broken glyph we are avoiding.
    if (c == 0xFFFD || c == 0xFFFE || c == 0xFFFF) return 0;
    return c;
}

}  // namespace

void decode_utf8(std::string_view s, DecodedText& out) {
    out.chars.clear();
    out.offsets.clear();
    out.chars.reserve(s.size());
    out.offsets.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t start = i;
        std::uint32_t c = kInvalid;
        i += decode_one(s, i, c);
        if (c == kInvalid || is_low_surrogate(c)) continue;
        if (is_high_surrogate(c)) {
            // Text converted from UTF-16 one unit at a time encodes each half on
            // its own; a complete pair is still one character.
            std::uint32_t next = kInvalid;
            if (i >= s.size()) continue;
            const std::size_t used = decode_one(s, i, next);
            if (!is_low_surrogate(next)) continue;
            i += used;
            c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
        }
        c = normalise_character(c);
        if (c == 0) continue;
        out.chars.push_back(c);
        out.offsets.push_back(static_cast<std::uint32_t>(start));
    }
}

bool is_default_ignorable(std::uint32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x115F && c <= 0x1160) ||
           (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool is_break_space(std::uint32_t c) {
    return c == ' ' || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A) ||
           c == 0x205F || c == 0x3000;
}

void keep_covered_characters(const DecodedText& decoded, const std::vector<ChainFont>& chain, CoveredText& out) {
    out.chars.clear();
    out.offsets.clear();
    out.coverage.clear();
    out.chars.reserve(decoded.chars.size());
    out.offsets.reserve(decoded.chars.size());
    out.coverage.reserve(decoded.chars.size());
    for (std::size_t i = 0; i < decoded.chars.size(); ++i) {
        const std::uint32_t c = decoded.chars[i];
        std::uint64_t mask = 0;
        if (c != '\n') {
            for (std::size_t f = 0; f < chain.size(); ++f) {
                hb_codepoint_t glyph = 0;
                if (hb_font_get_nominal_glyph(chain[f].font->font, c, &glyph) && glyph != 0)
                    mask |= std::uint64_t{1} << f;
            }
            // No font has it (an emoji, say): leave it out rather than draw a box.
            if (mask == 0 && !is_default_ignorable(c)) continue;
        }
        out.chars.push_back(c);
        out.offsets.push_back(decoded.offsets[i]);
        out.coverage.push_back(mask);
    }
}

}  // namespace text_detail

std::string clean_utf8(std::string_view utf8) {
    text_detail::DecodedText decoded;
    text_detail::decode_utf8(utf8, decoded);
    std::string out;
    out.reserve(utf8.size());
    for (std::uint32_t c : decoded.chars) append_utf8(out, c);
    return out;
}

}  // namespace afus
