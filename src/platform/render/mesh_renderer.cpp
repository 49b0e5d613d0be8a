/*
 * Turns a component's described settings into the mesh and material it draws with. A mesh name is
 * only stored when set and is looked up on the first mesh() call, whereas set_mesh() supplies a
 * finished mesh and bypasses the lookup. The material starts as a private clone of a material file
 * or the default, with the component's own settings laid over it. Later colour changes go straight
 * to that clone.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/render_assets_local.h"

namespace afus {

AFUS_DEFINE_COMPONENT(MeshRenderer)

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
    d.property("mesh", &MeshRenderer::mesh_asset, &MeshRenderer::set_mesh_asset)
        .property("material", &MeshRenderer::material_asset, &MeshRenderer::set_material_asset)
        .property("color", &MeshRenderer::color, &MeshRenderer::set_color)
        .field("texture", &MeshRenderer::texture)
        .field("textureScale", &MeshRenderer::texture_scale)
        .field("textureOffset", &MeshRenderer::texture_offset)
        .field("textureScroll", &MeshRenderer::texture_scroll)
        .field("emission", &MeshRenderer::emission)
        .field("lit", &MeshRenderer::lit)
        .field("transparent", &MeshRenderer::transparent)
        .field("skinned", &MeshRenderer::skinned);
}

void MeshRenderer::set_mesh_name(std::string name) {
    mesh_name_ = std::move(name);
    mesh_.reset();
    mesh_resolved_ = false;
    runtime_mesh_ = false;
}

// A null mesh also counts as resolved, so mesh() then returns null without a lookup or an error.
void MeshRenderer::set_mesh(std::shared_ptr<Mesh> mesh) {
    mesh_name_.clear();
    mesh_ = std::move(mesh);
    mesh_resolved_ = true;
    runtime_mesh_ = true;
}

const std::shared_ptr<Mesh>& MeshRenderer::mesh() {
    if (mesh_resolved_) return mesh_;
    // Set before the lookup so that a bad name is logged once, not on each call; set_mesh_name()
    // clears it.
    mesh_resolved_ = true;
    if (mesh_name_.empty()) return mesh_;
    if (auto builtin = builtin_mesh_from_name(mesh_name_)) {
        mesh_ = builtin_mesh(*builtin);
        return mesh_;
    }
    std::string error;
    mesh_ = load_mesh_asset(mesh_name_, error);
    if (!mesh_)
        log_error("MeshRenderer on \"" + object().path() + "\": field \"mesh\": " + error + "; nothing drawn");
    return mesh_;
}

void MeshRenderer::set_material_name(std::string name) {
    material_name_ = std::move(name);
    reset_material();
}

void MeshRenderer::set_color(Color c) {
    color_ = c;
    // Once built, the tint goes straight onto the renderer's own material.
    if (has_material()) material()->color = base_color_ * c;
}

std::shared_ptr<Material> MeshRenderer::make_initial_material() {
    std::shared_ptr<Material> m;
    if (!material_name_.empty()) {
        std::string error;
        if (auto file = load_material_asset(strip_asset_prefix(material_name_), error))
            m = file->clone();
        else
            log_error("MeshRenderer on \"" + object().path() + "\": field \"material\": " + error +
                      "; using the default material");
    }
    if (!m) m = default_material()->clone();
    // Kept untinted so set_color() does not compound: with a base of 0.5, a tint of 0.5 gives 0.25
    // and a later tint of 1 returns to 0.5.
    base_color_ = m->color;
    m->color = base_color_ * color_;
    if (!texture.empty()) m->main_texture.texture = texture.path;
    // A value equal to the default counts as not set, so a file's scale of 4 x 4 survives a
    // component left at 1 x 1.
    if (!(texture_scale == Vec2{1, 1})) m->main_texture.scale = texture_scale;
    if (!(texture_offset == Vec2{0, 0})) m->main_texture.offset = texture_offset;
    if (!(texture_scroll == Vec2{0, 0})) m->main_texture.scroll = texture_scroll;
    m->emission = m->emission + Color(emission.r, emission.g, emission.b, 0);
    // These two work one way: lit = true does not relight an unlit material file, nor does
    // transparent = false make a blended one opaque.
    if (!lit) m->lit = false;
    if (transparent) m->set_transparent(true);
    return m;
}

}  // namespace afus
