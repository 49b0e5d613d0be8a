/*
 * Moves the platform one step per fixed_update(), then takes, keeps or releases the player, and
 * last shifts a held player by the platform's displacement. playerOnPlatform marks the hold, and
 * lastPosition links one step to the next. Taking, carrying and releasing all need both the player
 * object and its animator to be set.
 */
#include "objects/platforms/moving_platform2.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/contract/player_contract.h"

namespace afus {

AFUS_DEFINE_COMPONENT(MovingPlatform2)

void MovingPlatform2::describe(Describe<MovingPlatform2>& d) {
    AFUS_FIELD(d, speed);
    AFUS_FIELD(d, distance);
    AFUS_FIELD(d, playerrr);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, attachDistanceX);
    AFUS_FIELD(d, attachDistanceY);
    AFUS_FIELD(d, startPos);
    AFUS_FIELD(d, movingRight);
    AFUS_FIELD(d, lastPosition);
    AFUS_FIELD(d, playerOnPlatform);
}

void MovingPlatform2::start() {
    startPos = transform().position();
    lastPosition = startPos;
}

// Distance is tested on x and y only, limits included; z is ignored. The hold forces a3, which is
// one of the accepted states, so hanging does not by itself end the hold.
bool MovingPlatform2::player_qualifies(const Object& player, const Animator& animator) const {
    const Vec3 p = player.transform().position();
    const Vec3 me = transform().position();
    if (std::fabs(p.x - me.x) > attachDistanceX || std::fabs(p.y - me.y) > attachDistanceY) return false;
    return animator.is_in_state(contract::state::sotiRun) || animator.is_in_state(contract::state::a3) ||
           animator.is_in_state(contract::state::Edelsoti);
}

void MovingPlatform2::fixed_update() {
    Transform& t = transform();
    // Metres per physics step, along the platform's own (turned) right axis.
    const Vec3 step = t.right() * (speed * world().time().fixed_delta_time);
    if (movingRight) {
        t.translate(step);
        // The limits are on world x even when the platform's right axis is turned.
        if (t.position().x >= startPos.x + distance) movingRight = false;
    } else {
        t.translate(-step);
        if (t.position().x <= startPos.x - distance) movingRight = true;
    }

    const Vec3 here = t.position();
    Object* player = playerrr.get();
    Animator* animator = PL.get();
    if (player && animator) {
        if (!player_qualifies(*player, *animator)) {
            playerOnPlatform.reset();
        } else if (!playerOnPlatform) {
            // Only a new hold snaps the player; later steps just translate it.
            playerOnPlatform = player;
            player->transform().set_position({here.x - 0.2f, here.y - 3.0f, here.z});
            animator->play(contract::state::a3);
        }
        if (Object* held = playerOnPlatform.get()) held->transform().translate(here - lastPosition);
    }
    // Updated last, because the carry above needs the previous step's position.
    lastPosition = here;
}

}  // namespace afus
