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
std::optional<CpuImage> make_builtin_texture(std::string_view name);

// "asset:PATH.png" (or a plain path) under content/. Nothing on error, with
// the name and the reason in `error`.
std::optional<CpuImage> load_png_asset(std::string_view name, std::string& error);

}  // namespace afus
