/*
 * Keeps a material's state in plain fields and lets callers reach it by property name as well.
 * Known names are routed to blend, depth, queue, colour and texture fields, while other float
 * names go into a side list. Keywords are a separate list, yet enabling a blending keyword can
 * also change the blend factors. Because both routes meet in the same fields, a value set by name
 * and one set directly overwrite each other.
 */
#include "platform/render/material.h"

#include <algorithm>

namespace afus {
namespace {

bool is_main_texture(std::string_view p) { return p == "_MainTex" || p == "_BaseMap" || p == "mainTexture"; }
bool is_detail_texture(std::string_view p) { return p == "_DetailAlbedoMap" || p == "detailTexture"; }

// The fraction is cut off, so 5.9 selects factor 5; numbers outside 0 to 10, such as 11, fall back
// to One.
BlendFactor to_blend_factor(float v) {
    int i = static_cast<int>(v);
    return i >= 0 && i <= 10 ? static_cast<BlendFactor>(i) : BlendFactor::One;
}

}  // namespace

// Moves mode, factors, depth writing, queue and keywords together so that they agree. Both
// branches overwrite a render queue set earlier, so a custom queue has to be set after this call.
void Material::set_transparent(bool on) {
    if (on) {
        mode_ = 2;
        src_blend = BlendFactor::SrcAlpha;
        dst_blend = BlendFactor::OneMinusSrcAlpha;
        depth_write = false;
        render_queue = kRenderQueueTransparent;
        disable_keyword("_ALPHATEST_ON");
        disable_keyword("_ALPHAPREMULTIPLY_ON");
        // Added directly because the factors are already set above, leaving enable_keyword nothing
        // to switch.
        if (!is_keyword_enabled("_ALPHABLEND_ON")) keywords_.emplace_back("_ALPHABLEND_ON");
    } else {
        mode_ = 0;
        src_blend = BlendFactor::One;
        dst_blend = BlendFactor::Zero;
        depth_write = true;
        render_queue = kRenderQueueGeometry;
        disable_keyword("_ALPHABLEND_ON");
        disable_keyword("_ALPHAPREMULTIPLY_ON");
    }
}

// ---------------------------------------------------------------- named properties

void Material::set_float(std::string_view p, float v) {
    if (p == "_Mode") {
        // Only stores the number; unlike set_transparent it leaves factors, queue and keywords
        // alone.
        mode_ = v;
    } else if (p == "_SrcBlend") {
        src_blend = to_blend_factor(v);
    } else if (p == "_DstBlend") {
        dst_blend = to_blend_factor(v);
    } else if (p == "_ZWrite") {
        depth_write = v != 0;
    } else if (p == "renderQueue" || p == "_QueueOverride") {
        render_queue = static_cast<int>(v);
    } else {
        // Searching before appending keeps one entry per name.
        for (auto& [name, value] : other_floats_)
            if (name == p) {
                value = v;
                return;
            }
        other_floats_.emplace_back(std::string(p), v);
    }
}

// Reads the live fields, so a value may differ from the one set: "_ZWrite" set to 5 reads back as
// 1. A name never set gives 0.
float Material::get_float(std::string_view p) const {
    if (p == "_Mode") return mode_;
    if (p == "_SrcBlend") return static_cast<float>(src_blend);
    if (p == "_DstBlend") return static_cast<float>(dst_blend);
    if (p == "_ZWrite") return depth_write ? 1.0f : 0.0f;
    if (p == "renderQueue" || p == "_QueueOverride") return static_cast<float>(render_queue);
    for (const auto& [name, value] : other_floats_)
        if (name == p) return value;
    return 0;
}

bool Material::has_property(std::string_view p) const {
    static constexpr std::string_view kBuiltIn[] = {"_Mode", "_SrcBlend", "_DstBlend", "_ZWrite", "_Color",
                                                    "_EmissionColor", "_MainTex", "_DetailAlbedoMap"};
    for (std::string_view b : kBuiltIn)
        if (b == p) return true;
    // Other floats count as properties from their first set_float on.
    return std::any_of(other_floats_.begin(), other_floats_.end(), [&](const auto& e) { return e.first == p; });
}

void Material::set_color(std::string_view p, Color v) {
    if (p == "_EmissionColor")
        emission = v;
    else
        color = v;  // "_Color", "_BaseColor" and any other colour name: the one colour we have
}

Color Material::get_color(std::string_view p) const { return p == "_EmissionColor" ? emission : color; }

// Null means an unknown texture name: the setters then do nothing and the getters return defaults.
TextureSlot* Material::slot(std::string_view p) {
    if (is_main_texture(p)) return &main_texture;
    if (is_detail_texture(p)) return &detail_texture;
    return nullptr;
}

// The other overload only picks an address and writes nothing, and the result is const again.
const TextureSlot* Material::slot(std::string_view p) const { return const_cast<Material*>(this)->slot(p); }

void Material::set_texture(std::string_view p, std::string texture) {
    if (TextureSlot* s = slot(p)) s->texture = std::move(texture);
}

std::string Material::get_texture(std::string_view p) const {
    const TextureSlot* s = slot(p);
    return s ? s->texture : std::string();
}

void Material::set_texture_offset(std::string_view p, Vec2 offset) {
    if (TextureSlot* s = slot(p)) s->offset = offset;
}

Vec2 Material::get_texture_offset(std::string_view p) const {
    const TextureSlot* s = slot(p);
    return s ? s->offset : Vec2{};
}

void Material::set_texture_scale(std::string_view p, Vec2 scale) {
    if (TextureSlot* s = slot(p)) s->scale = scale;
}

Vec2 Material::get_texture_scale(std::string_view p) const {
    const TextureSlot* s = slot(p);
    // The fallback is 1, not 0, because a zero scale would squeeze the texture coordinates into a
    // single point.
    return s ? s->scale : Vec2{1, 1};
}

// ---------------------------------------------------------------- keywords

void Material::enable_keyword(std::string_view k) {
    // The check keeps the list free of duplicates. Factors that already blend are left as they
    // are, and depth writing and the queue are not touched here.
    if (!is_keyword_enabled(k)) keywords_.emplace_back(k);
    // A shader variant with the keyword blends; ours follows the factors, so
    // the keyword alone (no factors set by name) switches them as well.
    if (k == "_ALPHABLEND_ON" && !blends()) {
        src_blend = BlendFactor::SrcAlpha;
        dst_blend = BlendFactor::OneMinusSrcAlpha;
    } else if (k == "_ALPHAPREMULTIPLY_ON" && !blends()) {
        src_blend = BlendFactor::One;
        dst_blend = BlendFactor::OneMinusSrcAlpha;
    }
}

// Removing an absent keyword does nothing. The blend factors stay, so this alone does not make a
// material opaque again.
void Material::disable_keyword(std::string_view k) {
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), k), keywords_.end());
}

bool Material::is_keyword_enabled(std::string_view k) const {
    return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}

// Built on the first call and then shared by all callers, hence const: a change would show
// everywhere it is used.
std::shared_ptr<const Material> default_material() {
    static const std::shared_ptr<const Material> m = std::make_shared<Material>();
    return m;
}

}  // namespace afus
