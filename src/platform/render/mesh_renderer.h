// MeshRenderer: draws a mesh with a material at its object's transform.
//
// Scene fields:
//   mesh      "box", "sphere", "capsule", "cylinder", "plane", "quad", or
//             "asset:PATH.obj"; empty draws nothing
//   material  "asset:PATH" of a material file; empty: the default material
//   (texture names: material.h)
//   color     tint multiplied with the material's colour (white)
//   texture, textureScale, textureOffset, textureScroll, emission, lit,
//   transparent
//             inline material settings, applied over the material file when
//             the renderer's material is first built (a scene needs no
//             material file for a coloured or scrolling surface)
//   skinned   marks the character's body parts, which the camera rig hides
//             when it comes too close; drawn like any other mesh
//   shadowCastingMode, receiveShadows (Renderer)
//
// Game code may swap in a runtime mesh (set_mesh) and change it every frame.
#pragma once

#include <memory>
#include <string>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace afus {

class MeshRenderer : public Renderer {
    AFUS_COMPONENT(MeshRenderer, Renderer)
    static void describe(Describe<MeshRenderer>& d);

    // ---- settings (inline material settings: read when the material is built)
    AssetRef texture;                // main texture; empty keeps the material's
    Vec2 texture_scale{1, 1};        // "textureScale"
    Vec2 texture_offset{0, 0};       // "textureOffset"
    Vec2 texture_scroll{0, 0};       // "textureScroll", texture widths per second
    Color emission = Color::black(); // added to the material's emission
    bool lit = true;
    bool transparent = false;        // alpha blending
    bool skinned = false;

    // ---- mesh
    std::string mesh_name() const { return mesh_name_; }
    void set_mesh_name(std::string name);   // resolved on next use; errors logged once
    void set_mesh(std::shared_ptr<Mesh> mesh);  // a runtime mesh; the name is cleared
    // The mesh to draw, or null (none, or a name that did not resolve).
    const std::shared_ptr<Mesh>& mesh();

    // ---- the same as scene fields
    AssetRef mesh_asset() const { return {mesh_name_}; }
    void set_mesh_asset(AssetRef a) { set_mesh_name(std::move(a.path)); }
    AssetRef material_asset() const { return {material_name_}; }
    void set_material_asset(AssetRef a) { set_material_name(std::move(a.path)); }

    // ---- material settings by field
    std::string material_name() const { return material_name_; }
    void set_material_name(std::string name);  // rebuilds the material on next use
    Color color() const { return color_; }
    void set_color(Color c);                   // applies to the built material too

protected:
    std::shared_ptr<Material> make_initial_material() override;

private:
    std::string mesh_name_;
    std::string material_name_;
    Color color_ = Color::white();
    Color base_color_ = Color::white();  // the material file's colour, which color_ tints
    std::shared_ptr<Mesh> mesh_;
    bool mesh_resolved_ = false;
    bool runtime_mesh_ = false;
};

}  // namespace afus
