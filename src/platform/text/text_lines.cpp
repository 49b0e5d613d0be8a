// Stages 6 and 7 of text layout: lines broken at spaces and laid out in
// visual order, then placed in the box by the fonts' metrics and the alignment.
#include <algorithm>

#include "platform/text/text_layout_local.h"

namespace afus::text_detail {

// Fills each line greedily and cuts it at the last word start that fits. With wrap_width 50 and
// every advance 10, "abc def" reaches 50 at "d"; "e" would make 60, so the line ends at index 4
// and is stored as {0, 3} without its space. A wrap_width of zero or less gives one range. Empty
// text still yields {0, 0}, so a blank paragraph keeps its line.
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
            // Spaces add width but never trigger a wrap, so they may hang past the edge. They
            // count again once a further word follows.
            if (is_break_space(text[i])) {
                width += advances[i];
                continue;
            }
            // Recorded before the width test, so a word whose very first character overflows can
            // still move down whole.
            if (i > start && is_break_space(text[i - 1])) break_at = i;
            // Only a cluster's first character carries advance, so a break here never splits a ligature or a mark from its base.
            if (wrap_width > 0 && i > start && advances[i] > 0 && width + advances[i] > wrap_width) {
                // A word wider than the line has no earlier break and is cut at i. Both choices
                // lie beyond start, so every pass consumes text and the outer loop ends.
                end = break_at > start ? break_at : i;
                break;
            }
            width += advances[i];
        }
        std::uint32_t content_end = end;
        while (content_end > start && is_break_space(text[content_end - 1])) --content_end;
        out.push_back({start, content_end});
        // Continues from end, not content_end, so the trimmed spaces are not carried onto the next
        // line.
        start = end;
    }
}

// Appends one paragraph's lines and glyphs to result. Pens are relative to the line's own left
// edge and baseline until align_lines moves them, so that must run afterwards. Entries of
// font_used are only ever set here, which lets them add up over several paragraphs.
void lay_out_lines(Paragraph& p, const std::vector<ChainFont>& chain, const std::vector<std::uint32_t>& offsets,
                   const TextLayoutOptions& options, std::vector<bool>& font_used, ShapedText& result) {
    break_lines(p.text, p.size, p.advances, options.wrap_width, p.line_ranges);
    for (const LineRange& range : p.line_ranges) {
        p.pieces.clear();
        for (std::size_t r = 0; r < p.runs.size(); ++r) {
            // Keeps the part of the run inside this line: run [0, 10) and line [6, 14) give [6,
            // 10).
            const std::uint32_t s = std::max(p.runs[r].start, range.start);
            const std::uint32_t e = std::min(p.runs[r].end, range.end);
            if (s < e) p.pieces.push_back({s, e, r, p.runs[r].level});
        }
        // Reordering is done per line, after breaking, because visual order depends on which
        // characters share the line.
        reorder_pieces(p.pieces);

        ShapedLine line;
        line.first_glyph = static_cast<std::uint32_t>(result.glyphs.size());
        line.right_to_left = p.right_to_left;
        float pen = 0;
        for (const Piece& piece : p.pieces) {
            const Run& run = p.runs[piece.run];
            const ChainFont& font = chain[static_cast<std::size_t>(run.chain_slot)];
            for (std::uint32_t g = run.glyph_begin; g < run.glyph_end; ++g) {
                const RunGlyph& rg = p.run_glyphs[g];
                // A run can span several lines but was shaped once, so its glyphs are filtered by
                // cluster. HarfBuzz returns right-to-left runs already in visual order, so walking
                // forwards suits both directions.
                if (rg.cluster < piece.start || rg.cluster >= piece.end) continue;
                // Skipping here also leaves no gap and does not mark the font as used.
                if (rg.glyph == 0) continue;  // .notdef: never drawn
                PositionedGlyph glyph;
                glyph.font = font.library_index;
                glyph.glyph = rg.glyph;
                // HarfBuzz offsets grow upwards while pen y grows downwards, hence the sign.
                glyph.pen = {pen + rg.x_offset, -rg.y_offset};
                glyph.pixel_size = options.pixel_size;
                glyph.advance = rg.advance;
                // Clusters count from the paragraph's start, so first_char is added to index the
                // table for the whole text.
                glyph.cluster = offsets[p.first_char + rg.cluster];
                result.glyphs.push_back(glyph);
                pen += rg.advance;
                font_used[static_cast<std::size_t>(run.chain_slot)] = true;
            }
        }
        line.glyph_count = static_cast<std::uint32_t>(result.glyphs.size()) - line.first_glyph;
        line.width = pen;
        result.lines.push_back(line);
    }
}

// Line metrics come from the fonts actually drawn, so English text is not
// spaced for the Arabic font's tall marks.
void align_lines(FontLibrary& fonts, const std::vector<ChainFont>& chain, const std::vector<bool>& font_used,
                 const TextLayoutOptions& options, ShapedText& result) {
    float ascender = 0, descender = 0, line_gap = 0;
    bool any_used = false;
    for (std::size_t f = 0; f < chain.size(); ++f) {
        // font_used runs parallel to chain and must be at least as long.
        if (!font_used[f]) continue;
        any_used = true;
        const FontLineMetrics m = fonts.line_metrics(chain[f].library_index, options.pixel_size);
        ascender = std::max(ascender, m.ascender);
        // Font descenders are negative below the baseline; here the depth is kept as a positive
        // number.
        descender = std::max(descender, -m.descender);
        line_gap = std::max(line_gap, m.line_gap);
    }
    // With nothing drawn, as for empty text, the first font still gives the line a height. The
    // chain must therefore not be empty.
    if (!any_used) {
        const FontLineMetrics m = fonts.line_metrics(chain.front().library_index, options.pixel_size);
        ascender = m.ascender;
        descender = -m.descender;
        line_gap = m.line_gap;
    }
    result.ascender = ascender;
    result.descender = descender;
    // Spacing scales the whole step: ascender 12, descender 4, gap 2 and spacing 1.5 give 27.
    result.line_height = (ascender + descender + line_gap) * options.line_spacing;

    const auto line_count = static_cast<float>(result.lines.size());
    // The last line adds only its ascender and descender, not a full step: three lines of the
    // sizes above take 2 * 27 + 16 = 70. In a box of 100, Middle then starts at 15 and Bottom at
    // 30; text taller than the box gets a negative top.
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

    // Left and right start swapped, at box_width and 0, so that the min and max below draw them to
    // the lines.
    result.bounds = {box_width, top, 0, top + content_height};
    for (std::size_t k = 0; k < result.lines.size(); ++k) {
        ShapedLine& line = result.lines[k];
        line.baseline = top + ascender + static_cast<float>(k) * result.line_height;
        if (options.horizontal == HorizontalAlignment::Centre) line.left = (box_width - line.width) * 0.5f;
        if (options.horizontal == HorizontalAlignment::Right) line.left = box_width - line.width;
        // Shifts the pens in place, so running this twice on one result would move the glyphs
        // twice.
        for (std::uint32_t g = line.first_glyph; g < line.first_glyph + line.glyph_count; ++g) {
            result.glyphs[g].pen.x += line.left;
            result.glyphs[g].pen.y += line.baseline;
        }
        result.bounds.left = std::min(result.bounds.left, line.left);
        result.bounds.right = std::max(result.bounds.right, line.left + line.width);
    }
}

}  // namespace afus::text_detail
