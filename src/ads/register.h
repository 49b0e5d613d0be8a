// Makes the game's ad and connectivity components known to scene files.
#pragma once

namespace afus {

void register_game_ads_components();

}  // namespace afus
