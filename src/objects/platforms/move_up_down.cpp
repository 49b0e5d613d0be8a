/*
 * Steps the object up or down each frame, flips goingUp at the two heights, then brings the shown
 * object and the sound in line with it. start() must run first, since both heights are measured
 * from startPos. lastDirectionUp holds the previous frame's direction and so reveals a reversal.
 */
#include "objects/platforms/move_up_down.h"

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(MoveUpDown)

void MoveUpDown::describe(Describe<MoveUpDown>& d) {
    AFUS_FIELD(d, upSpeed);
    AFUS_FIELD(d, downSpeed);
    AFUS_FIELD(d, moveDistance);
    AFUS_FIELD(d, objectToShowOnRise);
    AFUS_FIELD(d, upSound);
    AFUS_FIELD(d, downSound);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, startPos);
    AFUS_FIELD(d, goingUp);
    AFUS_FIELD(d, lastDirectionUp);
}

void MoveUpDown::start() {
    startPos = transform().position();
    if (!audioSource) audioSource = object().get_component<AudioSource>();
    if (Object* shown = objectToShowOnRise.get()) shown->set_active(false);
}

void MoveUpDown::update() {
    Transform& t = transform();
    const float dt = world().time().delta_time;
    if (goingUp) {
        t.translate(Vec3::up() * (upSpeed * dt));
        // The position is not clamped, so a turn can overshoot by part of a step: from 2.95 m up,
        // a 0.1 m step ends at 3.05 m before sinking starts.
        if (t.position().y >= startPos.y + moveDistance) goingUp = false;
    } else {
        t.translate(Vec3::down() * (downSpeed * dt));
        if (t.position().y <= startPos.y) goingUp = true;
    }
    // start() hides the object, so the first rising frame shows it again; the comparison avoids
    // repeated set_active calls.
    if (Object* shown = objectToShowOnRise.get(); shown && shown->active_self() != goingUp) shown->set_active(goingUp);

    if (goingUp == lastDirectionUp) return;
    lastDirectionUp = goingUp;
    if (AudioSource* audio = audioSource.get()) {
        audio->stop();
        audio->set_clip(goingUp ? upSound : downSound);
        audio->play();
    }
}

}  // namespace afus
