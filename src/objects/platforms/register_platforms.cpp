/*
 * Registers the platform component classes by type, grouped by how they behave: those that move,
 * those that deal with carrying the player, and those that tilt, turn or shake. It keeps no state
 * and passes nothing from one call to the next.
 */
#include "objects/platforms/register_platforms.h"

#include "objects/platforms/agheyiii.h"
#include "objects/platforms/auto_move_platform_x.h"
#include "objects/platforms/followers.h"
#include "objects/platforms/lincc_pooss.h"
#include "objects/platforms/move_on_x_show_object_sound.h"
#include "objects/platforms/move_up_down.h"
#include "objects/platforms/moving_platform.h"
#include "objects/platforms/moving_platform2.h"
#include "objects/platforms/platform_shaker.h"
#include "objects/platforms/platform_with_wheels.h"
#include "objects/platforms/rectangular_wobble_platform.h"
#include "objects/platforms/riders.h"
#include "objects/platforms/rotating_platform.h"
#include "objects/platforms/tilting_platforms.h"
#include "platform/core/component.h"

namespace afus {

void register_platform_components() {
    // Movers.
    register_component<MovingPlatform>();
    register_component<MovingPlatform2>();
    register_component<AutoMovePlatformX>();
    register_component<PlatformWithWheels>();
    register_component<MoveUpDown>();
    register_component<MoveOnX_ShowObject_Sound>();
    register_component<LinccPOOSS>();
    register_component<FollowCube>();
    register_component<DualFollowPoints>();
    // Riders.
    register_component<PlatformFollower>();
    register_component<PlayerPlatformAttach>();
    register_component<gfgfg>();
    register_component<linkposition>();
    register_component<sssss>();
    // Grouped with the riders though it moves nothing: it just records a platform.
    register_component<linckkkkkk>();
    // Unstable platforms.
    register_component<PlatformShaker>();
    // Circles a centre by setting its position, without tilting.
    register_component<RotatingPlatform>();
    // Driven by a body and joint in the physics engine, whereas the three tilting classes below
    // work out their lean in update().
    register_component<RectangularWobblePlatform>();
    register_component<SmoothZAxisWobble>();
    register_component<FINdAWAEANNNN>();
    register_component<SPISYALLL>();
    register_component<agheyiii>();
}

}  // namespace afus
