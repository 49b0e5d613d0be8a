// Text layout: UTF-8 in, positioned glyphs out.
//
// shape_text runs the whole line-layout pipeline for one piece of interface
// text: clean the UTF-8, find each paragraph's direction and visual order
// (Unicode bidirectional algorithm), pick a font per character from the chain,
// shape each run (Arabic joining, ligatures, mark placement), wrap at spaces
// and align the lines inside a box.
//
// Coordinates are pixels with the origin at the box's top-left corner and y
// pointing down; a glyph's pen is its origin on the baseline.
//
// Text typed one UTF-16 unit at a time is often cut inside a character; such
// input never fails: incomplete or invalid sequences, unpaired surrogates,
// control characters and characters no font of the chain has are left out.
//
// Include policy: the text module has no gathering header; code outside it
// includes the header of what it uses (text_layout.h, font_library.h,
// glyph_atlas.h, shaped_text_cache.h, text_bitmap.h); *_local.h files are
// private to the module.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/text/font_library.h"

namespace afus {

enum class HorizontalAlignment { Left, Centre, Right };
enum class VerticalAlignment { Top, Middle, Bottom };
// Auto takes each paragraph's direction from its first strong character
// (a paragraph with none follows the previous one, the first one runs left to right).
enum class TextDirection { Auto, LeftToRight, RightToLeft };

struct TextLayoutOptions {
    float pixel_size = 16;  // em size in pixels
    float wrap_width = 0;   // pixels; 0 = break only at newlines
    // Alignment box in pixels. A zero width aligns inside the wrap width, or
    // the widest line when there is no wrap; a zero height fits the lines.
    float box_width = 0;
    float box_height = 0;
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    TextDirection direction = TextDirection::Auto;
    float line_spacing = 1;  // multiplier on the font's line height

    bool operator==(const TextLayoutOptions&) const = default;
};

struct PositionedGlyph {
    int font = -1;            // FontLibrary index
    std::uint32_t glyph = 0;  // glyph id in that font, never 0 (.notdef)
    Vec2 pen;                 // baseline origin, pixels
    float pixel_size = 0;
    float advance = 0;        // pixels along the line
    std::uint32_t cluster = 0;  // byte offset in the input of the first character it draws
};

struct ShapedLine {
    std::uint32_t first_glyph = 0;  // into ShapedText::glyphs, visual order left to right
    std::uint32_t glyph_count = 0;
    float left = 0;      // pen x where the line starts
    float width = 0;     // sum of advances, trailing spaces left out
    float baseline = 0;  // pen y
    bool right_to_left = false;  // its paragraph's direction
};

struct TextBounds {
    float left = 0, top = 0, right = 0, bottom = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

struct ShapedText {
    std::vector<PositionedGlyph> glyphs;
    std::vector<ShapedLine> lines;
    TextBounds bounds;  // line boxes (ascender to descender), not ink
    float ascender = 0;     // pixels above the baseline
    float descender = 0;    // pixels below the baseline (positive)
    float line_height = 0;  // baseline to baseline

    int line_count() const { return static_cast<int>(lines.size()); }
    bool empty() const { return glyphs.empty(); }
};

// Never fails: a bad chain or size logs one warning and gives empty text.
ShapedText shape_text(FontLibrary& fonts, const FontChain& chain, std::string_view utf8,
                      const TextLayoutOptions& options);

// The input as shape_text reads it, before font coverage: invalid and
// incomplete sequences, unpaired surrogates (even when encoded on their own),
// U+FFFD and control characters other than newline removed, tab made a space,
// surrogate pairs encoded one half at a time joined into one character.
std::string clean_utf8(std::string_view utf8);

}  // namespace afus
