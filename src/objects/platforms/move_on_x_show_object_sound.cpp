/*
 * Runs a cycle of outward run, return and rest, held in movingAway, isWaiting and targetPos.
 * start() fixes both ends and begins the first run without a rest. update() then moves the block
 * and changes phase when it arrives.
 */
#include "objects/platforms/move_on_x_show_object_sound.h"

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(MoveOnX_ShowObject_Sound)

void MoveOnX_ShowObject_Sound::describe(Describe<MoveOnX_ShowObject_Sound>& d) {
    d.enumeration("startSide", &MoveOnX_ShowObject_Sound::startSide, {"Right", "Left"});
    AFUS_FIELD(d, speed);
    AFUS_FIELD(d, distance);
    AFUS_FIELD(d, waitTime);
    AFUS_FIELD(d, otherObject);
    AFUS_FIELD(d, moveSound);
    AFUS_FIELD(d, startPos);
    AFUS_FIELD(d, targetPos);
    AFUS_FIELD(d, movingAway);
    AFUS_FIELD(d, isWaiting);
    AFUS_FIELD(d, waitTimer);
    AFUS_FIELD(d, soundPlayedThisRun);
}

void MoveOnX_ShowObject_Sound::show_other(bool shown) {
    if (Object* other = otherObject.get()) other->set_active(shown);
}

void MoveOnX_ShowObject_Sound::start() {
    startPos = transform().position();
    const Vec3 side = startSide == StartSide::Left ? Vec3::right() : Vec3::left();
    // Computed once, so later changes to distance or startSide do not move the far end.
    outward_ = startPos + side * distance;
    targetPos = outward_;
    movingAway = true;
    show_other(false);
}

void MoveOnX_ShowObject_Sound::update() {
    const float dt = world().time().delta_time;
    if (isWaiting) {
        waitTimer += dt;
        if (waitTimer >= waitTime) {
            // Time beyond waitTime is dropped: with waitTime 1 and 0.4 s frames the rest ends on
            // the third frame, at 1.2 s, and the block moves on the next one.
            waitTimer = 0;
            movingAway = true;
            isWaiting = false;
            targetPos = outward_;
        }
        return;  // at the start position: there is nowhere to move while resting
    }

    Transform& t = transform();
    const Vec3 position = move_towards(t.position(), targetPos, speed * dt);
    t.set_position(position);

    // The latch makes the sound and the show happen once per run; it is cleared on arrival back at
    // the start.
    if (movingAway && !soundPlayedThisRun) {
        if (AudioSource* sound = moveSound.get()) sound->play();
        show_other(true);
        soundPlayedThisRun = true;
    }

    if ((position - targetPos).length() >= 0.001f) return;
    if (movingAway) {
        targetPos = startPos;
        movingAway = false;
        show_other(false);
    } else {
        isWaiting = true;
        soundPlayedThisRun = false;
    }
}

}  // namespace afus
