#include "player/register.h"

#include "player/capsule_gravity.h"
#include "player/charicter_controler.h"
#include "player/graviti.h"
#include "player/ground_checks.h"
#include "player/jump_trigger.h"
#include "player/limit_z_rotation.h"
#include "player/other_script.h"
#include "player/player_movement.h"
#include "player/position_walkkk.h"
#include "player/raycast_jump.h"
#include "player/rigid_body_gravity.h"
#include "player/rotate_player_on_enter.h"
#include "player/side_detectors.h"
#include "player/walk_script.h"
#include "player/walk_tast.h"
#include "player/wall_climb.h"

namespace afus {

void register_player_components() {
    // Body and locomotion.
    register_component<PlayerMovement>();
    register_component<CharicterControler>();
    register_component<WalkTast>();
    register_component<RotatePlayerOnEnter>();
    register_component<LimitZRotation>();
    register_component<WallClimb>();
    register_component<PlayerRelativeSide>();
    register_component<CheckPlayerSide>();
    register_component<WalkScript>();
    register_component<PositionWalkkk>();
    register_component<OtherScript>();
    // Gravity, grounding and jumps.
    register_component<Graviti>();
    register_component<GroundCheckWithRaycast>();
    register_component<PlayerGroundCheck>();
    register_component<RaycastJump>();
    register_component<JumpTrigger>();
    register_component<AirGravityXOnly>();
    register_component<FasterFall>();
    register_component<StableFall>();
    register_component<GravityController>();
    register_component<GravityObjct>();
    register_component<GravityHandler>();
}

}  // namespace afus
