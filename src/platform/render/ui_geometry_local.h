// Interface geometry: the draw list turned into textured triangles, on the
// CPU, so tests check placement, fills and text without a GPU.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/text/font_library.h"
#include "platform/text/glyph_atlas.h"
#include "platform/text/shaped_text_cache.h"
#include "platform/ui/ui_draw.h"

namespace afus {

// Particles, lines and the interface share this vertex.
struct SpriteVertex {
    Vec3 position;
    Vec2 uv;  // 0..1, except glyphs: atlas pixels (the shader scales them)
    Color color;
};

struct SpriteBatch {
    // Flat: white (lines); Texture: a named texture; Glyphs: the glyph
    // atlas, coverage as alpha (text, and the interface's untextured shapes).
    enum class Source { Flat, Texture, Glyphs };
    Source source = Source::Flat;
    std::string texture;  // Source::Texture: its name
    std::uint32_t first = 0;  // vertices, three per triangle
    std::uint32_t count = 0;
    bool additive = false;  // particles that add light
};

class UiGeometry {
public:
    // All three must outlive this; content_dir is where fonts named by scenes live.
    UiGeometry(FontLibrary& fonts, ShapedTextCache& shaped, GlyphAtlas& atlas, std::string content_dir);

    // Replaces `vertices` and `batches` (capacity kept) with the items' geometry.
    void build(std::span<const UiDrawItem> items, std::vector<SpriteVertex>& vertices,
               std::vector<SpriteBatch>& batches);

private:
    void add_rect(const UiDrawItem& item, std::vector<SpriteVertex>& v, std::vector<SpriteBatch>& b);
    void add_text(const UiDrawItem& item, std::vector<SpriteVertex>& v, std::vector<SpriteBatch>& b);

    FontLibrary& fonts_;
    ShapedTextCache& shaped_;
    GlyphAtlas& atlas_;
    std::string content_dir_;
};

// Appends one quad as two triangles; corners bottom-left, top-left, top-right, bottom-right.
void append_quad(std::vector<SpriteVertex>& v, const Vec3 (&p)[4], const Vec2 (&uv)[4], Color color);

}  // namespace afus
