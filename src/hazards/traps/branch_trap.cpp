/*
 * Shuttles an object between two points and, at each turn, toggles a target object and plays a
 * clip. start fixes both ends, so it has to run before the first update. Each frame update passes
 * the current end to travel, which moves the branch and counts the wait; only its true result lets
 * update flip goingDown.
 */
#include "hazards/traps/branch_trap.h"

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(BranchTrap)

namespace {
constexpr float kArrived = 0.01f;  // metres
}

void BranchTrap::describe(Describe<BranchTrap>& d) {
    AFUS_FIELD(d, moveDistance);
    AFUS_FIELD(d, downSpeed);
    AFUS_FIELD(d, upSpeed);
    AFUS_FIELD(d, waitTimeAtBottom);
    AFUS_FIELD(d, waitTimeAtTop);
    AFUS_FIELD(d, targetObject);
    AFUS_FIELD(d, downSound);
    AFUS_FIELD(d, upSound);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, startPos);
    AFUS_FIELD(d, downPos);
    AFUS_FIELD(d, goingDown);
    AFUS_FIELD(d, waitTimer);
}

void BranchTrap::start() {
    startPos = transform().position();
    // Straight down in world space: a start at y 10 with moveDistance 2 gives y 8. Changing
    // moveDistance later does not move the ends.
    downPos = startPos - Vec3{0, moveDistance, 0};
    if (!audioSource.get()) audioSource = object().get_component<AudioSource>();
    // With goingDown true from the outset the first fall begins without a turn at the top, so the
    // target has to be shown here.
    if (Object* t = targetObject.get()) t->set_active(true);
}

bool BranchTrap::travel(Vec3 end, float speed, float wait) {
    const float dt = world().time().delta_time;
    Vec3 p = move_towards(transform().position(), end, speed * dt);
    transform().set_position(p);
    // A branch pushed off its end during the wait stops the count but keeps what waitTimer has
    // gathered.
    if ((p - end).length() >= kArrived) return false;
    waitTimer += dt;
    return waitTimer >= wait;
}

void BranchTrap::update() {
    if (goingDown) {
        if (!travel(downPos, downSpeed, waitTimeAtBottom)) return;
        goingDown = false;
        // Both directions share waitTimer. Left at 1 s, it would satisfy the wait at the top on
        // arrival.
        waitTimer = 0;
        if (Object* t = targetObject.get()) t->set_active(false);
        play(upSound);
    } else {
        if (!travel(startPos, upSpeed, waitTimeAtTop)) return;
        waitTimer = 0;
        goingDown = true;
        if (Object* t = targetObject.get()) t->set_active(true);
        play(downSound);
    }
}

void BranchTrap::play(const AssetRef& clip) {
    AudioSource* s = audioSource.get();
    if (s && !clip.empty()) s->play_one_shot(clip);
}

}  // namespace afus
