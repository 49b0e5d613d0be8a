// The navigation module, for game code: include this one header.
//
//   NavigationSystem   the mesh of the loaded scene (built from its static
//                      colliders, cached across reloads) and path queries
//   NavigationAgent    walks its object along a path on the mesh
//   NavigationSurface  marks an object's colliders in or out of the mesh
//
// register_navigation_components() makes the components known to scene
// files; call it once at start-up, before the first scene loads.
//
// Include policy: game code includes navigation.h or the component's own
// header; navigation_local.h is private to the module.
#pragma once

#include "platform/navigation/navigation_agent.h"
#include "platform/navigation/navigation_surface.h"
#include "platform/navigation/navigation_system.h"

namespace afus {

void register_navigation_components();

}  // namespace afus
