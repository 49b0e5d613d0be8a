#include "player/screen_key.h"

#include "platform/core/world.h"
#include "player/key_field.h"

namespace afus {

AFUS_DEFINE_COMPONENT(ScreenKey)

void ScreenKey::describe(Describe<ScreenKey>& d) {
    describe_key_field(d, "key", &ScreenKey::key);
    AFUS_FIELD(d, held);
    d.method("Press", &ScreenKey::Press);
    d.method("Release", &ScreenKey::Release);
}

void ScreenKey::Press() {
    if (held) return;  // a second finger on the same button changes nothing
    // A key already down (the keyboard's own), or let go this very frame, is
    // no new press: that is the key coming back through a stand-in of the
    // keyboard on the same button (KeyPressUI), which must not press it again.
    InputSystem& input = world().system<InputSystem>();
    if (input.key_held(key) || input.key_released(key)) return;
    held = true;
    input.feed_key(key_name(key), true);
}

void ScreenKey::Release() {
    if (!held) return;  // never lets go of a key the keyboard itself holds
    held = false;
    world().system<InputSystem>().feed_key(key_name(key), false);
}

void ScreenKey::on_disable() { Release(); }

}  // namespace afus
