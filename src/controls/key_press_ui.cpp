/*
 * Turns one keyboard key into presses and releases of a button object. start() resolves the key's
 * name into key_ once; update() then asks the input system about that key and passes both edges to
 * the button through tap_.
 */
#include "controls/key_press_ui.h"

#include "platform/core/check.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(KeyPressUI)

void KeyPressUI::describe(Describe<KeyPressUI>& d) {
    AFUS_FIELD(d, key);
    AFUS_FIELD(d, targetButton);
}

void KeyPressUI::start() {
    key_ = key_from_name(key);
    AFUS_FAIL_SOFT(key_, "unknown key \"" + key + "\" on \"" + object().name() + "\"; it presses nothing");
}

void KeyPressUI::update() {
    if (!key_) return;
    const InputSystem& input = world().system<InputSystem>();
    Object* target = targetButton.get();
    if (!target) return;
    // A press and release inside one frame give both, the press first.
    if (input.key_pressed(*key_)) tap_.press(world(), *target);
    if (input.key_released(*key_)) tap_.release(world(), *target);
}

}  // namespace afus
