#include "camera/register.h"

#include "camera/camera_player.h"

namespace afus {

void register_camera_components() { register_component<CameraPlayer>(); }

}  // namespace afus
