/*
 * Moves another object, not its own, back and forth between two ends. start() records those ends
 * and makes sure the moved object has an audio source. update() does nothing until Afus() sets
 * shouldMove, and targetPos carries the current direction from frame to frame.
 */
#include "objects/platforms/auto_move_platform_x.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(AutoMovePlatformX)

void AutoMovePlatformX::describe(Describe<AutoMovePlatformX>& d) {
    AFUS_FIELD(d, platform);
    AFUS_FIELD(d, leftDistance);
    AFUS_FIELD(d, rightDistance);
    AFUS_FIELD(d, moveSpeed);
    AFUS_FIELD(d, moveClip);
    AFUS_FIELD(d, hh);
    AFUS_FIELD(d, startPos);
    AFUS_FIELD(d, targetPos);
    AFUS_FIELD(d, shouldMove);
    AFUS_FIELD(d, audioSource);
    d.method("Afus", &AutoMovePlatformX::Afus);
}

void AutoMovePlatformX::start() {
    Object* moved = platform.get();
    if (!moved) {
        log_error("⚠ لا يوجد منصة محددة!");
        return;
    }
    startPos = moved->transform().position();
    targetPos = startPos + Vec3::right() * rightDistance;
    AudioSource* source = moved->get_component<AudioSource>();
    if (!source) {
        source = &moved->add_component<AudioSource>();
        source->play_on_start = false;  // it sounds only once the platform is started
    }
    source->set_clip(moveClip);
    source->loop = true;
    audioSource = source;
}

// Repeated calls replay the animator state but leave a sound that is already playing alone, so the
// loop does not restart.
void AutoMovePlatformX::Afus() {
    shouldMove = true;
    if (Animator* animator = hh.get()) animator->play("1");
    AudioSource* source = audioSource.get();
    if (!moveClip.path.empty() && source && !source->is_playing()) source->play();
}

void AutoMovePlatformX::update() {
    Object* moved = platform.get();
    if (!shouldMove || !moved) return;
    Transform& t = moved->transform();
    const Vec3 position = move_towards(t.position(), targetPos, moveSpeed * world().time().delta_time);
    t.set_position(position);
    if ((position - targetPos).length() >= 0.01f) return;
    const Vec3 right_end = startPos + Vec3::right() * rightDistance;
    // targetPos was built by the same expression as right_end, so equality tells which end was
    // reached. From x = 10 with the defaults the target goes 12, 8, 12 and so on.
    targetPos = targetPos == right_end ? startPos - Vec3::right() * leftDistance : right_end;
}

}  // namespace afus
