// Makes the context moves' components known to scene files by name.
#pragma once

namespace afus {

// Registers the probes, their receivers, the linking and attack-flag
// components and, once they are part of the build, the context-move zones
// and doorways. Call once at start-up, before the first scene loads.
void register_context_components();

}  // namespace afus
