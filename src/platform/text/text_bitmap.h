// Software drawing of shaped text into a CPU image (tests, software path).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/text/glyph_atlas.h"
#include "platform/text/text_layout.h"

namespace afus {

struct TextBitmap {
    enum class Format { Alpha8, Rgba8 };

    int width = 0;
    int height = 0;
    Format format = Format::Alpha8;
    std::vector<std::uint8_t> pixels;  // rows from the top; RGBA with straight alpha

    static TextBitmap make_alpha(int width, int height);
    static TextBitmap make_rgba(int width, int height);
    int channels() const { return format == Format::Rgba8 ? 4 : 1; }
    std::uint8_t alpha_at(int x, int y) const;  // 0 outside
};

// Draws the text with its box's top-left corner at origin (pixels in the
// bitmap), blending over what is there. Glyphs are placed on whole pixels.
void render_text_to_bitmap(GlyphAtlas& atlas, const ShapedText& text, TextBitmap& target,
                           Vec2 origin = {}, Color color = Color::white());

}  // namespace afus
