// Makes the progress components (save points, coins, barrels, lives, the
// one-time video, the sound hubs and the main menu's new game) known to scene files.
#pragma once

namespace afus {

void register_progress_components();

}  // namespace afus
