// SpriteRenderer: a flat picture in the world (hint arrows, signs): a quad
// drawn unlit and alpha-blended, tinted by its colour, whose alpha fades it.
// Everything else is MeshRenderer's; "sprite" names the picture.
#pragma once

#include "platform/render/mesh_renderer.h"

namespace afus {

class SpriteRenderer : public MeshRenderer {
    AFUS_COMPONENT(SpriteRenderer, MeshRenderer)
    static void describe(Describe<SpriteRenderer>& d);

    SpriteRenderer();

    AssetRef sprite() const { return texture; }
    void set_sprite(AssetRef picture);
};

}  // namespace afus
