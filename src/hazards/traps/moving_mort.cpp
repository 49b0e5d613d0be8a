/*
 * Drives an object up and down between two heights. start works out the limits once, and update
 * then moves towards the current one, stops on it and flips goingDown. The speeds are read every
 * frame, so the setters take effect in mid-travel.
 */
#include "hazards/traps/moving_mort.h"

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(MovingMort)

void MovingMort::describe(Describe<MovingMort>& d) {
    AFUS_FIELD(d, moveDistance);
    AFUS_FIELD(d, speedUp);
    AFUS_FIELD(d, speedDown);
    AFUS_FIELD(d, hitBottomSound);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, startY);
    AFUS_FIELD(d, topY);
    AFUS_FIELD(d, bottomY);
    AFUS_FIELD(d, goingDown);
    d.method("SetSpeedUp", &MovingMort::SetSpeedUp).method("SetSpeedDown", &MovingMort::SetSpeedDown);
}

void MovingMort::start() {
    startY = transform().position().y;
    topY = startY + moveDistance;
    // A start at y 5 with moveDistance 3 gives 8 and 2. The first fall covers 3 m, each later
    // stroke 6 m.
    bottomY = startY - moveDistance;
    audioSource = object().get_component<AudioSource>();
    if (!audioSource.get()) {
        AudioSource& added = object().add_component<AudioSource>();
        // The added source serves one-shots only and must not sound by itself on start.
        added.play_on_start = false;
        audioSource = &added;
    }
}

void MovingMort::update() {
    const float dt = world().time().delta_time;
    Vec3 p = transform().position();
    if (goingDown) {
        p.y -= speedDown * dt;
        if (p.y <= bottomY) {
            // Cuts off the overshoot: from 2.1, a 0.3 m step would reach 1.8 but ends at 2. The
            // flip below keeps the thud to one per landing.
            p.y = bottomY;
            goingDown = false;
            AudioSource* s = audioSource.get();
            if (s && !hitBottomSound.empty()) s->play_one_shot(hitBottomSound);
        }
    } else {
        p.y += speedUp * dt;
        if (p.y >= topY) {
            p.y = topY;
            goingDown = true;
        }
    }
    transform().set_position(p);
}

}  // namespace afus
