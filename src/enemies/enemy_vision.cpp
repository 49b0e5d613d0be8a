/*
 * Decides whether an enemy's head sees the player and turns the enemy about if so. Both components
 * pass their fields to one cone test through IsPlayerInSight, and one template reacts to the
 * answer in late_update, after the head has been animated. Nothing is remembered between frames,
 * so each frame is judged afresh.
 */
#include "enemies/enemy_vision.h"

#include "enemies/enemy_common.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace afus {

namespace enemy {

bool view_cone_sees(const Object* head, const Object* player, float view_angle, LayerMask obstacles) {
    if (!head || !player) return false;
    const Vec3 from = head->transform().position();
    const Vec3 to_player = player->transform().position() - from;
    const Vec3 dir = to_player.normalized();
    // The angle is measured from the axis, so half the cone applies: 90 degrees sees up to, but
    // not including, 45 on either side. The negated form also turns a NaN angle into not seen.
    if (!(angle_between(dir, head->transform().forward()) < view_angle / 2)) return false;
    // The ray stops at the player's position and any hit counts as a blocker, whatever it belongs
    // to. The obstacle mask must therefore leave out the player's own layer, or the player's
    // collider would hide the player.
    return !raycast_from(*head, from, dir, to_player.length(), obstacles);
}

namespace {

// The reaction of both names, after the test.
template <class Vision>
void react(Vision& v) {
    if (!v.IsPlayerInSight()) return;
    log_message(kPlayerInSightLog);
    const GameOverr* g = v.ppp.get();
    // These conditions hold back only the turn, not the log line above. An empty ppp counts as no
    // health, so the enemy then never turns.
    if (in_state(v.ZZ, state::walk) && g && g->Vida > 0) turn_about(v.zombie.get());
}

template <class Vision>
void describe_vision(Describe<Vision>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, head);
    AFUS_FIELD(d, viewRadius);
    AFUS_FIELD(d, viewAngle);
    AFUS_FIELD(d, obstacleMask);
    AFUS_FIELD(d, playerMask);
    AFUS_FIELD(d, horizontalResolution);
    AFUS_FIELD(d, verticalResolution);
    AFUS_FIELD(d, zombie);
    AFUS_FIELD(d, ZZ);
    AFUS_FIELD(d, ppp);
}

}  // namespace
}  // namespace enemy

// ---------------------------------------------------------------- EnemyVision
AFUS_DEFINE_COMPONENT(EnemyVision)

void EnemyVision::describe(Describe<EnemyVision>& d) { enemy::describe_vision(d); }

bool EnemyVision::IsPlayerInSight() const {
    return enemy::view_cone_sees(head.get(), player.get(), viewAngle, obstacleMask);
}

void EnemyVision::late_update() { enemy::react(*this); }

// ---------------------------------------------------------------- daynasorvesoll
AFUS_DEFINE_COMPONENT(daynasorvesoll)

void daynasorvesoll::describe(Describe<daynasorvesoll>& d) { enemy::describe_vision(d); }

bool daynasorvesoll::IsPlayerInSight() const {
    return enemy::view_cone_sees(head.get(), player.get(), viewAngle, obstacleMask);
}

void daynasorvesoll::late_update() { enemy::react(*this); }

}  // namespace afus
