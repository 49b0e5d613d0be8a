// Registers the context-move zones, their supporting pieces and the doorways
// and passages, so scene files can name them.
#pragma once

namespace afus {

void register_context_zone_components();

}  // namespace afus
