/*
 * Turns enemies toward the player, reading positions anew each update. One component makes a
 * single half turn when the player gets far enough behind a walking enemy, and a flag with a
 * margin keeps it from flipping back and forth. The other sets its rotation straight at the player
 * once the distance test and a sight ray both pass.
 */
#include "enemies/enemy_facing.h"

#include "enemies/enemy_common.h"
#include "platform/core/object.h"

namespace afus {

// ---------------------------------------------------------------- EnemyInstantTurn
AFUS_DEFINE_COMPONENT(EnemyInstantTurn)

void EnemyInstantTurn::describe(Describe<EnemyInstantTurn>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, angleThreshold);
    AFUS_FIELD(d, hasTurned);
    AFUS_FIELD(d, animator);
    AFUS_FIELD(d, isWalking);
}

// Replaces whatever the described field held with the animator on the same object.
void EnemyInstantTurn::start() { animator = object().get_component<Animator>(); }

void EnemyInstantTurn::update() {
    const Animator* a = animator.get();
    isWalking = a && a->current_state_has_tag(enemy::kWalkTag);
    const Object* p = player.get();
    if (!isWalking || !p) return;
    Vec3 to_player = p->transform().position() - transform().position();
    // Height is dropped, so a player on a ledge above does not widen the angle.
    to_player.y = 0;
    const float angle = angle_between(to_player, transform().forward());
    // With the default 120, a player at 130 degrees triggers the turn and sets the flag. After the
    // half turn the angle is about 50, and the next walking update clears the flag because 50 is
    // below 120 - 30 = 90. Between 90 and 120 the flag keeps its value.
    if (angle > angleThreshold && !hasTurned) {
        enemy::turn_about(&object());
        hasTurned = true;
    }
    if (angle < angleThreshold - kRearmMargin && hasTurned) hasTurned = false;
}

// ---------------------------------------------------------------- EnemyLookAtPlayer
AFUS_DEFINE_COMPONENT(EnemyLookAtPlayer)

void EnemyLookAtPlayer::describe(Describe<EnemyLookAtPlayer>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, detectionDistance);
    AFUS_FIELD(d, obstacleMask);
}

void EnemyLookAtPlayer::update() {
    const Object* p = player.get();
    if (!p) return;
    const Vec3 here = transform().position();
    const Vec3 to_player = p->transform().position() - here;
    if (to_player.length() > detectionDistance) return;
    // The mask is inverted because obstacleMask lists the layers to look through; the player's
    // layer must not be in it, or the ray never reports the player.
    const LayerMask seen{~obstacleMask.bits};
    const auto hit = enemy::raycast_from(object(), here, to_player.normalized(), detectionDistance, seen);
    // The collider hit may sit on a child of the player, hence the part test. The length test
    // keeps look_rotation from getting a direction of almost zero length.
    if (hit && enemy::is_part_of(hit->object, p) && to_player.length_squared() > 1e-10f)
        transform().set_rotation(Quat::look_rotation(to_player));
}

}  // namespace afus
