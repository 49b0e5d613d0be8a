/*
 * Drives two walkers that share one decision: on each update the player's x is compared with a
 * segment fixed at start, and the walker either patrols between the ends or turns after the
 * player, then hands a pace to its animator. The code here turns the body but does not move it
 * along. movingRight records the facing that the flip tests rely on, so it must change together
 * with the turn, as both Flip methods do.
 */
#include "enemies/zombie_ai.h"

#include <algorithm>

#include "enemies/enemy_common.h"
#include "platform/core/object.h"

namespace afus {

namespace {

// An empty nn counts as a living player.
bool player_is_dead(const Ref<GameOverr>& nn) {
    const GameOverr* g = nn.get();
    return g && g->matt;
}

// The player's x, or nothing when the reference is empty.
std::optional<float> player_x(const ObjectRef& player) {
    if (const Object* p = player.get()) return p->transform().position().x;
    return std::nullopt;
}

// Both ends count as inside, and min and max let the bounds come in either order, as they do with
// a negative patrolDistance.
bool inside_segment(float x, float a, float b) { return x >= std::min(a, b) && x <= std::max(a, b); }

// A chase flip is due when the player is more than `dead_zone` behind.
bool player_behind(float player, float current, float dead_zone, bool moving_right) {
    // With current 10, dead_zone 0.5 and moving right, a player at 9.4 makes a flip due and one at
    // 9.6 does not.
    return (player > current + dead_zone && !moving_right) || (player < current - dead_zone && moving_right);
}

bool patrol_bound_reached(float current, float left, float right, bool moving_right) {
    // Only the bound ahead counts. A walker that overshoots 20 to 20.3 flips once; now moving
    // left, it is not flipped again by the bound behind it.
    return (moving_right && current >= right) || (!moving_right && current <= left);
}

}  // namespace

// ---------------------------------------------------------------- ZombieAI
AFUS_DEFINE_COMPONENT(ZombieAI)

void ZombieAI::describe(Describe<ZombieAI>& d) {
    AFUS_FIELD(d, patrolDistance);
    AFUS_FIELD(d, movingRight);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, zombei);
    AFUS_FIELD(d, nn);
    AFUS_FIELD(d, initializedPatrol);
    AFUS_FIELD(d, leftPoint);
    AFUS_FIELD(d, rightPoint);
    AFUS_FIELD(d, tolerance);
    d.method("InitializePatrolPoints", &ZombieAI::InitializePatrolPoints);
}

void ZombieAI::start() { InitializePatrolPoints(transform().position().x); }

void ZombieAI::InitializePatrolPoints(float centerX) {
    leftPoint = centerX;
    // The start is the left end, not the middle: centerX 5 with patrolDistance 20 gives 5 to 25.
    rightPoint = centerX + patrolDistance;
    initializedPatrol = true;
}

void ZombieAI::update() {
    const float current = transform().position().x;
    const std::optional<float> px = player_x(player);
    float pace = kPatrolSpeed;
    // The empty test on px must come before it is dereferenced.
    if (player_is_dead(nn) || !px || !inside_segment(*px, leftPoint, rightPoint)) {
        Patrol(current);
    } else {
        if (player_behind(*px, current, tolerance, movingRight)) Flip();
        pace = kChaseSpeed;
    }
    if (Animator* a = zombei.get()) a->set_float("Speed", pace);
}

void ZombieAI::Patrol(float currentX) {
    if (patrol_bound_reached(currentX, leftPoint, rightPoint, movingRight)) Flip();
}

void ZombieAI::Flip() {
    // Attacking or hurt: the flip waits for the walk to come back.
    if (!enemy::in_state(zombei, enemy::state::walk)) return;
    movingRight = !movingRight;
    enemy::turn_about(&object());
}

// ---------------------------------------------------------------- EnemyRootMotionController
AFUS_DEFINE_COMPONENT(EnemyRootMotionController)

void EnemyRootMotionController::describe(Describe<EnemyRootMotionController>& d) {
    AFUS_FIELD(d, patrolDistance);
    AFUS_FIELD(d, movingRight);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, zombei);
    AFUS_FIELD(d, nn);
    AFUS_FIELD(d, initializedPatrol);
    AFUS_FIELD(d, leftPoint);
    AFUS_FIELD(d, rightPoint);
    AFUS_FIELD(d, DsRot);
    d.method("InitializePatrolPoints", &EnemyRootMotionController::InitializePatrolPoints);
}

void EnemyRootMotionController::start() { InitializePatrolPoints(transform().position().x); }

void EnemyRootMotionController::InitializePatrolPoints(float centerX) {
    leftPoint = centerX;
    rightPoint = centerX + patrolDistance;
    initializedPatrol = true;
}

void EnemyRootMotionController::update() {
    const float current = transform().position().x;
    const std::optional<float> px = player_x(player);
    float pace = ZombieAI::kPatrolSpeed;
    if (player_is_dead(nn) || !px || !inside_segment(*px, leftPoint, rightPoint)) {
        Patrol(current);
    } else {
        // A flip held back by the state is tried again on the next update if the player is still
        // behind.
        if (player_behind(*px, current, DsRot, movingRight) && enemy::in_state(zombei, enemy::state::walk)) Flip();
        pace = ZombieAI::kChaseSpeed;
    }
    if (Animator* a = zombei.get()) a->set_speed(pace);
}

void EnemyRootMotionController::Patrol(float currentX) {
    if (patrol_bound_reached(currentX, leftPoint, rightPoint, movingRight)) Flip();
}

void EnemyRootMotionController::Flip() {
    movingRight = !movingRight;
    enemy::turn_about(&object());
}

}  // namespace afus
