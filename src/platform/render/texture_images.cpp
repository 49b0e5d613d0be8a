#include "platform/render/texture_images_local.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/content.h"
#include "platform/core/math.h"
#include "platform/render/render_assets_local.h"

namespace afus {
namespace {

std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

template <class F>
CpuImage generate(int size, F&& shade) {
    CpuImage img;
    img.width = img.height = size;
    img.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sample at pixel centres, in 0..1 across the tile.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            Color c = shade(u, v);
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                         static_cast<std::size_t>(x)) * 4];
            p[0] = to_byte(c.r);
            p[1] = to_byte(c.g);
            p[2] = to_byte(c.b);
            p[3] = to_byte(c.a);
        }
    return img;
}

// Tileable value noise on a `cells` x `cells` lattice.
float lattice(int x, int y, int cells) {
    x = ((x % cells) + cells) % cells;
    y = ((y % cells) + cells) % cells;
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float value_noise(float u, float v, int cells) {
    float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = lattice(xi, yi, cells), b = lattice(xi + 1, yi, cells);
    float c = lattice(xi, yi + 1, cells), d = lattice(xi + 1, yi + 1, cells);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

Color grey(float g) { return {g, g, g, 1}; }

// ---- skylines for background layers
// A layer is a wide quad set back behind the level: opaque below a skyline,
// clear above it, so one draw gives a whole row of hills, trees or towers.
// Every skyline repeats with u, and the shapes stay clear of the top edge so
// a tile never bleeds into the next one above (textures repeat both ways).

float triangle_wave(float x) { return 1 - std::abs(2 * (x - std::floor(x)) - 1); }  // 0 at whole x, 1 halfway
float fraction(float x) { return x - std::floor(x); }

// Opaque below `height` (0..1 of the tile), with a soft edge about a texel wide.
Color silhouette(float u, float v, float height, int size) {
    float edge = std::clamp((height - v) * static_cast<float>(size) * 0.7f + 0.5f, 0.0f, 1.0f);
    float g = 0.84f + 0.10f * value_noise(u, v, 8) + 0.06f * (1 - v);
    return {g, g, g, edge};
}

float hills_height(float u) {
    return 0.42f + 0.16f * std::sin(2 * kPi * u) + 0.08f * std::sin(2 * kPi * (3 * u + 0.3f)) +
           0.06f * (value_noise(u, 0.5f, 6) - 0.5f);
}

float peaks_height(float u) {
    return 0.22f + 0.46f * triangle_wave(2 * u + 0.15f) * (0.7f + 0.3f * triangle_wave(u)) +
           0.12f * triangle_wave(7 * u) + 0.05f * value_noise(u, 0.25f, 16);
}

// Stepped benches of a quarry face: flat tops at a few levels.
float terraces_height(float u) {
    float step = std::floor(value_noise(u, 0.75f, 5) * 5) / 5;
    return 0.25f + 0.5f * step;
}

// Round crowns on trunks over a band of undergrowth; five trees a tile.
float trees_alpha(float u, float v, int size) {
    float a = v < 0.14f + 0.03f * std::sin(2 * kPi * 4 * u) ? 1.0f : 0.0f;
    for (int i = 0; i < 5; ++i) {
        float fi = static_cast<float>(i);
        float cu = (fi + 0.5f) / 5 + 0.04f * std::sin(fi * 2.3f);
        float cv = 0.46f + 0.12f * std::sin(fi * 1.7f + 0.4f);
        float r = 0.075f + 0.025f * std::sin(fi * 3.1f + 1.0f);
        float du = fraction(u - cu + 0.5f) - 0.5f;  // wraps, so crowns cross the seam
        float d = std::sqrt(du * du + (v - cv) * (v - cv) * 0.45f);
        a = std::max(a, std::clamp((r - d) * static_cast<float>(size) * 0.7f + 0.5f, 0.0f, 1.0f));
        if (std::abs(du) < 0.012f && v < cv) a = 1;
    }
    return a;
}

// Broken walls and columns of a fallen building.
float ruins_height(float u) {
    float wall = 0.22f + 0.18f * std::floor(value_noise(u, 0.1f, 12) * 3) / 3;
    const float columns[] = {0.08f, 0.3f, 0.46f, 0.71f, 0.88f};
    const float tops[] = {0.72f, 0.55f, 0.8f, 0.46f, 0.64f};
    for (int i = 0; i < 5; ++i)
        if (std::abs(u - columns[i]) < 0.025f) wall = std::max(wall, tops[i]);
    return wall;
}

// A fortress wall with merlons, and a tower with its own every half tile.
float battlements_height(float u) {
    float t = fraction(u * 2);
    bool tower = t > 0.1f && t < 0.26f;
    float top = tower ? 0.8f : 0.52f;
    float merlon = fraction(u * (tower ? 24.0f : 16.0f));
    return merlon < 0.5f ? top + 0.05f : top;
}

// Pillars with arches between them, as a temple's aisle seen across the nave.
float colonnade_alpha(float u, float v) {
    float x = fraction(u * 4);  // four bays a tile
    float dx = std::min(x, 1 - x);
    if (v > 0.9f) return 0;
    if (dx < 0.09f) return 1;                            // a pillar
    if (v > 0.82f) return 1;                             // the entablature
    if (v < 0.06f) return 1;                             // the floor's step
    float ax = (x - 0.5f) / 0.41f, ay = (v - 0.58f) / 0.24f;
    return v > 0.58f && ax * ax + ay * ay > 1 ? 1.0f : 0.0f;  // the arch's spandrels
}

}  // namespace

std::optional<CpuImage> make_builtin_texture(std::string_view name) {
    if (name == "white") return generate(4, [](float, float) { return Color::white(); });
    if (name == "checker")
        return generate(64, [](float u, float v) {
            bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 == 1;
            return grey(odd ? 0.82f : 1.0f);
        });
    if (name == "grid")
        return generate(64, [](float u, float v) {
            float du = std::min(u, 1 - u) * 64, dv = std::min(v, 1 - v) * 64;
            return grey(std::min(du, dv) < 1.5f ? 0.7f : 1.0f);
        });
    if (name == "water")
        return generate(128, [](float u, float v) {
            // Whole numbers of waves across the tile, so it repeats without a seam.
            float w = std::sin((u * 3 + std::sin(v * 2 * kPi) * 0.15f) * 2 * kPi) * 0.5f +
                      std::sin((v * 2 + u) * 2 * kPi) * 0.3f + value_noise(u, v, 8) * 0.4f;
            float crest = std::clamp((w - 0.55f) * 3.0f, 0.0f, 1.0f);
            return Color(0.70f + 0.30f * crest, 0.80f + 0.20f * crest, 0.90f + 0.10f * crest, 1);
        });
    if (name == "noise")
        return generate(64, [](float u, float v) {
            return grey(0.78f + 0.14f * value_noise(u, v, 8) + 0.08f * value_noise(u, v, 16));
        });
    if (name == "stripes")
        return generate(64, [](float u, float) { return grey(static_cast<int>(u * 8) % 2 ? 0.8f : 1.0f); });
    if (name == "particle")
        return generate(32, [](float u, float v) {
            float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
            float a = std::clamp(1 - d, 0.0f, 1.0f);
            return Color(1, 1, 1, a * a * (3 - 2 * a));
        });
    // Skylines for background layers (opaque below, clear above).
    constexpr int kLayer = 128;
    if (name == "hills") return generate(kLayer, [](float u, float v) { return silhouette(u, v, hills_height(u), kLayer); });
    if (name == "peaks") return generate(kLayer, [](float u, float v) { return silhouette(u, v, peaks_height(u), kLayer); });
    if (name == "terraces")
        return generate(kLayer, [](float u, float v) { return silhouette(u, v, terraces_height(u), kLayer); });
    if (name == "ruins") return generate(kLayer, [](float u, float v) { return silhouette(u, v, ruins_height(u), kLayer); });
    if (name == "battlements")
        return generate(kLayer, [](float u, float v) { return silhouette(u, v, battlements_height(u), kLayer); });
    if (name == "trees")
        return generate(kLayer, [](float u, float v) {
            Color c = silhouette(u, v, 1, kLayer);
            c.a = trees_alpha(u, v, kLayer);
            return c;
        });
    if (name == "colonnade")
        return generate(kLayer, [](float u, float v) {
            Color c = silhouette(u, v, 1, kLayer);
            c.a = colonnade_alpha(u, v);
            return c;
        });
    return std::nullopt;
}

std::optional<CpuImage> load_png_asset(std::string_view name, std::string& error) {
    const std::string path(strip_asset_prefix(name));
    std::optional<std::string> full = resolve_asset_path(path);
    if (!full) {
        error = "texture \"" + std::string(name) + "\": no such built-in texture or file under the content folder";
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(full->c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = "texture \"" + std::string(name) + "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return std::nullopt;
    }
    CpuImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Files list rows from the top; textures want the bottom row first.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&img.rgba[static_cast<std::size_t>(h - 1 - y) * row], data + static_cast<std::size_t>(y) * row, row);
    stbi_image_free(data);
    return img;
}

CpuImage half_size_image(const CpuImage& image) {
    CpuImage half;
    if (image.empty()) return half;
    half.width = std::max(image.width / 2, 1);
    half.height = std::max(image.height / 2, 1);
    half.rgba.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) * 4);
    auto at = [&](int x, int y, int c) {
        x = std::min(x, image.width - 1);
        y = std::min(y, image.height - 1);
        return static_cast<int>(
            image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4 +
                       static_cast<std::size_t>(c)]);
    };
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int c = 0; c < 4; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                at(2 * x + 1, 2 * y + 1, c);
                const int mean = (sum + 2) / 4;  // nearest, halves up
                half.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(half.width) + static_cast<std::size_t>(x)) * 4 +
                          static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(mean);
            }
    return half;
}

}  // namespace afus
