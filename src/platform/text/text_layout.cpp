// shape_text: the layout pipeline, each stage in its own file
// (text_layout_local.h lists them).
#include "platform/text/text_layout.h"

#include <cmath>
#include <string>

#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/text/text_layout_local.h"

namespace afus {
namespace {

using namespace text_detail;

// Negative, infinite and NaN values all give the fallback; zero is kept.
float sanitised(float value, float fallback) { return std::isfinite(value) && value >= 0 ? value : fallback; }

// The chain's fonts that exist, at most kMaxChainFonts of them.
void usable_chain_fonts(const FontLibrary::Impl& lib, const FontChain& chain, std::vector<ChainFont>& out) {
    out.clear();
    for (int index : chain.fonts) {
        // Each font's position in `out` is its bit in the 64-bit coverage mask, so a longer list
        // would shift past the mask.
        if (out.size() == kMaxChainFonts) break;
        // Fonts that do not exist take no slot, so slots can differ from positions in the chain;
        // library_index keeps the link back.
        if (const LoadedFont* f = lib.font(index)) out.push_back({index, f});
    }
}

}  // namespace

// Checks the options, reduces the text to characters that can be drawn, then runs the stages on
// one paragraph at a time, each adding its lines to the result. Alignment comes last, over all
// lines together.
ShapedText shape_text(FontLibrary& fonts, const FontChain& chain, std::string_view utf8,
                      const TextLayoutOptions& requested) {
    ShapedText result;
    FontLibrary::Impl& lib = fonts.impl();

    TextLayoutOptions options = requested;
    AFUS_FAIL_SOFT(std::isfinite(options.pixel_size) && options.pixel_size > 0 && options.pixel_size <= 4096,
                   "pixel size " + std::to_string(requested.pixel_size) +
                       " is not usable (expected 0 < size <= 4096); text left empty",
                   result);
    // Unlike a bad pixel size, these have a usable default: an infinite wrap width becomes 0,
    // which means no wrapping.
    options.wrap_width = sanitised(options.wrap_width, 0);
    options.box_width = sanitised(options.box_width, 0);
    options.box_height = sanitised(options.box_height, 0);
    if (!std::isfinite(options.line_spacing)) options.line_spacing = 1;

    std::vector<ChainFont> chain_fonts;
    usable_chain_fonts(lib, chain, chain_fonts);
    if (chain_fonts.empty()) {
        // The flag lives in the library, so the warning appears once per library, not once per
        // call.
        if (!lib.warned_empty_chain) {
            lib.warned_empty_chain = true;
            log_warning("text: the font chain has no usable font; text left empty");
        }
        return result;
    }

    DecodedText decoded;
    decode_utf8(utf8, decoded);
    CoveredText text;
    keep_covered_characters(decoded, chain_fonts, text);
    // Without this return, the loop below would still run once and lay out an empty paragraph.
    if (text.chars.empty()) return result;

    std::vector<bool> font_used(chain_fonts.size(), false);
    bool previous_right_to_left = false;
    Paragraph paragraph;
    std::size_t paragraph_start = 0;
    // <= rather than < so that a trailing newline yields a last, empty paragraph: "a\n" has 2
    // characters, giving ranges 0-1 and 2-2, and the next start, 3, ends the loop.
    while (paragraph_start <= text.chars.size()) {
        std::size_t paragraph_end = paragraph_start;
        while (paragraph_end < text.chars.size() && text.chars[paragraph_end] != '\n') ++paragraph_end;
        // Points into `text`, which must not change while paragraphs are being laid out.
        paragraph.text = text.chars.data() + paragraph_start;
        paragraph.coverage = text.coverage.data() + paragraph_start;
        paragraph.size = static_cast<std::uint32_t>(paragraph_end - paragraph_start);
        paragraph.first_char = static_cast<std::uint32_t>(paragraph_start);

        find_levels(paragraph, options.direction, previous_right_to_left);
        // Carried over so that under Auto a paragraph without strong characters follows this one.
        previous_right_to_left = paragraph.right_to_left;
        find_scripts(paragraph);
        choose_fonts(paragraph);
        itemise_runs(paragraph);
        shape_runs(paragraph, lib.buffer, chain_fonts, options.pixel_size);
        lay_out_lines(paragraph, chain_fonts, text.offsets, options, font_used, result);

        // Steps over the newline, which belongs to no paragraph.
        paragraph_start = paragraph_end + 1;
    }
    // Must wait for the last paragraph: the line metrics depend on font_used, which is complete
    // only then.
    align_lines(fonts, chain_fonts, font_used, options, result);
    return result;
}

}  // namespace afus
