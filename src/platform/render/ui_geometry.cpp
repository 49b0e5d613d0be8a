/*
 * Turns a list of UI items into one flat run of triangle vertices plus batches that say which
 * range draws with which texture. build() walks the items in order and sends each to add_rect() or
 * add_text(); both append vertices first and then grow or open a batch through batch_for(). Glyphs
 * and flat shapes sample the shared atlas, so they can share a batch. Positions have y growing
 * upward.
 */
#include "platform/render/ui_geometry_local.h"

#include <algorithm>
#include <cmath>

namespace afus {
namespace {

// Looks only at the last batch, because joining an earlier one would change which item is drawn on
// top: glyphs, picture, glyphs stays three batches. `at` is used only when a batch is opened, and
// the caller adds the vertex count.
SpriteBatch& batch_for(std::vector<SpriteBatch>& b, SpriteBatch::Source source, const std::string& texture,
                       std::uint32_t at) {
    if (!b.empty() && b.back().source == source && (source != SpriteBatch::Source::Texture || b.back().texture == texture))
        return b.back();
    SpriteBatch nb;
    nb.source = source;
    if (source == SpriteBatch::Source::Texture) nb.texture = texture;
    nb.first = at;
    b.push_back(std::move(nb));
    return b.back();
}

HorizontalAlignment to_horizontal(int a) {
    return a == 1 ? HorizontalAlignment::Centre : (a == 2 ? HorizontalAlignment::Right : HorizontalAlignment::Left);
}

VerticalAlignment to_vertical(int a) {
    return a == 1 ? VerticalAlignment::Middle : (a == 2 ? VerticalAlignment::Bottom : VerticalAlignment::Top);
}

// Where a ray from the rectangle's centre at `angle` (radians, 0 along +x,
// counter-clockwise) leaves the rectangle.
Vec2 rect_edge_at(Vec2 centre, Vec2 half, float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    // A ray almost parallel to an axis never reaches the sides across that axis; the huge distance
    // lets the other axis win and avoids dividing by zero.
    float tx = std::fabs(dx) > 1e-6f ? half.x / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? half.y / std::fabs(dy) : 1e30f;
    // The nearer side is where the ray leaves. With half = (50, 20) and angle 0, tx is 50 and ty
    // is 1e30, so the point is 50 right of the centre.
    float t = std::min(tx, ty);
    return {centre.x + dx * t, centre.y + dy * t};
}

}  // namespace

void append_quad(std::vector<SpriteVertex>& v, const Vec3 (&p)[4], const Vec2 (&uv)[4], Color color) {
    // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners must be given
    // in order around the quad.
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) v.push_back({p[i], uv[i], color});
}

UiGeometry::UiGeometry(FontLibrary& fonts, ShapedTextCache& shaped, GlyphAtlas& atlas, std::string content_dir)
    : fonts_(fonts), shaped_(shaped), atlas_(atlas), content_dir_(std::move(content_dir)) {}

void UiGeometry::build(std::span<const UiDrawItem> items, std::vector<SpriteVertex>& vertices,
                       std::vector<SpriteBatch>& batches) {
    // A full atlas clears itself while glyphs are added, voiding rectangles
    // placed earlier in the same pass; the second pass finds them all in place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        vertices.clear();
        batches.clear();
        // Compared after the pass: an unchanged generation means the texture coordinates already
        // written still point at their glyphs.
        const std::uint32_t generation = atlas_.generation();
        for (const UiDrawItem& item : items) {
            if (item.kind == UiDrawItem::Kind::Text)
                add_text(item, vertices, batches);
            else
                add_rect(item, vertices, batches);
        }
        if (atlas_.generation() == generation) break;
    }
}

void UiGeometry::add_rect(const UiDrawItem& item, std::vector<SpriteVertex>& v, std::vector<SpriteBatch>& b) {
    if (item.color.a <= 0) return;
    const Vec2 lo = item.min, hi = item.max;
    const Vec2 size = hi - lo;
    // Also protects the divisions by size in uv_of below.
    if (size.x <= 0 || size.y <= 0) return;
    // Untextured shapes sample the glyph atlas's solid texel: white, as a
    // flat texture would be, and in the same batch as the text around them.
    const bool flat = item.texture.empty();
    const auto source = flat ? SpriteBatch::Source::Glyphs : SpriteBatch::Source::Texture;
    const PixelRect solid = atlas_.solid_texel();
    // The middle of the texel, in atlas texels; picture coordinates run 0 to 1 instead.
    const Vec2 solid_uv{static_cast<float>(solid.x) + 0.5f, static_cast<float>(solid.y) + 0.5f};
    const auto start = static_cast<std::uint32_t>(v.size());
    const float fill = std::clamp(item.fill_amount, 0.0f, 1.0f);
    // Measured against the whole rectangle, so a partial fill uncovers part of the picture rather
    // than squeezing all of it into the filled area.
    auto uv_of = [&](Vec2 p) { return flat ? solid_uv : Vec2{(p.x - lo.x) / size.x, (p.y - lo.y) / size.y}; };
    auto quad = [&](Vec2 a, Vec2 c) {  // a: bottom-left, c: top-right
        const Vec3 p[4] = {{a.x, a.y, 0}, {a.x, c.y, 0}, {c.x, c.y, 0}, {c.x, a.y, 0}};
        const Vec2 uv[4] = {uv_of(a), uv_of({a.x, c.y}), uv_of(c), uv_of({c.x, a.y})};
        append_quad(v, p, uv, item.color);
    };

    switch (item.fill_method) {
        case 1:  // horizontal
            if (fill <= 0) return;
            // Origin 1 fills from the right. For x from 0 to 200 and a fill of 0.25 it covers 150
            // to 200; other origins cover 0 to 50.
            if (item.fill_origin == 1)
                quad({hi.x - size.x * fill, lo.y}, hi);
            else
                quad(lo, {lo.x + size.x * fill, hi.y});
            break;
        case 2:  // vertical
            if (fill <= 0) return;
            // Origin 1 hangs the fill from the top edge; other origins grow it from the bottom.
            if (item.fill_origin == 1)
                quad({lo.x, hi.y - size.y * fill}, hi);
            else
                quad(lo, {hi.x, lo.y + size.y * fill});
            break;
        case 3: {  // radial, clockwise from the origin side
            if (fill <= 0) return;
            const Vec2 centre = (lo + hi) * 0.5f, half = size * 0.5f;
            static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
            const float a0 = kStart[std::clamp(item.fill_origin, 0, 3)];
            const float sweep = fill * 2 * kPi;
            // Corners must be vertices of the fan or the pie's edge would cut them off.
            float angles[6] = {0};
            // angles[0] stays 0, the start of the sweep; all entries are clockwise distances from
            // a0.
            std::size_t count = 1;
            const float corner = std::atan2(half.y, half.x);
            // Counter-clockwise from the top right, using the rectangle's real proportions, since
            // its corners lie at 45 degrees only when it is square.
            const float corners[4] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
            for (float c : corners) {
                // Clockwise distance from the start to this corner, in 0..2pi.
                float d = std::fmod(a0 - c + 4 * kPi, 2 * kPi);
                // Corners at the start or beyond the sweep add nothing. On a square filled 0.25
                // from the bottom, the sweep is pi/2: the bottom-left corner at pi/4 is kept and
                // the top-left at 3pi/4 is not, which leaves two triangles.
                if (d > 0 && d < sweep) angles[count++] = d;
            }
            angles[count++] = sweep;
            // At most six angles: an insertion sort (g++ 12 misreads std::sort on a small array).
            for (std::size_t i = 1; i < count; ++i)
                for (std::size_t j = i; j > 0 && angles[j] < angles[j - 1]; --j) std::swap(angles[j], angles[j - 1]);
            // One triangle for each neighbouring pair of angles, so the pairs must be in sorted
            // order to cover the pie without overlaps.
            for (std::size_t i = 0; i + 1 < count; ++i) {
                // Subtracted because the distances run clockwise while rect_edge_at measures
                // counter-clockwise.
                Vec2 e0 = rect_edge_at(centre, half, a0 - angles[i]);
                Vec2 e1 = rect_edge_at(centre, half, a0 - angles[i + 1]);
                v.push_back({{centre.x, centre.y, 0}, uv_of(centre), item.color});
                v.push_back({{e0.x, e0.y, 0}, uv_of(e0), item.color});
                v.push_back({{e1.x, e1.y, 0}, uv_of(e1), item.color});
            }
            break;
        }
        default:
            quad(lo, hi);
            break;
    }
    const auto added = static_cast<std::uint32_t>(v.size()) - start;
    // The batch is touched only once vertices exist, so an item that draws nothing neither opens
    // an empty batch nor splits the run around it.
    if (added) batch_for(b, source, item.texture, start).count += added;
}

void UiGeometry::add_text(const UiDrawItem& item, std::vector<SpriteVertex>& v, std::vector<SpriteBatch>& b) {
    if (item.text.empty() || item.color.a <= 0 || item.font_size <= 0) return;
    const Vec2 size = item.max - item.min;
    const FontChain& chain = fonts_.chain_for_font_asset(item.font, content_dir_);
    TextLayoutOptions options;
    options.pixel_size = item.font_size;
    options.box_width = std::max(size.x, 0.0f);
    options.box_height = std::max(size.y, 0.0f);
    options.wrap_width = item.wrap ? options.box_width : 0;
    options.horizontal = to_horizontal(item.align_h);
    options.vertical = to_vertical(item.align_v);
    std::shared_ptr<const ShapedText> shaped = shaped_.shape(chain, item.text, options);
    if (!shaped || shaped->empty()) return;

    const auto start = static_cast<std::uint32_t>(v.size());
    // Whole pixels: glyph bitmaps drawn between pixels come out blurred.
    const float box_left = std::round(item.min.x);
    // Layout measures down from the top of the box, which is max.y here.
    const float box_top = std::round(item.max.y);
    for (const PositionedGlyph& g : shaped->glyphs) {
        // Adding a glyph may clear the atlas; build() notices through the generation and runs the
        // pass again.
        const AtlasGlyph placed = atlas_.find_or_add(g.font, g.glyph, g.pixel_size);
        // Glyphs without pixels are skipped; the others keep their places because each carries its
        // own pen position.
        if (!placed.valid || placed.rect.empty()) continue;
        const float left = box_left + std::round(g.pen.x) + static_cast<float>(placed.bearing_x);
        // With box_top 100, pen.y 20 and bearing_y 15, the top is 95; a glyph 18 high then ends at
        // 77.
        const float top = box_top - (std::round(g.pen.y) - static_cast<float>(placed.bearing_y));
        const float right = left + static_cast<float>(placed.rect.width);
        const float bottom = top - static_cast<float>(placed.rect.height);
        const float u0 = static_cast<float>(placed.rect.x), u1 = u0 + static_cast<float>(placed.rect.width);
        const float t0 = static_cast<float>(placed.rect.y), t1 = t0 + static_cast<float>(placed.rect.height);
        const Vec3 p[4] = {{left, bottom, 0}, {left, top, 0}, {right, top, 0}, {right, bottom, 0}};
        // t0, the rectangle's first atlas row, goes to the top corners, because atlas rows run
        // downward while positions run upward.
        const Vec2 uv[4] = {{u0, t1}, {u0, t0}, {u1, t0}, {u1, t1}};
        append_quad(v, p, uv, item.color);
    }
    const auto added = static_cast<std::uint32_t>(v.size()) - start;
    if (added) batch_for(b, SpriteBatch::Source::Glyphs, {}, start).count += added;
}

}  // namespace afus
