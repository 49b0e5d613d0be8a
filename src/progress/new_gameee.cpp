/*
 * Runs the two menu actions as delayed sequences and picks the scene for a new game from stored
 * progress. NewGamee and QuitGame return at once, and the load or quit is requested after the
 * wait. The scene is chosen when that wait ends, so the store's contents at that moment count.
 */
#include "progress/new_gameee.h"

#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "progress/keys/progress_keys.h"

namespace afus {

AFUS_DEFINE_COMPONENT(NewGAMEEE)

void NewGAMEEE::describe(Describe<NewGAMEEE>& d) {
    AFUS_FIELD(d, loadLevel);
    d.method("NewGamee", &NewGAMEEE::NewGamee).method("QuitGame", &NewGAMEEE::QuitGame);
}

void NewGAMEEE::NewGamee() { start_sequence(load_after(2.0f)); }

void NewGAMEEE::QuitGame() { start_sequence(quit_after(1.0f)); }

std::string NewGAMEEE::scene_to_load() {
    namespace k = progress_keys;
    const PrefsStore& store = prefs();
    if (store.has_key(k::player_x) && store.has_key(k::player_y) && store.has_key(k::player_z)) {
        std::string saved(store.get_string_view(k::player_scene));
        // An empty name or a negative build index falls through to loadLevel.
        if (!saved.empty() && world().system<SceneManager>().build_index_of(saved) >= 0) return saved;
    }
    return loadLevel;
}

Sequence NewGAMEEE::load_after(float seconds) {
    co_await wait_seconds(seconds);
    // The scene manager says so when the name is not in the build list.
    world().system<SceneManager>().request_load(scene_to_load());
}

Sequence NewGAMEEE::quit_after(float seconds) {
    co_await wait_seconds(seconds);
    world().request_quit();
}

}  // namespace afus
