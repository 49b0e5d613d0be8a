/*
 * Hands the camera component types to the platform in one call; a new camera component needs its
 * own line here before scene files can name it.
 */
#include "camera/register.h"

#include "camera/camera_effects.h"
#include "camera/camera_player.h"
#include "camera/cut_aways.h"

namespace afus {

void register_camera_components() {
    register_component<CameraPlayer>();
    // Effects.
    register_component<CameraShake>();
    register_component<TriggerShake>();
    register_component<PixelateCamera>();
    // Cut-aways.
    register_component<CameraAndKinematicWithList>();
    register_component<gfgfgfg>();
    register_component<CameraToggle>();
    register_component<StopCameraaaa>();
    register_component<TruiFin>();
}

}  // namespace afus
