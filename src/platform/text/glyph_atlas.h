// Glyph atlas: rendered glyphs packed into one 8-bit coverage bitmap.
//
// Glyphs are rendered with FreeType the first time they are asked for and
// packed on shelves (rows of similar height). When the bitmap is full it grows
// taller, up to max_height, keeping every placed glyph where it is; when it
// cannot grow it is cleared and generation() changes, after which every
// rectangle handed out before is void and must be asked for again.
//
// The dirty rectangle collects what changed since clear_dirty(), so a GPU
// uploader sends only that part (the whole bitmap after growth or a clear;
// compare width()/height() to see whether the texture must be reallocated).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/text/font_library.h"

namespace afus {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

struct AtlasGlyph {
    PixelRect rect;     // in the atlas; empty for blank glyphs such as spaces
    int bearing_x = 0;  // pen to the bitmap's left edge, pixels
    int bearing_y = 0;  // baseline up to the bitmap's top edge, pixels
    bool valid = false; // false when the glyph could not be rendered
};

struct GlyphAtlasSettings {
    int width = 1024;
    int height = 1024;
    int max_height = 4096;
    int padding = 1;  // empty pixels around each glyph, so filtering never bleeds
};

class GlyphAtlas {
public:
    // The library must outlive the atlas.
    explicit GlyphAtlas(FontLibrary& fonts, GlyphAtlasSettings settings = {});
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph's place in the atlas, rendered now if it is new. Sizes are
    // kept to 1/64 pixel. An unrenderable glyph comes back invalid (one warning
    // per font, remembered so it costs nothing next time).
    AtlasGlyph find_or_add(int font, std::uint32_t glyph, float pixel_size);

    int width() const;
    int height() const;
    // width() * height() coverage values, row by row from the top.
    std::span<const std::uint8_t> pixels() const;
    std::uint8_t pixel(int x, int y) const;  // 0 outside

    bool is_dirty() const { return !dirty_rect().empty(); }
    PixelRect dirty_rect() const;
    void clear_dirty();

    // A texel of full coverage, kept through clears: flat shapes drawn
    // through it join the text's batches (one texture, one draw).
    PixelRect solid_texel() const;

    std::uint32_t generation() const;
    std::size_t glyph_count() const;
    void clear();  // drops every glyph; generation() changes

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace afus
