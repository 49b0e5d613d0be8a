/*
 * Sets the world's time scale for pause and resume, and changes scene through a sequence that
 * waits in real time. A button click, the scene-bound method and the two-argument call all end in
 * LoadSceneAfterDelay, which asks the scene manager for the load. start and on_destroy pair up the
 * click subscription through listener_.
 */
#include "menus/game_pause.h"

#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace afus {

AFUS_DEFINE_COMPONENT(GamePause)

void GamePause::describe(Describe<GamePause>& d) {
    AFUS_FIELD(d, changeSceneButton);
    AFUS_FIELD(d, delay);
    AFUS_FIELD(d, sceneName);
    d.method("Pause", &GamePause::Pause)
        .method("Resume", &GamePause::Resume)
        .method("GoToSceneAfterDelay", &GamePause::go_to_scene_named);
}

void GamePause::start() {
    Button* button = changeSceneButton.get();
    if (!button) return;
    // The button may outlive us (another object): hold ourselves by handle.
    Ref<GamePause> self(this);
    listener_ = button->on_click.add_listener([self](const Value&) {
        // delay and sceneName are read at the click, so changes made to them after start still
        // count.
        if (GamePause* me = self.get()) me->start_sequence(me->LoadSceneAfterDelay(me->delay, me->sceneName));
    });
}

void GamePause::on_destroy() {
    // An id of 0 means start found no button and subscribed to nothing.
    if (Button* button = changeSceneButton.get(); button && listener_) button->on_click.remove_listener(listener_);
    listener_ = 0;
}

void GamePause::Pause() { world().time().time_scale = 0; }

void GamePause::Resume() { world().time().time_scale = 1; }

void GamePause::GoToSceneAfterDelay(float delay_seconds, const std::string& scene) {
    start_sequence(LoadSceneAfterDelay(delay_seconds, scene));
}

void GamePause::go_to_scene_named(const std::string& scene) { GoToSceneAfterDelay(delay, scene); }

Sequence GamePause::LoadSceneAfterDelay(float delay_seconds, std::string scene) {
    co_await wait_real_seconds(delay_seconds);
    // A name outside the build list is the scene manager's error to report.
    world().system<SceneManager>().request_load(std::move(scene));
}

}  // namespace afus
