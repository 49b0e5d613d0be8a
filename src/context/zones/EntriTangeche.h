// EntriTangeche: the low passage.
//
// A jump into the volume turns the player, sets it at the passage height
// `lolou` and starts the squeeze "t3angechh"; the camera rig drops its
// shoulder offset by 3.3 m so the view stays under the ceiling. Leaving, in
// any state, returns the player to ground locomotion and the camera to its
// normal offset, so a player who walked in is still set right on the way out.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

class CameraPlayer;

class EntriTangeche : public Component {
    AFUS_COMPONENT(EntriTangeche, Component)
    static void describe(Describe<EntriTangeche>& d);

    // ---- settings
    ObjectRef player;
    Ref<Animator> PL;
    float lolou = 0;            // world height in the passage, metres
    Ref<CameraPlayer> CameraPos;  // its cameraSettings.Normal is written
    float X = 0, Y = 0, Z = 0;  // rotation in the passage, degrees

    // ---- events (physics step)
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;
};

}  // namespace afus
