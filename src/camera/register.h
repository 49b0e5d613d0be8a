// The camera subsystem's components, made known to scene files by name.
#pragma once

namespace afus {

void register_camera_components();

}  // namespace afus
