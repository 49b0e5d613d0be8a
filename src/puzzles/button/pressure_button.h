// PressureButton: a floor button that holds a door open while the player
// stands on it. The first opening and the first closing each cut away to a
// camera aimed at the door for a few seconds, with the player's animator
// frozen and the controls hidden.
//
// Stepping off during the first cut-away starts the second one while the
// first still runs; the view, the animator and the controls come back only
// when the last running cut-away ends, so the second is never cut short.
// A button switched off mid-cut-away (its sequences stop with it) gives the
// view and the controls back at once rather than leaving them off for good.
#pragma once

#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"

namespace afus {

class GameOverr;

class PressureButton : public Component {
    AFUS_COMPONENT(PressureButton, Component)
    static void describe(Describe<PressureButton>& d);

    // ---- settings
    ObjectRef door;  // empty: the button does nothing each frame
    Vec3 doorUpPosition, doorDownPosition;  // world
    float doorOpenSpeed = 2.0f;
    float doorCloseSpeed = 1.0f;
    AssetRef doorOpenSound, doorCloseSound;  // each may be empty
    Vec3 buttonUpPosition, buttonDownPosition;  // world
    float buttonMoveSpeed = 5.0f;
    AssetRef buttonPressSound, buttonReleaseSound;  // each may be empty
    Ref<Camera> mainCamera, doorCamera;
    float cameraShowDuration = 3.0f;  // scaled seconds
    Ref<Animator> playerAnimator;     // may be empty
    std::vector<ObjectRef> objectsToHideDuringCutscene;
    std::vector<Ref<Image>> uiImagesToHideDuringCutscene;
    ObjectRef eventSystemObject;  // may be empty
    Ref<GameOverr> gg;
    ObjectRef pp;  // the player
    Vec3 pos;      // world; where the player is put on stepping on

    // ---- state
    bool playerOnButton = false;
    bool doorIsOpen = false;
    bool isInCutscene = false;
    int cameraSwitchCount = 0;
    Ref<AudioSource> doorAudio, buttonAudio;  // on start

    void start() override;
    void update() override;
    void late_update() override;
    void on_disable() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

    void TryShowDoorCamera();

private:
    Sequence SwitchToDoorCamera();
    void set_cutaway_view(bool cutaway);
    void show_held_objects();
    int running_cutaways_ = 0;
};

}  // namespace afus
