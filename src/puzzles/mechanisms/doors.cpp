/*
 * Doors here move in one of two ways: code steps the door's position over several frames, or an
 * animator is sent to a named state or has its "Open" bool set. The Afus components act on a call
 * and refuse one that comes at the wrong time, while the trigger components follow tagged bodies
 * through stay and exit. DoorOpener and opennDooooorrrr take the door's resting position in
 * start() and derive the raised one from it, so Afus has to come after start().
 */
#include "puzzles/mechanisms/doors.h"

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"

namespace afus {

AFUS_DEFINE_COMPONENT(DoorOpener)
AFUS_DEFINE_COMPONENT(opennDooooorrrr)
AFUS_DEFINE_COMPONENT(openDoorrrr)
AFUS_DEFINE_COMPONENT(JisrAnim)
AFUS_DEFINE_COMPONENT(OpenDoorUp)

namespace {

void force(const Ref<Animator>& animator, std::string_view state) {
    if (Animator* a = animator.get()) a->play(state);
}

void set_open(const Ref<Animator>& animator, bool open) {
    if (Animator* a = animator.get()) a->set_bool("Open", open);
}

}  // namespace

// ---------------------------------------------------------------- DoorOpener

void DoorOpener::describe(Describe<DoorOpener>& d) {
    AFUS_FIELD(d, door);
    AFUS_FIELD(d, openDistance);
    AFUS_FIELD(d, openSpeed);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, openSound);
    AFUS_FIELD(d, closedPosition);
    AFUS_FIELD(d, openPosition);
    AFUS_FIELD(d, isOpening);
    AFUS_FIELD(d, isOpen);
    AFUS_FIELD(d, hajra);
    d.method("Afus", &DoorOpener::Afus);
}

void DoorOpener::start() {
    if (Object* o = door.get()) {
        // Both positions are overwritten here, whatever the scene stored. A door resting at y = 1
        // with openDistance 3 opens to y = 4.
        closedPosition = o->transform().position();
        openPosition = closedPosition + Vec3{0, openDistance, 0};
    }
}

void DoorOpener::Afus() {
    force(hajra, "1");
    // isOpening refuses calls during the travel and isOpen those after it, so the door sound
    // starts only once. The lever above is outside this test.
    if (isOpen || isOpening || !door.get()) return;
    isOpening = true;
    AudioSource* source = audioSource.get();
    if (source && !openSound.empty()) {
        source->set_clip(openSound);
        source->loop = false;
        source->play();
    }
}

void DoorOpener::update() {
    if (!isOpening) return;
    Object* o = door.get();
    if (!o) return;
    Vec3 p = move_towards(o->transform().position(), openPosition, openSpeed * world().time().delta_time);
    // Within 0.01 of the target counts as arrived: the exact position is written and isOpening
    // drops, which ends the per-frame work. At the default speed of 2, a distance of 3 takes about
    // 1.5 s.
    if ((p - openPosition).length() < 0.01f) {
        p = openPosition;
        isOpening = false;
        isOpen = true;
    }
    o->transform().set_position(p);
}

// ---------------------------------------------------------------- opennDooooorrrr

void opennDooooorrrr::describe(Describe<opennDooooorrrr>& d) {
    AFUS_FIELD(d, door);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, jj);
    AFUS_FIELD(d, fannnn);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, footStepsVolumeWalk);
    AFUS_FIELD(d, moveDistance);
    AFUS_FIELD(d, moveDuration);
    AFUS_FIELD(d, initialPos);
    AFUS_FIELD(d, isOpen);
    d.method("Afus", &opennDooooorrrr::Afus);
}

void opennDooooorrrr::start() {
    audioSource = object().get_component<AudioSource>();
    if (Object* o = door.get()) initialPos = o->transform().position();
}

void opennDooooorrrr::Afus() {
    if (isOpen) return;
    start_sequence(rise());
    force(jj, "5");
    if (AudioSource* source = audioSource.get(); source && !fannnn.empty())
        source->play_one_shot(fannnn, footStepsVolumeWalk);
    // Set as the rise begins, not when it ends, so a call during the travel cannot start a second
    // sequence on the same door.
    isOpen = true;
}

Sequence opennDooooorrrr::rise() {
    Object* o = door.get();
    if (!o) co_return;
    ObjectRef moving = door;
    Vec3 from = o->transform().position();
    // The target is measured from the position taken in start(), so the door ends at the same
    // height even if it was moved since.
    Vec3 to = initialPos + Vec3::up() * moveDistance;
    for (float elapsed = 0; elapsed < moveDuration; elapsed += world().time().delta_time) {
        // The door is looked up again each frame because it may be gone by the time the sequence
        // resumes. With distance 3 and duration 2, 0.5 s gives a fraction of 0.25 and a rise of
        // 0.75.
        if (Object* d = moving.get()) d->transform().set_position(from + (to - from) * clamp01(elapsed / moveDuration));
        co_await next_frame();
    }
    // The loop stops before writing the full fraction, so the end position is set here. A duration
    // of 0 skips the loop and its division and lands here directly.
    if (Object* d = moving.get()) d->transform().set_position(to);
}

// ---------------------------------------------------------------- openDoorrrr

void openDoorrrr::describe(Describe<openDoorrrr>& d) {
    AFUS_FIELD(d, hh);
    AFUS_FIELD(d, dd);
    d.method("Afus", &openDoorrrr::Afus);
}

void openDoorrrr::Afus() {
    Animator* door = dd.get();
    // Any state but "0" refuses the call before hh is touched, so both parts start together or not
    // at all.
    if (!door || !door->is_in_state("0")) return;
    force(hh, "1");
    door->play("1");
}

// ---------------------------------------------------------------- JisrAnim, OpenDoorUp

void JisrAnim::describe(Describe<JisrAnim>& d) {
    AFUS_FIELD(d, jisrAAnim);
    AFUS_FIELD(d, A3fsss);
}

// Stay repeats while a body is inside, so if two are on the bridge and one leaves, the exit closes
// it and the other's next stay opens it again.
void JisrAnim::on_trigger_stay(Collider& other) {
    if (!other.object().compare_tag("Player") && !other.object().compare_tag("Hajera")) return;
    set_open(jisrAAnim, true);
    force(A3fsss, "1");
}

void JisrAnim::on_trigger_exit(Collider& other) {
    if (!other.object().compare_tag("Player") && !other.object().compare_tag("Hajera")) return;
    set_open(jisrAAnim, false);
    force(A3fsss, "2");
}

void OpenDoorUp::describe(Describe<OpenDoorUp>& d) {
    AFUS_FIELD(d, jisrAAnim);
    AFUS_FIELD(d, A3Fas);
}

void OpenDoorUp::on_trigger_stay(Collider& other) {
    if (!other.object().compare_tag("facroun") && !other.object().compare_tag("Player")) return;
    set_open(jisrAAnim, true);
    force(A3Fas, "2");
}

void OpenDoorUp::on_trigger_exit(Collider& other) {
    if (!other.object().compare_tag("facroun") && !other.object().compare_tag("Player")) return;
    set_open(jisrAAnim, false);
    force(A3Fas, "1");
}

}  // namespace afus
