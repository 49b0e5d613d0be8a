/*
 * The trigger callbacks record whether the player is on the button, and update() compares that
 * with doorIsOpen to find the frame where something changed. On a change it plays the door sound
 * and may start a cut-away; on every frame it also moves the door and the button towards their
 * current targets. Cut-aways are sequences counted in running_cutaways_, and the normal view
 * returns when that count falls to zero. isInCutscene carries the result to late_update(), which
 * shows or hides the held objects.
 */
#include "puzzles/button/pressure_button.h"

#include "hazards/death/game_overr.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(PressureButton)

namespace {

bool is_player(const Collider& c) { return c.object().compare_tag("Player"); }

void play_clip(AudioSource* source, const AssetRef& clip) {
    if (!source || clip.empty()) return;
    source->set_clip(clip);
    source->play();
}

}  // namespace

void PressureButton::describe(Describe<PressureButton>& d) {
    AFUS_FIELD(d, door);
    AFUS_FIELD(d, doorUpPosition);
    AFUS_FIELD(d, doorDownPosition);
    AFUS_FIELD(d, doorOpenSpeed);
    AFUS_FIELD(d, doorCloseSpeed);
    AFUS_FIELD(d, doorOpenSound);
    AFUS_FIELD(d, doorCloseSound);
    AFUS_FIELD(d, buttonUpPosition);
    AFUS_FIELD(d, buttonDownPosition);
    AFUS_FIELD(d, buttonMoveSpeed);
    AFUS_FIELD(d, buttonPressSound);
    AFUS_FIELD(d, buttonReleaseSound);
    AFUS_FIELD(d, mainCamera);
    AFUS_FIELD(d, doorCamera);
    AFUS_FIELD(d, cameraShowDuration);
    AFUS_FIELD(d, playerAnimator);
    AFUS_FIELD(d, objectsToHideDuringCutscene);
    AFUS_FIELD(d, uiImagesToHideDuringCutscene);
    AFUS_FIELD(d, eventSystemObject);
    AFUS_FIELD(d, gg);
    AFUS_FIELD(d, pp);
    AFUS_FIELD(d, pos);
    AFUS_FIELD(d, playerOnButton);
    AFUS_FIELD(d, doorIsOpen);
    AFUS_FIELD(d, isInCutscene);
    AFUS_FIELD(d, cameraSwitchCount);
    AFUS_FIELD(d, doorAudio);
    AFUS_FIELD(d, buttonAudio);
}

void PressureButton::start() {
    if (Object* o = door.get()) {
        // The door is put at its down position wherever the scene left it, so that doorIsOpen =
        // false is true of the first frame.
        o->transform().set_position(doorDownPosition);
        doorAudio = o->get_component<AudioSource>();
        doorIsOpen = false;
    }
    buttonAudio = object().get_component<AudioSource>();
    transform().set_position(buttonUpPosition);
    if (Camera* c = doorCamera.get()) c->object().set_active(false);
}

void PressureButton::on_trigger_enter(Collider& other) {
    if (!is_player(other)) return;
    if (Object* p = pp.get()) p->transform().set_position(pos);
    playerOnButton = true;
    if (AudioSource* s = buttonAudio.get(); s && !buttonPressSound.empty()) {
        s->play_one_shot(buttonPressSound);
        // The player stands still on the button: the run blend goes to rest
        // together with the click.
        if (Animator* a = playerAnimator.get()) a->set_float(contract::param::X, 0);
    }
}

void PressureButton::on_trigger_exit(Collider& other) {
    if (!is_player(other)) return;
    playerOnButton = false;
    if (AudioSource* s = buttonAudio.get(); s && !buttonReleaseSound.empty()) s->play_one_shot(buttonReleaseSound);
}

void PressureButton::update() {
    Object* d = door.get();
    if (!d) return;
    // doorIsOpen holds the last change acted on, not where the door is: it flips as the travel
    // begins. That makes the sound and the cut-away happen once per change, and at most one of
    // these two blocks runs in a frame.
    if (playerOnButton && !doorIsOpen) {
        play_clip(doorAudio.get(), doorOpenSound);
        TryShowDoorCamera();
        doorIsOpen = true;
    }
    if (!playerOnButton && doorIsOpen) {
        play_clip(doorAudio.get(), doorCloseSound);
        TryShowDoorCamera();
        doorIsOpen = false;
    }
    float dt = world().time().delta_time;
    Vec3 door_target = playerOnButton ? doorUpPosition : doorDownPosition;
    float door_speed = playerOnButton ? doorOpenSpeed : doorCloseSpeed;
    // Each step starts from the current position, so a door reversed halfway turns back from there
    // without a jump. At speed 2 and a 0.02 s frame it moves 0.04 units.
    d->transform().set_position(move_towards(d->transform().position(), door_target, door_speed * dt));
    Vec3 button_target = playerOnButton ? buttonDownPosition : buttonUpPosition;
    transform().set_position(move_towards(transform().position(), button_target, buttonMoveSpeed * dt));
}

void PressureButton::TryShowDoorCamera() {
    // Counts 0 and 1 pass and 2 is refused, which gives two cut-aways in all. A sequence that ends
    // at once for want of a camera still uses up one of them.
    if (cameraSwitchCount > 1) return;
    start_sequence(SwitchToDoorCamera());
    ++cameraSwitchCount;
}

void PressureButton::set_cutaway_view(bool cutaway) {
    if (Animator* a = playerAnimator.get()) a->set_enabled(!cutaway);
    if (Camera* c = doorCamera.get()) c->object().set_active(cutaway);
    if (Camera* c = mainCamera.get()) c->object().set_active(!cutaway);
    for (const Ref<Image>& r : uiImagesToHideDuringCutscene)
        if (Image* i = r.get()) i->set_enabled(!cutaway);
    if (Object* o = eventSystemObject.get()) o->set_active(!cutaway);
}

Sequence PressureButton::SwitchToDoorCamera() {
    // Leaving before the count goes up keeps a half-wired button from switching off the only
    // camera it has.
    if (!doorCamera.get() || !mainCamera.get()) co_return;
    isInCutscene = true;
    ++running_cutaways_;
    set_cutaway_view(true);
    co_await wait_seconds(cameraShowDuration);
    // With a 3 s cut-away started at 0 s and another at 1 s, the first wakes at 3 s, takes the
    // count from 2 to 1 and leaves the view alone; the second wakes at 4 s, reaches 0 and restores
    // it.
    if (--running_cutaways_ > 0) co_return;
    set_cutaway_view(false);
    isInCutscene = false;
}

void PressureButton::on_disable() {
    if (running_cutaways_ == 0) return;
    // Stopped sequences never reach their own decrement, so the count is cleared by hand; a
    // leftover would keep later cut-aways from restoring the view.
    running_cutaways_ = 0;
    set_cutaway_view(false);
    isInCutscene = false;
    show_held_objects();
}

void PressureButton::late_update() { show_held_objects(); }

void PressureButton::show_held_objects() {
    const GameOverr* over = gg.get();
    // While matt is set the list is left as it stands. Otherwise the objects are forced on or off
    // at every call, so a change made to them elsewhere does not last.
    if (over && over->matt) return;
    for (const ObjectRef& r : objectsToHideDuringCutscene)
        if (Object* o = r.get()) o->set_active(!isInCutscene);
}

}  // namespace afus
