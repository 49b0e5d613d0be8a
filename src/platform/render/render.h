// The render module's public face: cameras, lights, renderers, particles,
// materials, meshes, render textures, and the world's rendering phase.
//
// Game code includes the header of what it uses; this one gathers them all
// and registers the components for scene files.
//
// Include policy: game code includes render.h or the component's own header;
// *_local.h files are private to the module (GL stays behind them).
#pragma once

#include "platform/render/atmosphere.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_system.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

namespace afus {

// Makes Camera, Light, Atmosphere, MeshRenderer, LineRenderer, ParticleSystem (and the
// Renderer and CameraImageEffect bases) known to scene files by name.
void register_render_components();

}  // namespace afus
