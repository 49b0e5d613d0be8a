/*
 * Passes each menu component type to register_component in one call; video_end.h supplies two of
 * them, the other component headers one each. A new component needs its own line here.
 */
#include "menus/register.h"

#include "menus/game_actions.h"
#include "menus/game_pause.h"
#include "menus/level_exit.h"
#include "menus/pause_shortcut.h"
#include "menus/rist_parti.h"
#include "menus/video_end.h"

namespace afus {

void register_menus_components() {
    register_component<LevelExit>();
    register_component<GameActions>();
    register_component<GamePause>();
    register_component<ristParti>();
    register_component<VideoScrapt>();
    register_component<lafaaaaaaa>();
    register_component<PauseShortcut>();
}

}  // namespace afus
