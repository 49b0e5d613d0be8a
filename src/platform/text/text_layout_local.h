// The stages of shape_text, one concept per file, shared by the text
// module's .cpp files only (HarfBuzz and FriBidi types appear here).
//
//   text_decode.cpp   1. clean the UTF-8 into characters, keep those a font has
//   text_bidi.cpp     2. each paragraph's direction and embedding levels;
//                        visual order of a line's pieces
//   text_runs.cpp     3. scripts, 4. a font per character,
//                     5. itemise into runs and shape each run
//   text_lines.cpp    6. break into lines and lay them out in visual order,
//                     7. line metrics and alignment in the box
//   text_layout.cpp   the pipeline: options, paragraphs, the stages in turn
#pragma once

#include <fribidi.h>
#include <hb.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/font_library_local.h"
#include "platform/text/text_layout.h"

namespace afus::text_detail {

// ---------------------------------------------------------------- 1. decoding
struct DecodedText {
    std::vector<std::uint32_t> chars;
    std::vector<std::uint32_t> offsets;  // byte offset in the input of each character
};
// Characters as layout reads them (clean_utf8 in text_layout.h says which).
void decode_utf8(std::string_view s, DecodedText& out);

// Invisible characters that still steer shaping (joiners, bidi marks, variation
// selectors): kept for HarfBuzz even when no font has a glyph for them.
bool is_default_ignorable(std::uint32_t c);
// Spaces a line may break after (no-break spaces excluded).
bool is_break_space(std::uint32_t c);

constexpr std::size_t kMaxChainFonts = 64;  // fonts per chain that take part (coverage is a 64-bit mask)

struct ChainFont {
    int library_index;
    const LoadedFont* font;
};

// The decoded characters some font of the chain has (plus newlines and
// ignorables), each with the chain fonts that have it as a bit mask.
struct CoveredText {
    std::vector<std::uint32_t> chars;
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint64_t> coverage;
};
void keep_covered_characters(const DecodedText& decoded, const std::vector<ChainFont>& chain, CoveredText& out);

// ---------------------------------------------------------------- per paragraph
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

struct LineRange {
    std::uint32_t start, end;  // end leaves out trailing spaces
};

// One paragraph's characters and the scratch every stage fills; kept
// between paragraphs so their capacity is reused.
struct Paragraph {
    const std::uint32_t* text = nullptr;
    const std::uint64_t* coverage = nullptr;
    std::uint32_t size = 0;
    std::uint32_t first_char = 0;  // index of text[0] in the whole text
    bool right_to_left = false;    // its direction

    std::vector<FriBidiCharType> bidi_types;
    std::vector<FriBidiBracketType> bracket_types;
    std::vector<FriBidiLevel> levels;
    std::vector<hb_script_t> scripts;
    std::vector<bool> neutral;
    std::vector<int> slots;
    std::vector<int> next_strong_slot;
    std::vector<Run> runs;
    std::vector<RunGlyph> run_glyphs;
    std::vector<float> advances;  // per character: its cluster's advance, 0 inside a cluster
    std::vector<LineRange> line_ranges;
    std::vector<Piece> pieces;
};

// ---------------------------------------------------------------- 2. direction and levels
// Sets levels and right_to_left; `previous_right_to_left` is the previous
// paragraph's direction (TextDirection::Auto follows it when there is no strong character).
void find_levels(Paragraph& p, TextDirection direction, bool previous_right_to_left);
// Rule L2 of the bidirectional algorithm on whole pieces.
void reorder_pieces(std::vector<Piece>& pieces);

// ---------------------------------------------------------------- 3-5. scripts, fonts, runs
void find_scripts(Paragraph& p);
void choose_fonts(Paragraph& p);
void itemise_runs(Paragraph& p);
void shape_runs(Paragraph& p, hb_buffer_t* buffer, const std::vector<ChainFont>& chain, float pixel_size);

// ---------------------------------------------------------------- 6-7. lines
// Greedy: a line ends before the first word that would pass the width; a word
// longer than the whole width is broken between clusters.
void break_lines(const std::uint32_t* text, std::uint32_t count, const std::vector<float>& advances, float wrap_width,
                 std::vector<LineRange>& out);
// Appends the paragraph's lines (glyphs in visual order, pens along the line)
// to `result`; marks the chain fonts that drew something in `font_used`.
void lay_out_lines(Paragraph& p, const std::vector<ChainFont>& chain, const std::vector<std::uint32_t>& offsets,
                   const TextLayoutOptions& options, std::vector<bool>& font_used, ShapedText& result);
// Line metrics from the fonts drawn, then baselines and alignment in the box.
void align_lines(FontLibrary& fonts, const std::vector<ChainFont>& chain, const std::vector<bool>& font_used,
                 const TextLayoutOptions& options, ShapedText& result);

}  // namespace afus::text_detail
