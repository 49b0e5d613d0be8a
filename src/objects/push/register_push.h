// Registers the pushed and pulled objects, boxes and physics props.
#pragma once

namespace afus {

void register_push_components();

}  // namespace afus
