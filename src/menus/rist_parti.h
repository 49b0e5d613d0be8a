// ristParti: a button that changes scene after a wait in scaled time, with a
// buzz of the device at the press.
//
//   settings  Button1, waitForScond (0 scaled seconds), loadLevel
//   phases    start: listens to Button1's clicks
//   on click  vibrate once, then the delayed load: log the game time (a bare
//             number of seconds), wait waitForScond scaled seconds, log the
//             game time again, load loadLevel
//
// The wait is in scaled time, so with the game paused it never ends and the
// scene stays; a zero wait still lasts until the next frame.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/button.h"

namespace afus {

class ristParti : public Component {
    AFUS_COMPONENT(ristParti, Component)
    static void describe(Describe<ristParti>& d);

    // ---- settings
    Ref<Button> Button1;      // empty: nothing to listen to
    float waitForScond = 0;   // scaled seconds from the click to the load
    std::string loadLevel;    // build-list name (or path) of the scene loaded

    // ---- phases
    void start() override;
    void on_destroy() override;

private:
    void clicked();
    Sequence delayed_load();
    void log_game_time();
    Event::ListenerId listener_ = 0;
};

}  // namespace afus
