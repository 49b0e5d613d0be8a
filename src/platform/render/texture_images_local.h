// CPU images for textures: the built-in procedural ones and PNG files.
// Plain data, so tests check them without a GPU.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace afus {

// RGBA8, rows from the bottom (texture coordinate v = 0 is row 0), as OpenGL
// reads an upload.
struct CpuImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
};

// "white", "checker", "grid", "water", "noise", "stripes", "particle". Each tiles
// seamlessly and is mostly light, so a material's colour decides the surface's
// colour and the texture only adds detail. Nothing for other names.
// Skylines for background layers, opaque below and clear above, repeating
// along u: "hills", "peaks", "terraces", "trees", "ruins", "battlements",
// "colonnade".
std::optional<CpuImage> make_builtin_texture(std::string_view name);

// "asset:PATH.png" (or a plain path) under content/. Nothing on error, with
// the name and the reason in `error`.
std::optional<CpuImage> load_png_asset(std::string_view name, std::string& error);

// The next mipmap level: half the size (at least 1 x 1), each texel the
// rounded mean of the 2 x 2 it covers (an odd last row or column repeats).
// Made on the CPU because the software renderer builds mipmaps by drawing,
// and its first draw compiles a pipeline: a tenth of a second at start-up.
CpuImage half_size_image(const CpuImage& image);

}  // namespace afus
