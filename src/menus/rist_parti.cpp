/*
 * Turns a button click into a vibration and a scene load after a scaled wait. start subscribes to
 * the button, clicked starts delayed_load, and on_destroy drops the subscription by its stored id.
 */
#include "menus/rist_parti.h"

#include <charconv>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/vibration.h"
#include "platform/scene/scene_manager.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ristParti)

void ristParti::describe(Describe<ristParti>& d) {
    AFUS_FIELD(d, Button1);
    AFUS_FIELD(d, waitForScond);
    AFUS_FIELD(d, loadLevel);
}

void ristParti::start() {
    Button* button = Button1.get();
    if (!button) return;
    // The button may outlive this component, so the callback holds a handle; a click after
    // destruction finds null and does nothing.
    Ref<ristParti> self(this);
    listener_ = button->on_click.add_listener([self](const Value&) {
        if (ristParti* me = self.get()) me->clicked();
    });
}

void ristParti::on_destroy() {
    if (Button* button = Button1.get(); button && listener_) button->on_click.remove_listener(listener_);
    listener_ = 0;
}

void ristParti::clicked() {
    vibrate();
    start_sequence(delayed_load());
}

void ristParti::log_game_time() {
    // The shortest text that reads back as the same float: "0", "1.5", "12.016667".
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<float>(world().time().time));
    // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
    log_message(ec == std::errc() ? std::string_view(text, static_cast<std::size_t>(end - text)) : "0");
}

Sequence ristParti::delayed_load() {
    log_game_time();
    co_await wait_seconds(waitForScond);
    log_game_time();
    world().system<SceneManager>().request_load(loadLevel);
}

}  // namespace afus
