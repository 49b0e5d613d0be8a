/*
 * Registers the module's component types in one call, the base Renderer ahead of MeshRenderer,
 * which derives from it.
 */
#include "platform/render/render.h"

namespace afus {

void register_render_components() {
    register_component<Renderer>();
    register_component<MeshRenderer>();
    register_component<SpriteRenderer>();
    register_component<LineRenderer>();
    register_component<ParticleSystem>();
    register_component<Camera>();
    register_component<CameraImageEffect>();
    register_component<Light>();
    register_component<Atmosphere>();
}

}  // namespace afus
