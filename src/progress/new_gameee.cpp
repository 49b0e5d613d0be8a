#include "progress/new_gameee.h"

#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace afus {

AFUS_DEFINE_COMPONENT(NewGAMEEE)

void NewGAMEEE::describe(Describe<NewGAMEEE>& d) {
    AFUS_FIELD(d, loadLevel);
    d.method("NewGamee", &NewGAMEEE::NewGamee).method("QuitGame", &NewGAMEEE::QuitGame);
}

void NewGAMEEE::NewGamee() { start_sequence(load_after(2.0f)); }

void NewGAMEEE::QuitGame() { start_sequence(quit_after(1.0f)); }

Sequence NewGAMEEE::load_after(float seconds) {
    co_await wait_seconds(seconds);
    // The scene manager says so when the name is not in the build list.
    world().system<SceneManager>().request_load(loadLevel);
}

Sequence NewGAMEEE::quit_after(float seconds) {
    co_await wait_seconds(seconds);
    world().request_quit();
}

}  // namespace afus
