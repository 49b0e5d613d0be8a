/*
 * Spawns a ball at a steady interval and cleans up after it. update counts frame time and calls
 * Shoot, which places the ball, pushes it, plays the sound and hands the ball to a sequence of its
 * own. Several balls can be in flight together, so each sequence carries references to its ball
 * instead of sharing a field.
 */
#include "hazards/traps/cannon_shooter.h"

#include "platform/core/check.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/rigid_body.h"

namespace afus {

AFUS_DEFINE_COMPONENT(CannonShooter)

void CannonShooter::describe(Describe<CannonShooter>& d) {
    AFUS_FIELD(d, cannonBallTemplate);
    AFUS_FIELD(d, firePoint);
    AFUS_FIELD(d, shootInterval);
    AFUS_FIELD(d, force);
    AFUS_FIELD(d, colliderDisableDelay);
    AFUS_FIELD(d, destroyDelay);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, cannonSound);
    AFUS_FIELD(d, timer);
}

void CannonShooter::update() {
    timer += world().time().delta_time;
    if (timer >= shootInterval) {
        Shoot();
        // Time past the interval is dropped: a timer of 5.03 s restarts at 0, not 0.03. A long
        // frame therefore fires one ball at most.
        timer = 0;
    }
}

void CannonShooter::Shoot() {
    const Object* ball_template = cannonBallTemplate.get();
    const Object* point = firePoint.get();
    // update resets the timer after this too, so the error comes once per interval and not every
    // frame.
    AFUS_FAIL_SOFT(ball_template && point,
                   "no cannonBallTemplate or firePoint on \"" + object().path() + "\"; nothing fired");
    Object& ball = world().instantiate(*ball_template, point->transform().position(), Quat::identity());
    // An impulse acts once, whatever the frame time: 10 N*s gives a 2 kg ball 5 m/s.
    if (RigidBody* body = ball.get_component<RigidBody>()) body->add_force({force, 0, 0}, ForceMode::Impulse);
    if (AudioSource* s = audioSource.get(); s && !cannonSound.empty()) s->play_one_shot(cannonSound);
    if (Collider* col = ball.get_component<Collider>()) start_sequence(HandleColliderAndDestroy(col, ball.ref()));
}

// The references are taken by value because the sequence outlives the call in Shoot, and are
// looked up again after each wait in case the ball has gone. By default it waits 1 s, then 3 - 1 =
// 2 s.
Sequence CannonShooter::HandleColliderAndDestroy(Ref<Collider> col, ObjectRef obj) {
    co_await wait_seconds(colliderDisableDelay);
    if (Collider* c = col.get()) c->set_enabled(false);
    // A destroyDelay below colliderDisableDelay waits no more: the ball goes
    // in the next frame.
    co_await wait_seconds(destroyDelay - colliderDisableDelay);
    if (Object* o = obj.get()) world().destroy(*o);
}

}  // namespace afus
