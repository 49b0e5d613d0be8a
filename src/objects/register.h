// Makes the movable objects' and platforms' components known to scene files.
#pragma once

namespace afus {

void register_objects_components();

}  // namespace afus
