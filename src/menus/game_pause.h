// GamePause: pause and resume by the time scale, and a scene change that
// waits in real time, so it completes while the game is paused.
//
//   settings     changeSceneButton, delay (3 real seconds), sceneName ("Level2")
//   phases       start: a click of changeSceneButton (when set) starts
//                LoadSceneAfterDelay(delay, sceneName). Each click starts one
//                more wait; the first to end changes the scene.
//   entry points Pause (time scale 0), Resume (time scale 1),
//                GoToSceneAfterDelay(delay, sceneName)
//
// GamePause leaves the time scale alone when it changes scene; the scene
// manager starts every scene at time scale 1, so a scene changed from a
// paused game does not load frozen.
//
// Scene bindings carry one argument, so the named method
// "GoToSceneAfterDelay" takes the scene name and waits `delay`; code calls
// the two-argument form.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/button.h"

namespace afus {

class GamePause : public Component {
    AFUS_COMPONENT(GamePause, Component)
    static void describe(Describe<GamePause>& d);

    // ---- settings
    Ref<Button> changeSceneButton;  // empty: no button changes scene
    float delay = 3.0f;             // real seconds from the click to the load
    std::string sceneName = "Level2";

    // ---- phases
    void start() override;
    void on_destroy() override;

    // ---- entry points
    void Pause();
    void Resume();
    void GoToSceneAfterDelay(float delay, const std::string& sceneName);
    // The wait itself: `delay` real seconds (the time scale does not stop
    // it), then a load of `sceneName`. Taken by value: the sequence outlives
    // the caller's arguments.
    Sequence LoadSceneAfterDelay(float delay, std::string sceneName);

private:
    void go_to_scene_named(const std::string& scene);
    Event::ListenerId listener_ = 0;
};

}  // namespace afus
