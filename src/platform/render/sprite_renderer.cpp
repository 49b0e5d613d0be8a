/*
 * Presets a mesh renderer as an unlit, transparent quad whose picture lives in the inherited
 * texture field.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/reflect.h"

namespace afus {

AFUS_DEFINE_COMPONENT(SpriteRenderer)

void SpriteRenderer::describe(Describe<SpriteRenderer>& d) {
    d.property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::set_sprite);
}

SpriteRenderer::SpriteRenderer() {
    set_mesh_name("quad");
    transparent = true;
    lit = false;
}

void SpriteRenderer::set_sprite(AssetRef picture) {
    texture = std::move(picture);
    // A material already built would otherwise stay in use.
    reset_material();
}

}  // namespace afus
