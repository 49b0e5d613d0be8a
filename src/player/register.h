// The player subsystem's components, made known to scene files by name.
#pragma once

namespace afus {

// Registers every component of src/player (body, locomotion, gravity,
// grounding, jumps and the small level helpers beside them). Call once at
// start-up, before the first scene loads.
void register_player_components();

}  // namespace afus
