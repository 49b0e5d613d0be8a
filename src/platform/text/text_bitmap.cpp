/*
 * Blends shaped glyphs into a CPU image, taking their coverage from the glyph atlas. For each
 * glyph the atlas gives a rectangle and bearings, which are turned into a target position, clipped
 * pixel by pixel and composited over what is there. Alpha8 targets keep only the combined alpha,
 * while Rgba8 targets also mix the colour. The drawing code relies on the pixel vector matching
 * width, height and format, which the make functions set up and render_text_to_bitmap checks
 * first.
 */
#include "platform/text/text_bitmap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/check.h"
#include "platform/core/log.h"

namespace afus {
namespace {

// Clamps first so the cast cannot overflow, then rounds to nearest: 0.5 gives 127.5, which becomes
// 128.
std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

TextBitmap TextBitmap::make_alpha(int width, int height) {
    TextBitmap b;
    // A negative size becomes 0, giving an empty bitmap instead of a huge unsigned count below.
    b.width = std::max(width, 0);
    b.height = std::max(height, 0);
    b.format = Format::Alpha8;
    b.pixels.assign(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height), 0);
    return b;
}

TextBitmap TextBitmap::make_rgba(int width, int height) {
    TextBitmap b;
    b.width = std::max(width, 0);
    b.height = std::max(height, 0);
    b.format = Format::Rgba8;
    b.pixels.assign(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * 4, 0);
    return b;
}

std::uint8_t TextBitmap::alpha_at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    return format == Format::Rgba8 ? pixels[i * 4 + 3] : pixels[i];
}

void render_text_to_bitmap(GlyphAtlas& atlas, const ShapedText& text, TextBitmap& target, Vec2 origin, Color color) {
    const std::size_t channels = static_cast<std::size_t>(target.channels());
    AFUS_FAIL_SOFT(
        target.pixels.size() == static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height) * channels,
        "bitmap of " + std::to_string(target.width) + "x" + std::to_string(target.height) + " has " +
            std::to_string(target.pixels.size()) + " bytes; nothing drawn");
    const float colour_alpha = std::clamp(color.a, 0.0f, 1.0f);
    const std::uint8_t rgb[3] = {to_byte(color.r), to_byte(color.g), to_byte(color.b)};

    for (const PositionedGlyph& glyph : text.glyphs) {
        // Each glyph is copied out before the next is asked for: a full atlas
        // may clear itself inside find_or_add, voiding earlier rectangles.
        const AtlasGlyph placed = atlas.find_or_add(glyph.font, glyph.glyph, glyph.pixel_size);
        if (!placed.valid || placed.rect.empty()) continue;
        const std::span<const std::uint8_t> pixels = atlas.pixels();  // may have moved when the atlas grew
        // The pen is rounded before the whole-pixel bearing is added. y points down while
        // bearing_y counts up, so it is subtracted below: origin 10 plus pen 12.4 rounds to 22,
        // and a bearing of 9 puts the top row at 13.
        const int left = static_cast<int>(std::lround(origin.x + glyph.pen.x)) + placed.bearing_x;
        const int top = static_cast<int>(std::lround(origin.y + glyph.pen.y)) - placed.bearing_y;
        for (int y = 0; y < placed.rect.height; ++y) {
            const int ty = top + y;
            // Clipping happens per row and per pixel, so a glyph partly outside still draws its
            // visible part.
            if (ty < 0 || ty >= target.height) continue;
            for (int x = 0; x < placed.rect.width; ++x) {
                const int tx = left + x;
                if (tx < 0 || tx >= target.width) continue;
                // Rows are atlas.width() apart, not rect.width, since the glyph is a window into
                // the shared bitmap.
                const std::uint8_t coverage =
                    pixels[static_cast<std::size_t>(placed.rect.y + y) * static_cast<std::size_t>(atlas.width()) +
                           static_cast<std::size_t>(placed.rect.x + x)];
                if (coverage == 0) continue;
                const float a = static_cast<float>(coverage) / 255.0f * colour_alpha;
                std::uint8_t* out = target.pixels.data() +
                                    (static_cast<std::size_t>(ty) * static_cast<std::size_t>(target.width) +
                                     static_cast<std::size_t>(tx)) * channels;
                if (channels == 1) {
                    const float d = static_cast<float>(out[0]) / 255.0f;
                    // Only the colour's alpha matters here. With a = 0.5 over a stored 51 (0.2),
                    // the result is 0.5 + 0.2 * 0.5 = 0.6, stored as 153.
                    out[0] = to_byte(a + d * (1 - a));
                    continue;
                }
                // Straight alpha "over".
                const float da = static_cast<float>(out[3]) / 255.0f;
                const float oa = a + da * (1 - a);
                for (int c = 0; c < 3; ++c) {
                    const float s = static_cast<float>(rgb[c]) / 255.0f;
                    const float d = static_cast<float>(out[c]) / 255.0f;
                    // Dividing by oa turns the weighted sum back into straight colour: white at a
                    // = 0.5 over a fully transparent pixel stays 255 instead of darkening to 128.
                    // oa is 0 when both alphas are 0, hence the guard.
                    out[c] = to_byte(oa > 0 ? (s * a + d * da * (1 - a)) / oa : 0);
                }
                out[3] = to_byte(oa);
            }
        }
    }
}

}  // namespace afus
