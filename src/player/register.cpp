/*
 * Makes the player component types known to the engine in a single run of register_component
 * calls, with no branches, no state of its own and nothing returned. Each type is passed as a
 * template argument, so the header declaring it has to be included above. The calls are grouped by
 * topic rather than by header, and one header can supply several types.
 */
#include "player/register.h"

#include "player/attack/attack_player.h"
#include "player/attack/player_attack_3d.h"
#include "player/attack/sword_damage.h"
#include "player/avatar/avatar_switchers.h"
#include "player/avatar/drop_trap_and_pacing.h"
#include "player/avatar/hand_ik.h"
#include "player/avatar/player_sounds.h"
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
#include "player/screen_key.h"
#include "player/side_detectors.h"
#include "player/walk_script.h"
#include "player/walk_tast.h"
#include "player/wall_climb.h"

namespace afus {

// A new component needs its include above and a line in the matching group; without that line this
// function leaves it unknown to scene files.
void register_player_components() {
    // Body and locomotion.
    register_component<PlayerMovement>();
    register_component<CharicterControler>();
    // PlayerMovement looks this type up on its own object and switches it on and off by animator
    // state.
    register_component<WalkTast>();
    register_component<RotatePlayerOnEnter>();
    register_component<LimitZRotation>();
    register_component<WallClimb>();
    register_component<PlayerRelativeSide>();
    register_component<CheckPlayerSide>();
    register_component<WalkScript>();
    register_component<PositionWalkkk>();
    register_component<ScreenKey>();
    register_component<OtherScript>();
    // Gravity, grounding and jumps.
    register_component<Graviti>();
    register_component<GroundCheckWithRaycast>();
    register_component<PlayerGroundCheck>();
    register_component<RaycastJump>();
    register_component<JumpTrigger>();
    // This type and the next two push on the rigid body of their own object. FasterFall turns the
    // body's own gravity off on start and StableFall turns it on, so on a shared object the later
    // start decides.
    register_component<AirGravityXOnly>();
    register_component<FasterFall>();
    register_component<StableFall>();
    register_component<GravityController>();
    register_component<GravityObjct>();
    register_component<GravityHandler>();
    // Attacks and projectiles.
    register_component<AttackPlayer>();
    register_component<SwordDamage>();
    register_component<PlayerAttack3D>();
    register_component<Fireball3D>();
    register_component<SAIFTRUEEEE>();
    // Avatar, hand helpers and sounds.
    register_component<BipedIKManual>();
    register_component<IKToggleByKey>();
    register_component<AvatarSwitcher>();
    register_component<AvatarByState>();
    register_component<AnimatorSwitcher>();
    register_component<SonStepPlayerr>();
    register_component<FootstepSoundChanger>();
    register_component<JumbSon>();
    register_component<SonAttaclPlayr>();
    // The odd spellings are the class names themselves and must match their declarations letter
    // for letter.
    register_component<snnnn>();
    register_component<SonObjcettt>();
    register_component<sobSlnnn>();
    register_component<sana3faaass>();
    register_component<SonGhosne>();
    register_component<NnRunigesss>();
    register_component<dps>();
}

}  // namespace afus
