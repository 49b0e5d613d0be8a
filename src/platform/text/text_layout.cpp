#include "platform/text/text_layout.h"

#include "platform/core/utf8.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/log.h"
#include "platform/text/font_library_local.h"

namespace afus {
namespace {

// ---------------------------------------------------------------- decoding

constexpr std::uint32_t kInvalid = 0xFFFFFFFFu;
constexpr std::size_t kMaxChainFonts = 64;  // fonts per chain that take part (coverage is a 64-bit mask)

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

struct DecodedText {
    std::vector<std::uint32_t> chars;
    std::vector<std::uint32_t> offsets;  // byte offset in the input of each character
};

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

// ---------------------------------------------------------------- character classes

// Invisible characters that still steer shaping (joiners, bidi marks, variation
// selectors): kept for HarfBuzz even when no font has a glyph for them.
bool is_default_ignorable(std::uint32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x115F && c <= 0x1160) ||
           (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

// Spaces a line may break after (no-break spaces excluded).
bool is_break_space(std::uint32_t c) {
    return c == ' ' || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A) ||
           c == 0x205F || c == 0x3000;
}

bool is_real_script(hb_script_t s) {
    return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN && s != HB_SCRIPT_INVALID;
}

int first_bit(std::uint64_t mask) { return mask == 0 ? -1 : __builtin_ctzll(mask); }

// ---------------------------------------------------------------- runs

struct ChainFont {
    int library_index;
    const LoadedFont* font;
};

struct Run {
    std::uint32_t start = 0, end = 0;  // paragraph-local character range
    int chain_slot = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
    FriBidiLevel level = 0;
    std::uint32_t glyph_begin = 0, glyph_end = 0;  // into the paragraph's run glyphs, visual order
};

struct RunGlyph {
    std::uint32_t glyph;
    std::uint32_t cluster;  // paragraph-local character index
    float advance, x_offset, y_offset;  // pixels, y up
};

struct Piece {
    std::uint32_t start, end;
    std::size_t run;
    FriBidiLevel level;
};

// Rule L2 of the bidirectional algorithm on whole pieces: from the highest
// level down to the lowest odd one, reverse every stretch at that level or above.
void reorder_pieces(std::vector<Piece>& pieces) {
    if (pieces.empty()) return;
    int highest = 0, lowest_odd = 1000;
    for (const Piece& p : pieces) {
        highest = std::max(highest, int{p.level});
        if (p.level % 2 == 1) lowest_odd = std::min(lowest_odd, int{p.level});
    }
    if (lowest_odd == 1000) return;
    for (int level = highest; level >= lowest_odd; --level) {
        std::size_t i = 0;
        while (i < pieces.size()) {
            if (pieces[i].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < pieces.size() && pieces[j].level >= level) ++j;
            std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
}

hb_language_t language_for(hb_script_t script) {
    static const hb_language_t arabic = hb_language_from_string("ar", -1);
    return script == HB_SCRIPT_ARABIC ? arabic : HB_LANGUAGE_INVALID;
}

struct LineRange {
    std::uint32_t start, end;  // end leaves out trailing spaces
};

// Greedy: a line ends before the first word that would pass the width; a word
// longer than the whole width is broken between clusters.
void break_lines(const std::uint32_t* text, std::uint32_t count, const std::vector<float>& advances, float wrap_width,
                 std::vector<LineRange>& out) {
    out.clear();
    if (count == 0) {
        out.push_back({0, 0});
        return;
    }
    std::uint32_t start = 0;
    while (start < count) {
        float width = 0;
        std::uint32_t break_at = start;
        std::uint32_t end = count;
        for (std::uint32_t i = start; i < count; ++i) {
            if (is_break_space(text[i])) {
                width += advances[i];
                continue;
            }
            if (i > start && is_break_space(text[i - 1])) break_at = i;
            // Only a cluster's first character carries advance, so a break here never splits a ligature or a mark from its base.
            if (wrap_width > 0 && i > start && advances[i] > 0 && width + advances[i] > wrap_width) {
                end = break_at > start ? break_at : i;
                break;
            }
            width += advances[i];
        }
        std::uint32_t content_end = end;
        while (content_end > start && is_break_space(text[content_end - 1])) --content_end;
        out.push_back({start, content_end});
        start = end;
    }
}

float sanitised(float value, float fallback) { return std::isfinite(value) && value >= 0 ? value : fallback; }

}  // namespace

std::string clean_utf8(std::string_view utf8) {
    DecodedText decoded;
    decode_utf8(utf8, decoded);
    std::string out;
    out.reserve(utf8.size());
    for (std::uint32_t c : decoded.chars) append_utf8(out, c);
    return out;
}

ShapedText shape_text(FontLibrary& fonts, const FontChain& chain, std::string_view utf8,
                      const TextLayoutOptions& requested) {
    ShapedText result;
    FontLibrary::Impl& lib = fonts.impl();

    TextLayoutOptions options = requested;
    if (!std::isfinite(options.pixel_size) || options.pixel_size <= 0 || options.pixel_size > 4096) {
        log_warning("text: pixel size " + std::to_string(requested.pixel_size) +
                    " is not usable (expected 0 < size <= 4096); text left empty");
        return result;
    }
    options.wrap_width = sanitised(options.wrap_width, 0);
    options.box_width = sanitised(options.box_width, 0);
    options.box_height = sanitised(options.box_height, 0);
    if (!std::isfinite(options.line_spacing)) options.line_spacing = 1;

    std::vector<ChainFont> chain_fonts;
    for (int index : chain.fonts) {
        if (chain_fonts.size() == kMaxChainFonts) break;
        if (const LoadedFont* f = lib.font(index)) chain_fonts.push_back({index, f});
    }
    if (chain_fonts.empty()) {
        if (!lib.warned_empty_chain) {
            lib.warned_empty_chain = true;
            log_warning("text: the font chain has no usable font; text left empty");
        }
        return result;
    }

    // ------------------------------------------------------------ clean and filter
    DecodedText decoded;
    decode_utf8(utf8, decoded);
    std::vector<std::uint32_t> chars;
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint64_t> coverage;
    chars.reserve(decoded.chars.size());
    offsets.reserve(decoded.chars.size());
    coverage.reserve(decoded.chars.size());
    for (std::size_t i = 0; i < decoded.chars.size(); ++i) {
        const std::uint32_t c = decoded.chars[i];
        std::uint64_t mask = 0;
        if (c != '\n') {
            for (std::size_t f = 0; f < chain_fonts.size(); ++f) {
                hb_codepoint_t glyph = 0;
                if (hb_font_get_nominal_glyph(chain_fonts[f].font->font, c, &glyph) && glyph != 0)
                    mask |= std::uint64_t{1} << f;
            }
            // No font has it (an emoji, say): leave it out rather than draw a box.
            if (mask == 0 && !is_default_ignorable(c)) continue;
        }
        chars.push_back(c);
        offsets.push_back(decoded.offsets[i]);
        coverage.push_back(mask);
    }
    if (chars.empty()) return result;

    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<bool> font_used(chain_fonts.size(), false);
    std::vector<bool> line_right_to_left;
    bool previous_right_to_left = false;

    // Per paragraph scratch.
    std::vector<FriBidiCharType> bidi_types;
    std::vector<FriBidiBracketType> bracket_types;
    std::vector<FriBidiLevel> levels;
    std::vector<hb_script_t> scripts;
    std::vector<bool> neutral;
    std::vector<int> slots;
    std::vector<int> next_strong_slot;
    std::vector<Run> runs;
    std::vector<RunGlyph> run_glyphs;
    std::vector<float> advances;
    std::vector<LineRange> line_ranges;
    std::vector<Piece> pieces;

    std::size_t paragraph_start = 0;
    while (paragraph_start <= chars.size()) {
        std::size_t paragraph_end = paragraph_start;
        while (paragraph_end < chars.size() && chars[paragraph_end] != '\n') ++paragraph_end;
        const auto n = static_cast<std::uint32_t>(paragraph_end - paragraph_start);
        const std::uint32_t* text = chars.data() + paragraph_start;
        const std::uint64_t* cover = coverage.data() + paragraph_start;

        // -------------------------------------------------------- direction and levels
        bidi_types.assign(n, 0);
        bracket_types.assign(n, 0);
        levels.assign(n, 0);
        FriBidiParType base = FRIBIDI_PAR_LTR;
        switch (options.direction) {
            case TextDirection::Auto: base = previous_right_to_left ? FRIBIDI_PAR_WRTL : FRIBIDI_PAR_WLTR; break;
            case TextDirection::LeftToRight: base = FRIBIDI_PAR_LTR; break;
            case TextDirection::RightToLeft: base = FRIBIDI_PAR_RTL; break;
        }
        if (n > 0) {
            fribidi_get_bidi_types(text, static_cast<FriBidiStrIndex>(n), bidi_types.data());
            fribidi_get_bracket_types(text, static_cast<FriBidiStrIndex>(n), bidi_types.data(), bracket_types.data());
            if (fribidi_get_par_embedding_levels_ex(bidi_types.data(), bracket_types.data(),
                                                    static_cast<FriBidiStrIndex>(n), &base, levels.data()) == 0) {
                // Only fails on allocation; left-to-right is a usable answer.
                std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
                base = FRIBIDI_PAR_LTR;
            }
        } else if (base == FRIBIDI_PAR_WRTL) {
            base = FRIBIDI_PAR_RTL;
        }
        const bool right_to_left = FRIBIDI_IS_RTL(base);
        previous_right_to_left = right_to_left;

        // -------------------------------------------------------- scripts
        // Spaces, punctuation and marks take the script of the text around them,
        // so "هذه جُمجُمة" stays one Arabic run.
        scripts.assign(n, HB_SCRIPT_COMMON);
        neutral.assign(n, false);
        hb_script_t current = HB_SCRIPT_INVALID;
        hb_script_t first_real = HB_SCRIPT_INVALID;
        for (std::uint32_t i = 0; i < n; ++i) {
            const hb_script_t s = hb_unicode_script(unicode, text[i]);
            if (is_real_script(s)) {
                current = s;
                if (first_real == HB_SCRIPT_INVALID) first_real = s;
                scripts[i] = s;
            } else {
                neutral[i] = true;
                scripts[i] = current;
            }
        }
        if (first_real == HB_SCRIPT_INVALID) first_real = HB_SCRIPT_COMMON;
        for (std::uint32_t i = 0; i < n && scripts[i] == HB_SCRIPT_INVALID; ++i) scripts[i] = first_real;

        // -------------------------------------------------------- fonts
        // Letters take the first font of the chain that has them; neutral
        // characters stay with the font next to them when it has them, so runs
        // do not break at every space.
        slots.assign(n, -1);
        next_strong_slot.assign(n + 1, -1);
        for (std::uint32_t i = 0; i < n; ++i)
            if (!neutral[i]) slots[i] = first_bit(cover[i]);
        for (std::uint32_t i = n; i-- > 0;) next_strong_slot[i] = neutral[i] ? next_strong_slot[i + 1] : slots[i];
        for (std::uint32_t i = 0; i < n; ++i) {
            if (slots[i] >= 0) continue;
            const std::uint64_t mask = cover[i];
            const bool any = mask == 0;  // an ignorable character: any font will do
            const int previous = i > 0 ? slots[i - 1] : -1;
            const int next = next_strong_slot[i + 1];
            if (previous >= 0 && (any || (mask >> previous) & 1)) {
                slots[i] = previous;
            } else if (next >= 0 && (any || (mask >> next) & 1)) {
                slots[i] = next;
            } else if (!any) {
                slots[i] = first_bit(mask);
            } else {
                slots[i] = previous >= 0 ? previous : 0;
            }
        }

        // -------------------------------------------------------- itemise and shape
        runs.clear();
        for (std::uint32_t i = 0; i < n; ++i) {
            if (runs.empty() || runs.back().level != levels[i] || runs.back().script != scripts[i] ||
                runs.back().chain_slot != slots[i]) {
                Run run;
                run.start = i;
                run.chain_slot = slots[i];
                run.script = scripts[i];
                run.level = levels[i];
                runs.push_back(run);
            }
            runs.back().end = i + 1;
        }

        run_glyphs.clear();
        advances.assign(n, 0.0f);
        for (Run& run : runs) {
            const LoadedFont& font = *chain_fonts[static_cast<std::size_t>(run.chain_slot)].font;
            hb_buffer_t* buffer = lib.buffer;
            hb_buffer_clear_contents(buffer);
            hb_buffer_set_direction(buffer, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_set_script(buffer, run.script);
            hb_buffer_set_language(buffer, language_for(run.script));
            unsigned flags = HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES | HB_BUFFER_FLAG_DO_NOT_INSERT_DOTTED_CIRCLE;
            if (run.start == 0) flags |= HB_BUFFER_FLAG_BOT;
            if (run.end == n) flags |= HB_BUFFER_FLAG_EOT;
            hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
            // The whole paragraph goes in as context, so letters at a run's edge
            // still join with their neighbours.
            hb_buffer_add_codepoints(buffer, text, static_cast<int>(n), run.start, static_cast<int>(run.end - run.start));
            hb_shape(font.font, buffer, nullptr, 0);

            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            const float scale = options.pixel_size / static_cast<float>(font.units_per_em);
            run.glyph_begin = static_cast<std::uint32_t>(run_glyphs.size());
            for (unsigned g = 0; g < count; ++g) {
                const RunGlyph glyph{info[g].codepoint, info[g].cluster, static_cast<float>(pos[g].x_advance) * scale,
                                     static_cast<float>(pos[g].x_offset) * scale,
                                     static_cast<float>(pos[g].y_offset) * scale};
                if (glyph.cluster < n) advances[glyph.cluster] += glyph.advance;
                run_glyphs.push_back(glyph);
            }
            run.glyph_end = static_cast<std::uint32_t>(run_glyphs.size());
        }

        // -------------------------------------------------------- lines in visual order
        break_lines(text, n, advances, options.wrap_width, line_ranges);
        for (const LineRange& range : line_ranges) {
            pieces.clear();
            for (std::size_t r = 0; r < runs.size(); ++r) {
                const std::uint32_t s = std::max(runs[r].start, range.start);
                const std::uint32_t e = std::min(runs[r].end, range.end);
                if (s < e) pieces.push_back({s, e, r, runs[r].level});
            }
            reorder_pieces(pieces);

            ShapedLine line;
            line.first_glyph = static_cast<std::uint32_t>(result.glyphs.size());
            line.right_to_left = right_to_left;
            float pen = 0;
            for (const Piece& piece : pieces) {
                const Run& run = runs[piece.run];
                const ChainFont& font = chain_fonts[static_cast<std::size_t>(run.chain_slot)];
                for (std::uint32_t g = run.glyph_begin; g < run.glyph_end; ++g) {
                    const RunGlyph& rg = run_glyphs[g];
                    if (rg.cluster < piece.start || rg.cluster >= piece.end) continue;
                    if (rg.glyph == 0) continue;  // .notdef: never drawn
                    PositionedGlyph glyph;
                    glyph.font = font.library_index;
                    glyph.glyph = rg.glyph;
                    glyph.pen = {pen + rg.x_offset, -rg.y_offset};
                    glyph.pixel_size = options.pixel_size;
                    glyph.advance = rg.advance;
                    glyph.cluster = offsets[paragraph_start + rg.cluster];
                    result.glyphs.push_back(glyph);
                    pen += rg.advance;
                    font_used[static_cast<std::size_t>(run.chain_slot)] = true;
                }
            }
            line.glyph_count = static_cast<std::uint32_t>(result.glyphs.size()) - line.first_glyph;
            line.width = pen;
            result.lines.push_back(line);
        }

        paragraph_start = paragraph_end + 1;
    }

    // ------------------------------------------------------------ metrics and alignment
    // Line metrics come from the fonts actually drawn, so English text is not
    // spaced for the Arabic font's tall marks.
    float ascender = 0, descender = 0, line_gap = 0;
    bool any_used = false;
    for (std::size_t f = 0; f < chain_fonts.size(); ++f) {
        if (!font_used[f]) continue;
        any_used = true;
        const FontLineMetrics m = fonts.line_metrics(chain_fonts[f].library_index, options.pixel_size);
        ascender = std::max(ascender, m.ascender);
        descender = std::max(descender, -m.descender);
        line_gap = std::max(line_gap, m.line_gap);
    }
    if (!any_used) {
        const FontLineMetrics m = fonts.line_metrics(chain_fonts.front().library_index, options.pixel_size);
        ascender = m.ascender;
        descender = -m.descender;
        line_gap = m.line_gap;
    }
    result.ascender = ascender;
    result.descender = descender;
    result.line_height = (ascender + descender + line_gap) * options.line_spacing;

    const auto line_count = static_cast<float>(result.lines.size());
    const float content_height = (line_count - 1) * result.line_height + ascender + descender;
    const float box_height = options.box_height > 0 ? options.box_height : content_height;
    float top = 0;
    if (options.vertical == VerticalAlignment::Middle) top = (box_height - content_height) * 0.5f;
    if (options.vertical == VerticalAlignment::Bottom) top = box_height - content_height;

    float widest = 0;
    for (const ShapedLine& line : result.lines) widest = std::max(widest, line.width);
    const float box_width = options.box_width > 0 ? options.box_width
                            : options.wrap_width > 0 ? options.wrap_width
                                                     : widest;

    result.bounds = {box_width, top, 0, top + content_height};
    for (std::size_t k = 0; k < result.lines.size(); ++k) {
        ShapedLine& line = result.lines[k];
        line.baseline = top + ascender + static_cast<float>(k) * result.line_height;
        if (options.horizontal == HorizontalAlignment::Centre) line.left = (box_width - line.width) * 0.5f;
        if (options.horizontal == HorizontalAlignment::Right) line.left = box_width - line.width;
        for (std::uint32_t g = line.first_glyph; g < line.first_glyph + line.glyph_count; ++g) {
            result.glyphs[g].pen.x += line.left;
            result.glyphs[g].pen.y += line.baseline;
        }
        result.bounds.left = std::min(result.bounds.left, line.left);
        result.bounds.right = std::max(result.bounds.right, line.left + line.width);
    }
    return result;
}

}  // namespace afus
