// Materials: how a surface is lit and blended.
//
// One shader serves every surface: flat lighting from the scene's lights,
// a main texture and an optional detail texture (each with its own scale and
// offset, which scroll water and parallax backgrounds), an emission colour,
// and the blending settings.
//
// Renderers share a Material through std::shared_ptr; Renderer::material()
// gives a renderer its own copy on first use, so a change reaches only it.
//
// Named properties: scene data and game code written against mainstream
// engines set properties by name ("_Color", "_Mode", "_SrcBlend", keywords
// such as "_ALPHABLEND_ON"). Those names are accepted here and mapped onto the
// fields below; set_transparent() is the direct switch to alpha blending.
//
// Textures are named as everywhere in scenes: a built-in name ("white",
// "checker", "water", "grid", "noise", "stripes", "particle", or a background
// layer's skyline: "hills", "peaks", "terraces", "trees", "ruins",
// "battlements", "colonnade") or "asset:PATH"
// for a PNG under content/.
//
// Index: BlendFactor, Material (settings, switches, named properties).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace afus {

// Numbered as mainstream engines number them, because saved materials and the
// hit-flash fade set them as plain integers ("_SrcBlend" = 5).
enum class BlendFactor {
    Zero = 0, One = 1, DstColor = 2, SrcColor = 3, OneMinusDstColor = 4, SrcAlpha = 5,
    OneMinusSrcColor = 6, DstAlpha = 7, OneMinusDstAlpha = 8, SrcAlphaSaturate = 9, OneMinusSrcAlpha = 10,
};

inline constexpr int kRenderQueueGeometry = 2000;
inline constexpr int kRenderQueueTransparent = 3000;

struct TextureSlot {
    std::string texture;     // empty: none (the main slot then samples white)
    Vec2 scale{1, 1};        // repeats across the surface
    Vec2 offset{0, 0};       // in texture widths
    Vec2 scroll{0, 0};       // texture widths per second of scaled time, added to offset when drawn
    bool operator==(const TextureSlot&) const = default;
};

class Material {
public:
    Material() = default;
    // Settings copied, name kept; the copy is independent.
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    // ---------------------------------------------------------------- settings
    std::string name = "Default";
    Color color = Color::white();      // multiplies the texture; alpha used when blending
    Color emission = Color::black();   // added after lighting (rgb)
    TextureSlot main_texture;          // "_MainTex"
    TextureSlot detail_texture;        // "_DetailAlbedoMap": multiplies the main one, x2
    bool lit = true;                   // false: colour and texture only (signs, sky strips)
    bool double_sided = false;
    BlendFactor src_blend = BlendFactor::One;   // "_SrcBlend"
    BlendFactor dst_blend = BlendFactor::Zero;  // "_DstBlend"
    bool depth_write = true;                    // "_ZWrite"
    int render_queue = kRenderQueueGeometry;    // drawn in this order; >= 2500 sorted back to front

    // ---------------------------------------------------------------- switches
    // Alpha blending on (source alpha over) or back to opaque, with every
    // setting that goes with it: factors, depth writes, queue and keywords.
    void set_transparent(bool on);
    bool blends() const { return !(src_blend == BlendFactor::One && dst_blend == BlendFactor::Zero); }
    bool is_transparent() const { return blends() || render_queue >= 2500; }

    // ---------------------------------------------------------------- named properties
    // Unknown names are remembered (get_* reads them back) but change nothing
    // drawn; that is what a shader without the property would do.
    void set_float(std::string_view property, float value);
    void set_int(std::string_view property, int value) { set_float(property, static_cast<float>(value)); }
    float get_float(std::string_view property) const;
    int get_int(std::string_view property) const { return static_cast<int>(get_float(property)); }
    bool has_property(std::string_view property) const;
    void set_color(std::string_view property, Color value);  // "_Color", "_EmissionColor"
    Color get_color(std::string_view property) const;
    void set_texture(std::string_view property, std::string texture);  // "_MainTex", "_DetailAlbedoMap"
    std::string get_texture(std::string_view property) const;
    bool has_texture(std::string_view property) const { return !get_texture(property).empty(); }
    void set_texture_offset(std::string_view property, Vec2 offset);
    Vec2 get_texture_offset(std::string_view property) const;
    void set_texture_scale(std::string_view property, Vec2 scale);
    Vec2 get_texture_scale(std::string_view property) const;

    // Keywords are kept as a set; "_ALPHABLEND_ON" and "_ALPHAPREMULTIPLY_ON"
    // also switch the blend factors when no explicit factors were set since.
    void enable_keyword(std::string_view keyword);
    void disable_keyword(std::string_view keyword);
    bool is_keyword_enabled(std::string_view keyword) const;

private:
    TextureSlot* slot(std::string_view property);
    const TextureSlot* slot(std::string_view property) const;

    float mode_ = 0;  // "_Mode": 0 opaque, 1 cut-out, 2 fade, 3 transparent (kept for reading back)
    std::vector<std::string> keywords_;
    std::vector<std::pair<std::string, float>> other_floats_;
};

// The material every renderer starts from: white, lit, opaque.
std::shared_ptr<const Material> default_material();

}  // namespace afus

namespace afus {

// A material file under content/ (JSON, comments allowed):
//   { "color": [r, g, b, a], "emission": [r, g, b], "lit": true, "doubleSided": false,
//     "mainTexture": "water", "mainTextureScale": [x, y], "mainTextureOffset": [x, y],
//     "mainTextureScroll": [x, y], "detailTexture": ..., "detailTextureScale": ...,
//     "detailTextureOffset": ..., "detailTextureScroll": ..., "transparent": false,
//     "renderQueue": 2000 }
// Every field is optional. Loaded once per path and shared; nothing on error,
// with the file and the field in `error`.
std::shared_ptr<const Material> load_material_asset(std::string_view asset_path, std::string& error);

}  // namespace afus
