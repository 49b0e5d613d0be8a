/*
 * Renders glyphs with FreeType on first request and packs their 8-bit coverage into one shared
 * image. find_or_add() looks up font, glyph and size, and on a miss renders, finds room through
 * State::allocate(), copies the pixels in and widens the dirty rectangle. When room runs out the
 * image first grows in height, which keeps earlier rectangles, and only then is emptied, which
 * does not. Emptying raises the generation, so a caller holding rectangles must compare
 * generations and ask for its glyphs again.
 */
#include "platform/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/text/font_library_local.h"

namespace afus {
namespace {

// Size is kept in 64ths of a pixel so that keys compare exactly: 16.0 and 16.005 pixels both round
// to 1024 and share one entry.
struct GlyphKey {
    int font;
    std::uint32_t glyph;
    std::int32_t size_64ths;  // FreeType 26.6 units
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const {
        // Going through uint32 keeps a negative index from filling the upper half with ones. The
        // final shift folds high bits into the low ones, which hash tables tend to use for picking
        // a bucket.
        std::uint64_t h = static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.font));
        h = h * 0x9E3779B97F4A7C15ull ^ k.glyph;
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(k.size_64ths);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

struct Shelf {
    int y = 0;
    int height = 0;
    int used_width = 0;
};

// An empty rectangle adds nothing; without these checks its zero corner would stretch the union to
// the image's origin.
PixelRect merged(PixelRect a, PixelRect b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

struct GlyphAtlas::State {
    FontLibrary* fonts = nullptr;
    GlyphAtlasSettings settings;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<Shelf> shelves;
    int next_shelf_y = 0;
    std::unordered_map<GlyphKey, AtlasGlyph, GlyphKeyHash> glyphs;
    PixelRect dirty;
    std::uint32_t generation = 0;
    std::vector<std::uint8_t> scratch;  // one glyph's coverage, converted to 8 bits
    PixelRect solid;                    // the full-coverage texel

    // Forgets all glyphs and blanks the image at its present size, so height gained by grow() is
    // kept. The solid texel is packed again at once, while there is still room for it; with
    // padding 1 it lands at (1, 1).
    void reset_packing() {
        shelves.clear();
        next_shelf_y = settings.padding;
        glyphs.clear();
        std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
        dirty = {0, 0, width, height};
        ++generation;
        int x = 0, y = 0;
        if (allocate(1, 1, x, y)) {
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = 255;
            solid = {x, y, 1, 1};
        }
    }

    // Shelf packing: the tightest shelf that takes the glyph, else a new shelf.
    // A shelf much taller than the glyph is used only when nothing else fits.
    bool allocate(int w, int h, int& out_x, int& out_y) {
        const int pad = settings.padding;
        Shelf* best = nullptr;
        Shelf* loose = nullptr;
        for (Shelf& shelf : shelves) {
            // used_width already includes the left margin and the gap after the last glyph, so
            // only the new glyph and its own trailing gap must fit.
            if (shelf.height < h || width - shelf.used_width < w + pad) continue;
            // For a glyph 20 high the limit is 20 + 5 + 2 = 27: a shelf of 24 is tight, one of 40
            // is only loose.
            const bool tight = shelf.height <= h + h / 4 + 2;
            if (tight && (!best || shelf.height < best->height)) best = &shelf;
            if (!loose || shelf.height < loose->height) loose = &shelf;
        }
        // Opening a new shelf comes before using a loose one, so small glyphs do not eat up tall
        // shelves while height remains. The push may invalidate loose, but best is then set and
        // loose is not read.
        if (!best && next_shelf_y + h + pad <= height && w + 2 * pad <= width) {
            shelves.push_back({next_shelf_y, h, pad});
            next_shelf_y += h + pad;
            best = &shelves.back();
        }
        if (!best) best = loose;
        if (!best) return false;
        out_x = best->used_width;
        out_y = best->y;
        best->used_width += w + pad;
        return true;
    }

    // Taller, same width: rows keep their place, so every rectangle handed out stays valid.
    bool grow() {
        // Doubles up to the limit: 1024 with a limit of 3000 goes to 2048, then 3000, then
        // refuses. The whole image becomes dirty because its size changed; the generation stays,
        // as positions do.
        if (height >= settings.max_height) return false;
        height = std::min(height * 2, settings.max_height);
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        dirty = {0, 0, width, height};
        return true;
    }
};

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, GlyphAtlasSettings settings) : state_(std::make_unique<State>()) {
    State& s = *state_;
    // Only a pointer is kept, so the library must outlive calls to find_or_add().
    s.fonts = &fonts;
    if (settings.width < 16 || settings.height < 16 || settings.padding < 0 || settings.padding > 8) {
        log_warning("text: glyph atlas settings " + std::to_string(settings.width) + "x" +
                    std::to_string(settings.height) + " padding " + std::to_string(settings.padding) +
                    " are not usable; using 1024x1024 padding 1");
        settings = {};
    }
    // A limit below the starting height is raised to it, so grow() cannot shrink the image.
    settings.max_height = std::max(settings.max_height, settings.height);
    s.settings = settings;
    s.width = settings.width;
    s.height = settings.height;
    s.pixels.assign(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height), 0);
    s.reset_packing();
    // Undoes the marks left by reset_packing(): a new atlas starts at generation 0 with nothing
    // dirty, although the solid texel is already in the pixels.
    s.generation = 0;
    s.dirty = {};
}

GlyphAtlas::~GlyphAtlas() = default;

AtlasGlyph GlyphAtlas::find_or_add(int font, std::uint32_t glyph, float pixel_size) {
    State& s = *state_;
    // The upper bound also keeps the key small: 4096 * 64 is 262144, well inside 32 bits.
    if (!std::isfinite(pixel_size) || pixel_size <= 0 || pixel_size > 4096) return {};
    const GlyphKey key{font, glyph, static_cast<std::int32_t>(std::lround(pixel_size * 64.0f))};
    if (auto found = s.glyphs.find(key); found != s.glyphs.end()) return found->second;

    AtlasGlyph result;
    FontLibrary::Impl& lib = s.fonts->impl();
    FT_Face face = lib.freetype_face(font);
    if (!face) return {};  // bad index or unreadable font (already logged); not remembered, it costs one look-up
    LoadedFont& loaded = lib.fonts[static_cast<std::size_t>(font)];

    FT_Error error = 0;
    // The face keeps its last size, so runs of glyphs at one size skip this call. After a failure
    // 0 is stored, since the face's size is then unknown.
    if (loaded.ft_char_size != key.size_64ths) {
        error = FT_Set_Char_Size(face, 0, key.size_64ths, 72, 72);
        loaded.ft_char_size = error ? 0 : key.size_64ths;
    }
    // Light hinting snaps only vertically, so advances stay those HarfBuzz laid out.
    if (!error) error = FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_COLOR);
    // Glyphs stored as bitmaps in the font arrive ready-made; outlines still have to be drawn.
    if (!error && face->glyph->format != FT_GLYPH_FORMAT_BITMAP)
        error = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT);
    if (error) {
        if (!loaded.ft_warned) {
            loaded.ft_warned = true;
            log_warning("text: " + loaded.path + ": glyph " + std::to_string(glyph) + " at " +
                        std::to_string(pixel_size) + " px cannot be rendered (FreeType error " +
                        std::to_string(error) + "); such glyphs are left out");
        }
        // The failure is cached too, so the glyph is not rendered again each time it is asked for.
        s.glyphs.emplace(key, result);
        return result;
    }

    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int w = static_cast<int>(bitmap.width);
    const int h = static_cast<int>(bitmap.rows);
    result.bearing_x = slot->bitmap_left;
    result.bearing_y = slot->bitmap_top;
    result.valid = true;
    // A blank glyph such as a space is valid but takes no room in the atlas.
    if (w == 0 || h == 0) {
        s.glyphs.emplace(key, result);
        return result;
    }

    // Coverage as 8-bit rows, whatever FreeType produced.
    s.scratch.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        // Rows are pitch bytes apart, which can differ from the width because of padding or packed
        // bits.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* out = s.scratch.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            switch (bitmap.pixel_mode) {
                case FT_PIXEL_MODE_GRAY: out[x] = row[x]; break;
                // Eight pixels per byte, leftmost in the highest bit: x = 10 reads byte 1, bit 5.
                case FT_PIXEL_MODE_MONO: out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0; break;
                // Colour glyphs keep only their alpha, the fourth byte, and so are drawn as plain
                // shapes.
                case FT_PIXEL_MODE_BGRA: out[x] = row[x * 4 + 3]; break;
                default: out[x] = 0; break;
            }
        }
    }

    int x = 0, y = 0;
    bool placed = s.allocate(w, h, x, y);
    while (!placed && s.grow()) placed = s.allocate(w, h, x, y);
    if (!placed) {
        // Last resort once the height limit is reached. Rectangles returned earlier no longer hold
        // their glyphs after this.
        s.reset_packing();
        placed = s.allocate(w, h, x, y);
    }
    // Reached only when the glyph is too big even for an emptied atlas. Caching the refusal
    // matters here, as another try would empty the atlas again.
    if (!placed) {
        log_warning("text: a glyph of " + std::to_string(w) + "x" + std::to_string(h) +
                    " px does not fit the glyph atlas; it is left out");
        result.valid = false;
        s.glyphs.emplace(key, result);
        return result;
    }
    for (int row = 0; row < h; ++row) {
        std::copy_n(s.scratch.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w), w,
                    s.pixels.data() + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(s.width) +
                        static_cast<std::size_t>(x));
    }
    result.rect = {x, y, w, h};
    s.dirty = merged(s.dirty, result.rect);
    // Stored only after placement, because reset_packing() clears this map and would drop an
    // earlier entry.
    s.glyphs.emplace(key, result);
    return result;
}

int GlyphAtlas::width() const { return state_->width; }
int GlyphAtlas::height() const { return state_->height; }
// The span points into a vector that grow() may reallocate, so fetch it again after adding glyphs.
std::span<const std::uint8_t> GlyphAtlas::pixels() const { return state_->pixels; }

std::uint8_t GlyphAtlas::pixel(int x, int y) const {
    const State& s = *state_;
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
    return s.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x)];
}

PixelRect GlyphAtlas::dirty_rect() const { return state_->dirty; }
void GlyphAtlas::clear_dirty() { state_->dirty = {}; }
std::uint32_t GlyphAtlas::generation() const { return state_->generation; }
PixelRect GlyphAtlas::solid_texel() const { return state_->solid; }
std::size_t GlyphAtlas::glyph_count() const { return state_->glyphs.size(); }
void GlyphAtlas::clear() { state_->reset_packing(); }

}  // namespace afus
