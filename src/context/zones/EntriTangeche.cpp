/*
 * Switches pose, height, animation and camera offset together when a jumping player enters, and
 * resets the animation and camera on exit.
 */
#include "context/zones/EntriTangeche.h"

#include "camera/camera_player.h"
#include "context/zones/zone_common.h"

namespace afus {

namespace state = contract::state;

AFUS_DEFINE_COMPONENT(EntriTangeche)

void EntriTangeche::describe(Describe<EntriTangeche>& d) {
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, lolou);
    AFUS_FIELD(d, CameraPos);
    AFUS_FIELD(d, X);
    AFUS_FIELD(d, Y);
    AFUS_FIELD(d, Z);
}

void EntriTangeche::on_trigger_enter(Collider& other) {
    if (!zones::is_player(other)) return;
    Object* p = player.get();
    Animator* anim = PL.get();
    CameraPlayer* rig = CameraPos.get();
    // The rig is required before anything changes, so the player is not put in the passage with
    // the camera left at its old offset.
    if (!p || !rig || !zones::in_states(anim, zones::jump_states)) return;
    zones::snap_rotation(*p, X, Y, Z);
    zones::set_world_y(*p, lolou);
    anim->play(state::t3angechh);
    // An absolute value, not a subtraction, so entering twice does not lower the camera twice.
    rig->cameraSettings.Normal = {0, -3.3f, 0};
}

void EntriTangeche::on_trigger_exit(Collider& other) {
    if (!zones::is_player(other)) return;
    Animator* anim = PL.get();
    CameraPlayer* rig = CameraPos.get();
    if (!anim || !rig) return;
    anim->play(state::BlendTree);
    rig->cameraSettings.Normal = {0, 0, 0};
}

}  // namespace afus
