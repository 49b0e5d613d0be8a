/*
 * Flies an enemy through a loop of three states: circling its starting point, diving at the
 * target, and going back to where the dive began. update() first breaks off a dive whose target is
 * dead or too far away, then runs the step of the current state, and the steps themselves decide
 * when the next state begins. The timer spaces the dives, while angle_ holds the place on the
 * circle.
 */
#include "enemies/flying_enemy.h"

#include <cmath>

#include "hazards/death/game_overr.h"
#include "player/contract/player_contract.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace afus {

AFUS_DEFINE_COMPONENT(FlyingEnemy)

void FlyingEnemy::describe(Describe<FlyingEnemy>& d) {
    AFUS_FIELD(d, target);
    AFUS_FIELD(d, patrolRadius);
    AFUS_FIELD(d, patrolSpeed);
    AFUS_FIELD(d, attackSpeed);
    AFUS_FIELD(d, attackDelay);
    AFUS_FIELD(d, followDistance);
    AFUS_FIELD(d, timer);
    d.enumeration("currentState", &FlyingEnemy::currentState, {"Patrolling", "Attacking", "Returning"});
    AFUS_FIELD(d, centerPoint);
    AFUS_FIELD(d, startAttackPos);
}

void FlyingEnemy::start() {
    // A target set beforehand wins; the tag search is only the fallback.
    if (!target.get()) target = ObjectRef(world().find_first_with_tag(contract::tag::Player));
    centerPoint = transform().position();
    currentState = State::Patrolling;
    // Starts the angle where it would be had the enemy circled since time 0: at speed 2 and time 3
    // it is 6 radians.
    angle_ = patrolSpeed * static_cast<float>(world().time().time);
}

// The component may sit on a parent of the target. A target without one counts as alive.
bool FlyingEnemy::target_is_dead() const {
    const Object* t = target.get();
    const GameOverr* g = t ? t->get_component_in_parent<GameOverr>() : nullptr;
    return g && g->matt;
}

void FlyingEnemy::update() {
    const Object* t = target.get();
    // Without a target everything stops, the patrol and the timer included.
    if (!t) return;
    const float d = distance(transform().position(), t->transform().position());
    const bool reachable = d <= followDistance && !target_is_dead();
    // Done before the switch, so the enemy already heads back in this same frame.
    if (!reachable && currentState == State::Attacking) currentState = State::Returning;
    timer += world().time().delta_time;
    switch (currentState) {
        case State::Returning: ReturnToStart(); break;
        case State::Attacking: Attack(); break;
        case State::Patrolling:
            Patrol();
            // The timer goes on past attackDelay while the target is out of reach. With a delay of
            // 3 and a target that comes near after 10 seconds, the dive is ordered in that very
            // frame.
            if (timer >= attackDelay && reachable) {
                // Taken after Patrol() has moved the enemy, so it is the point on the circle for
                // the present angle_. Since angle_ stands still during the dive and the return,
                // the patrol resumes from there without a jump across the circle.
                startAttackPos = transform().position();
                timer = 0;
                currentState = State::Attacking;
            }
            break;
    }
}

void FlyingEnemy::Patrol() {
    angle_ += patrolSpeed * world().time().delta_time;
    // The circle is level, at the height of centerPoint: angle 0 lies patrolRadius along x, a
    // quarter turn later along z.
    transform().set_position(centerPoint + Vec3{patrolRadius * std::cos(angle_), 0, patrolRadius * std::sin(angle_)});
    if (const Object* t = target.get()) FaceTarget(t->transform().position());
}

void FlyingEnemy::Attack() {
    const Object* t = target.get();
    if (!t) return;
    const Vec3 goal = t->transform().position();
    transform().set_position(move_towards(transform().position(), goal, attackSpeed * world().time().delta_time));
    FaceTarget(goal);
    // Reaching the target only changes the state; the way back starts with the next update.
    if (distance(transform().position(), goal) < kHitDistance) currentState = State::Returning;
}

void FlyingEnemy::ReturnToStart() {
    transform().set_position(
        move_towards(transform().position(), startAttackPos, attackSpeed * world().time().delta_time));
    FaceTarget(startAttackPos);
    // Nothing interrupts the return, even a target close by. Setting the timer to 0 here makes the
    // enemy patrol for a full attackDelay before it dives again.
    if (distance(transform().position(), startAttackPos) < kHomeDistance) {
        currentState = State::Patrolling;
        timer = 0;
    }
}

void FlyingEnemy::FaceTarget(Vec3 targetPos) {
    const Vec3 dir = (targetPos - transform().position()).normalized();
    // At the target point itself there is no direction to look in, so the rotation is kept.
    if (dir.length_squared() < 1e-10f) return;
    // Covers a share of the remaining turn each frame, so the enemy turns fast at first and eases
    // in.
    transform().set_rotation(
        slerp(transform().rotation(), Quat::look_rotation(dir), world().time().delta_time * kFaceRate));
}

}  // namespace afus
