/*
 * Polls input every frame and turns a press into a press of the on-screen pause or resume button,
 * without touching the time scale itself. start resolves the key name into key_, which update
 * reads; the panel's visibility, looked up at each press, decides which button is meant.
 */
#include "menus/pause_shortcut.h"

#include "platform/core/check.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"

namespace afus {

AFUS_DEFINE_COMPONENT(PauseShortcut)

void PauseShortcut::describe(Describe<PauseShortcut>& d) {
    AFUS_FIELD(d, key);
    AFUS_FIELD(d, gamepadButton);
    AFUS_FIELD(d, pauseButton);
    AFUS_FIELD(d, resumeButton);
    AFUS_FIELD(d, panel);
    AFUS_FIELD(d, blockedBy);
}

void PauseShortcut::start() {
    key_ = key_from_name(key);
    AFUS_FAIL_SOFT(key_, "unknown key \"" + key + "\" on \"" + object().name() + "\"; only the gamepad opens the pause");
}

bool PauseShortcut::blocked() const {
    for (const ObjectRef& r : blockedBy)
        if (Object* o = r.get(); o && o->active_in_hierarchy()) return true;
    return false;
}

void PauseShortcut::update() {
    const InputSystem& input = world().system<InputSystem>();
    bool pressed = (key_ && input.key_pressed(*key_)) || input.gamepad_button_pressed(gamepadButton);
    if (!pressed || blocked()) return;
    Object* shown = panel.get();
    // Read before the press, because the button's binding can change it; the early return further
    // down needs the state from before.
    bool open = shown && shown->active_in_hierarchy();
    Object* target = open ? resumeButton.get() : pauseButton.get();
    Button* button = target ? target->get_component<Button>() : nullptr;
    if (!button) return;
    button->press();
    if (open) return;
    // Select the panel's first button only once it shows (the binding just ran).
    EventSystem* events = EventSystem::current(world());
    Object* resume = resumeButton.get();
    // If the press did not bring the resume button into view, the current selection stays.
    if (events && resume && resume->active_in_hierarchy()) events->set_selected(resume);
}

}  // namespace afus
