#include "progress/register.h"

#include "progress/barmillll.h"
#include "progress/coin.h"
#include "progress/coin_manager.h"
#include "progress/coins.h"
#include "progress/debouuuuu.h"
#include "progress/new_gameee.h"
#include "progress/save_player.h"
#include "progress/save_point.h"
#include "progress/save_zones.h"
#include "progress/sihaaa.h"
#include "progress/sound_hubs.h"

namespace afus {

void register_progress_components() {
    // Save points and the resumed position; the main menu's new game.
    register_component<SavePoint>();
    register_component<SavePlayer>();
    register_component<NewGAMEEE>();
    // Collectibles and persistent world changes.
    register_component<CoinManager>();
    register_component<Coin>();
    register_component<coins>();
    register_component<SaveZone>();
    register_component<barmillll>();
    register_component<zoneee>();
    register_component<Sihaaa>();
    register_component<debouuuuu>();
    // Sound hubs.
    register_component<SonCoinsSc>();
    register_component<sonNowarrr>();
}

}  // namespace afus
