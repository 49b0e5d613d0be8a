#include "menus/game_actions.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace afus {

AFUS_DEFINE_COMPONENT(GameActions)

void GameActions::describe(Describe<GameActions>& d) {
    AFUS_FIELD(d, objectToHide);
    AFUS_FIELD(d, objectToShow);
    d.method("ExitGame", &GameActions::ExitGame)
        .method("RestartScene", &GameActions::RestartScene)
        .method("HideObject", &GameActions::HideObject)
        .method("ShowObjectAndPause", &GameActions::ShowObjectAndPause)
        .method("BackToMainMenu", &GameActions::BackToMainMenu)
        .method("ResumeGame", &GameActions::ResumeGame);
}

void GameActions::ExitGame() {
    world().request_quit();
    log_message("Game Closed");
    world().time().time_scale = 1;
}

void GameActions::RestartScene() {
    // A game scene is reloaded by its build-list name; the manager's reload
    // does that, and also reloads a scene opened from a file (a fixture),
    // whose name alone would not find it.
    world().system<SceneManager>().request_reload();
    world().time().time_scale = 1;
}

void GameActions::HideObject() {
    if (Object* o = objectToHide.get()) o->set_active(false);
    world().time().time_scale = 1;
}

void GameActions::ShowObjectAndPause() {
    if (Object* o = objectToShow.get()) o->set_active(true);
    world().time().time_scale = 0;
}

void GameActions::BackToMainMenu() {
    world().time().time_scale = 1;
    world().system<SceneManager>().request_load(kMainMenuScene);
}

void GameActions::ResumeGame() {
    world().time().time_scale = 1;
    if (Object* o = objectToShow.get()) o->set_active(false);
}

}  // namespace afus
