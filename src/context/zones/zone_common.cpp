/*
 * Waits out the snap delay, then moves the player if it still exists.
 */
#include "context/zones/zone_common.h"

namespace afus::zones {

Sequence delayed_snap(ObjectRef player, Vec3 world_position) {
    co_await wait_seconds(kDelayedSnapSeconds);
    if (Object* p = player.get()) p->transform().set_position(world_position);
}

}  // namespace afus::zones
