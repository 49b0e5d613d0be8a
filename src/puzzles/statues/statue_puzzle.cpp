/*
 * Runs a puzzle of order. A strike enters at siff, which raises the statue and reports it to the
 * StatuePuzzle found in start; the puzzle collects reports in currentOrder and judges them only
 * when there are as many as in correctOrder. A match locks the statues and lets update slide the
 * door, and a mismatch sends them down and empties the list.
 */
#include "puzzles/statues/statue_puzzle.h"

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(StatuePuzzle)
AFUS_DEFINE_COMPONENT(StatueMovement)
AFUS_DEFINE_COMPONENT(StatueTrigger)

// ---------------------------------------------------------------- StatuePuzzle

void StatuePuzzle::describe(Describe<StatuePuzzle>& d) {
    AFUS_FIELD(d, correctOrder);
    AFUS_FIELD(d, doorToOpen);
    AFUS_FIELD(d, successSound);
    AFUS_FIELD(d, doorOpenHeight);
    AFUS_FIELD(d, doorOpenSpeed);
    AFUS_FIELD(d, currentOrder);
    AFUS_FIELD(d, puzzleSolved);
    AFUS_FIELD(d, doorClosedPosition);
    AFUS_FIELD(d, doorTargetPosition);
    AFUS_FIELD(d, doorOpening);
    d.method("LockStatues", &StatuePuzzle::LockStatues);
    d.method("OpenDoor", &StatuePuzzle::OpenDoor);
    d.method("ResetStatues", &StatuePuzzle::ResetStatues);
}

void StatuePuzzle::start() {
    if (Object* door = doorToOpen.get()) {
        doorClosedPosition = door->transform().position();
        doorTargetPosition = doorClosedPosition + Vec3::up() * doorOpenHeight;
    }
}

// With three statues in correctOrder, a wrong first strike shows no effect until the third. A
// statue already in the list is ignored, so correctOrder must not name one twice. An empty
// correctOrder is never matched, as the size is already 1 at the first check.
void StatuePuzzle::OnStatuePulled(Object& statue) {
    if (puzzleSolved) return;
    for (const ObjectRef& r : currentOrder)
        if (r.get() == &statue) return;
    currentOrder.emplace_back(&statue);
    if (currentOrder.size() != correctOrder.size()) return;
    if (IsCorrectOrder()) {
        LockStatues();
        OpenDoor();
    } else {
        ResetStatues();
    }
}

bool StatuePuzzle::IsCorrectOrder() const {
    // Guards the indexing below, since this can be called before the list is full.
    if (currentOrder.size() < correctOrder.size()) return false;
    for (std::size_t i = 0; i < correctOrder.size(); ++i)
        if (currentOrder[i].get() != correctOrder[i].get()) return false;
    return true;
}

// Works from currentOrder, so it must run while the list is still filled. siff checks isLocked;
// MoveDown does not.
void StatuePuzzle::LockStatues() {
    for (const ObjectRef& r : currentOrder)
        if (Object* o = r.get())
            if (auto* m = o->get_component<StatueMovement>()) m->isLocked = true;
}

void StatuePuzzle::OpenDoor() {
    puzzleSolved = true;
    if (!successSound.empty()) {
        // Without a door the sound comes from the puzzle itself.
        Object* door = doorToOpen.get();
        Vec3 at = door ? door->transform().position() : transform().position();
        AudioSource::play_clip_at_point(world(), successSound, at);
    }
    doorOpening = true;
}

// The list is emptied at once, while the statues are still sinking; their isPulled keeps them from
// being struck until they are down.
void StatuePuzzle::ResetStatues() {
    for (const ObjectRef& r : currentOrder)
        if (Object* o = r.get())
            if (auto* m = o->get_component<StatueMovement>()) m->MoveDown();
    currentOrder.clear();
}

void StatuePuzzle::update() {
    // The flag stays set after the door arrives, and move_towards then simply holds it at the
    // target. The default 3 units at 2 per second take 1.5 s.
    if (!doorOpening) return;
    if (Object* door = doorToOpen.get())
        door->transform().set_position(
            move_towards(door->transform().position(), doorTargetPosition, doorOpenSpeed * world().time().delta_time));
}

// ---------------------------------------------------------------- StatueMovement

void StatueMovement::describe(Describe<StatueMovement>& d) {
    AFUS_FIELD(d, pullSound);
    AFUS_FIELD(d, originalPosition);
    AFUS_FIELD(d, isPulled);
    AFUS_FIELD(d, isLocked);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, puzzleManager);
    AFUS_FIELD(d, safff);
    d.method("siff", &StatueMovement::siff);
    d.method("ReturnToOriginal", &StatueMovement::ReturnToOriginal);
    d.method("LockInPlace", &StatueMovement::LockInPlace);
}

void StatueMovement::start() {
    originalPosition = transform().position();
    audioSource = object().get_component<AudioSource>();
    puzzleManager = world().find_first_of_type<StatuePuzzle>();
}

void StatueMovement::siff() {
    if (isPulled || isLocked) return;
    if (Animator* a = safff.get()) a->play("1");
    isPulled = true;
    if (AudioSource* s = audioSource.get(); s && !pullSound.empty()) s->play_one_shot(pullSound);
    // The rise must start before the report: if this strike completes a wrong order,
    // OnStatuePulled calls MoveDown at once, and that has to find the rise in order to stop it.
    MoveUp();
    if (StatuePuzzle* puzzle = puzzleManager.get()) puzzle->OnStatuePulled(object());
}

void StatueMovement::MoveUp() { rising_ = start_sequence(rise()); }

// The rise is stopped first, or both sequences would set the position in the same frames.
void StatueMovement::MoveDown() {
    stop_sequence(rising_);
    start_sequence(lower());
}

void StatueMovement::ReturnToOriginal() { MoveDown(); }

void StatueMovement::LockInPlace() { isLocked = true; }

Sequence StatueMovement::rise() {
    Vec3 target = originalPosition + Vec3::up();
    float t = 0;
    for (;;) {
        // Doubling the time makes the move last half a second: a 0.02 s frame adds 0.04, so about
        // 25 frames. The last step may pass 1, and the line after the loop sets the exact height.
        t += world().time().delta_time * 2;
        transform().set_position(lerp(originalPosition, target, t));
        co_await next_frame();
        if (t >= 1) break;
    }
    transform().set_position(target);
}

Sequence StatueMovement::lower() {
    // Starts from the present height, as the rise may have been cut short.
    Vec3 from = transform().position();
    float t = 0;
    for (;;) {
        t += world().time().delta_time * 2;
        transform().set_position(lerp(from, originalPosition, t));
        co_await next_frame();
        if (t >= 1) break;
    }
    transform().set_position(originalPosition);
    // Cleared only at the bottom, which is when siff accepts a new strike.
    isPulled = false;
}

void StatueTrigger::describe(Describe<StatueTrigger>&) {}

}  // namespace afus
