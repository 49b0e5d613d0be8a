// Cut-away cameras: moments where the view goes to another camera or object
// while the player is held still.
//
// CameraAndKinematicWithList (placed disabled; gfgfgfg enables it): each late
//   frame holds the player and hides its list; on `Afus` runs once: hide,
//   swap to the second camera, drop the rigid body, swap back and show.
// gfgfgfg: the switch that arms it, on the hand button's `Afus` in "Blend Tree".
// CameraToggle: ShowCamera shows a camera object for 4 s, then the reveal.
// StopCameraaaa: shows an object while the player stands in its volume.
// TruiFin: the level's end volume: fade, controls hidden, an object 1.2 s later.
#pragma once

#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"

namespace afus {

class CameraAndKinematicWithList : public Component {
    AFUS_COMPONENT(CameraAndKinematicWithList, Component)
    static void describe(Describe<CameraAndKinematicWithList>& d);

    Ref<Camera> mainCamera;
    Ref<Camera> newCamera;
    Ref<RigidBody> targetRigidbody;  // made to fall in the sequence
    std::vector<ObjectRef> objectsToHide;
    bool startSequence = false;
    bool hasStarted = false;  // keeps the sequence to one run
    bool starr = false;
    Ref<Animator> player;  // the player animator, held still
    ObjectRef fff;         // its interface image is switched off

    void late_update() override;

    void Afus();

private:
    void hide_list();
    Sequence cut_away();
};

class gfgfgfg : public Component {
    AFUS_COMPONENT(gfgfgfg, Component)
    static void describe(Describe<gfgfgfg>& d);

    Ref<Animator> pp;      // the level object's animator, sent to state "1"
    Ref<Animator> Player;  // the player animator
    ObjectRef ss1, ss2, ssahh;

    void Afus();
};

class CameraToggle : public Component {
    AFUS_COMPONENT(CameraToggle, Component)
    static void describe(Describe<CameraToggle>& d);

    ObjectRef cameraObject, mm, objectToShow, music;

    void ShowCamera();

private:
    Sequence show();
};

class StopCameraaaa : public Component {
    AFUS_COMPONENT(StopCameraaaa, Component)
    static void describe(Describe<StopCameraaaa>& d);

    ObjectRef obj;

    void on_trigger_stay(Collider& other) override;
};

class TruiFin : public Component {
    AFUS_COMPONENT(TruiFin, Component)
    static void describe(Describe<TruiFin>& d);

    ObjectRef obj;                     // shown 1.2 s after each step in the volume
    Ref<Animator> fade;                // the fade screen, sent to "finn"
    std::vector<Ref<Image>> imagesToHide;
    Ref<Animator> anim;                // the player animator
    ObjectRef VV;                      // hidden

    void on_trigger_stay(Collider& other) override;

private:
    Sequence show_later();
};

}  // namespace afus
