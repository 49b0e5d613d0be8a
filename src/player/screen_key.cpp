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
    held = true;
    world().system<InputSystem>().feed_key(key_name(key), true);
}

void ScreenKey::Release() {
    if (!held) return;  // never lets go of a key the keyboard itself holds
    held = false;
    world().system<InputSystem>().feed_key(key_name(key), false);
}

void ScreenKey::on_disable() { Release(); }

}  // namespace afus
