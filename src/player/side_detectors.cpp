/*
 * Finds the player's side from the dot product of a right axis and the direction to the player.
 * Both components write the answer to a pair of bools in update; without a player they return
 * early and the last answer stays.
 */
#include "player/side_detectors.h"

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace afus {

// ---------------------------------------------------------------- PlayerRelativeSide
AFUS_DEFINE_COMPONENT(PlayerRelativeSide)

void PlayerRelativeSide::describe(Describe<PlayerRelativeSide>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, isRight);
    AFUS_FIELD(d, isLeft);
    AFUS_FIELD(d, initialRight);
    AFUS_FIELD(d, initialForward);
}

void PlayerRelativeSide::start() {
    initialRight = transform().right();
    initialForward = transform().forward();
}

void PlayerRelativeSide::update() {
    Object* p = player.get();
    if (!p) return;
    Vec3 right = initialRight;
    right.y = 0;
    Vec3 offset = p->transform().position() - transform().position();
    offset.y = 0;
    // Exactly in front or behind gives 0, which counts as left, so after this step one flag is set
    // and the other is not.
    isRight = dot(right.normalized(), offset.normalized()) > 0;
    isLeft = !isRight;
}

// ---------------------------------------------------------------- CheckPlayerSide
AFUS_DEFINE_COMPONENT(CheckPlayerSide)

void CheckPlayerSide::describe(Describe<CheckPlayerSide>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, isPlayerOnRight);
    AFUS_FIELD(d, isPlayerOnLeft);
}

void CheckPlayerSide::update() {
    Object* p = player.get();
    if (!p) return;
    // Height is kept here and weakens the result: with a level right axis, a player 1 m to the
    // right and 20 m up gives about 0.05, inside the dead band.
    const Vec3 offset = (p->transform().position() - transform().position()).normalized();
    const float side = dot(transform().right(), offset);
    // With both vectors level, 0.1 is about 6 degrees off straight ahead or behind.
    if (side > 0.1f) {
        isPlayerOnRight = true;
        isPlayerOnLeft = false;
        log_message("اللاعب على اليمين");
    } else if (side < -0.1f) {
        isPlayerOnRight = false;
        isPlayerOnLeft = true;
        log_message("اللاعب على اليسار");
    } else {
        isPlayerOnRight = false;
        isPlayerOnLeft = false;
        log_message("اللاعب أمام أو خلف المكعب مباشرة");
    }
}

}  // namespace afus
