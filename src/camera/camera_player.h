// CameraPlayer: the level's third-person camera rig.
//
// The rig is a small hierarchy:
//   rig object     carries CameraPlayer; follows the player with a lag
//     pivot        its first child; turns in yaw and pitch with the look axes
//       camera     the scene's main camera, at the shoulder offset (local)
//
// Index of this file:
//   CameraSettings    offsets, sensitivities, limits (a settings group)
//   MovementSettings  follow speed (a settings group)
//   CameraPlayer      settings, state, phases, entry points, properties
//
// Each frame: look-idle counter, then (with a target) orbit, wall check and
// mesh check, then the idle reset of the orbit target. Each late frame, after
// animation: follow speed from the player's state, the right-shoulder offset,
// then the follow. A missing camera, pivot or target skips only the steps
// that need it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace afus {

class Animator;
class Camera;
class OtherScript;

// ---------------------------------------------------------------- CameraSettings
struct CameraSettings {
    // Camera local positions (under the pivot), metres.
    Vec3 camPositionOffsetLeft;   // left shoulder; replaced by NormalShoot / AknoShoot
    Vec3 camPositionOffsetRight;  // right shoulder; overwritten with Normal every late frame
    Vec3 AknoCam;                 // copied from otherScript on start
    Vec3 Normal;                  // right-shoulder offset (a passage sets (0, -3.3, 0) while inside)
    Vec3 ShootingNormal;          // left-shoulder offset picked by NormalShoot
    Vec3 ShootingAkno;            // left-shoulder offset picked by AknoShoot
    Ref<Camera> UICamera;         // optional: its field of view follows the main camera's

    float mouseXSensitivity = 5;     // yaw degrees per unit of axis per frame
    float mouseYSensitivity = 5;     // pitch degrees per unit of axis per frame
    float minAngle = -30;            // lowest pitch, degrees
    float maxAngle = 70;             // highest pitch, degrees
    float rotationSpeed = 5;         // pivot slerp factor per second
    float maxCheckDist = 0.1f;       // wall sphere-cast radius, metres
    float fieldOfView = 70;          // normal field of view, degrees
    float zoomFieldOfView = 30;      // zoomed field of view, degrees
    float zoomSpeed = 3;             // field-of-view blend factor per second
    float hideMeshWhenDistance = 0.5f;  // metres: this close or closer hides the player's body

    static void describe(Describe<CameraSettings>& d);
};

// ---------------------------------------------------------------- MovementSettings
struct MovementSettings {
    // Follow blend factor per second; rewritten from the player's state every
    // late frame ("Blend Tree" 2.5, "debo" 19, "agheliAmathe" 0).
    float movementLerpSpeed = 5;

    static void describe(Describe<MovementSettings>& d);
};

// ---------------------------------------------------------------- CameraPlayer
class CameraPlayer : public Component {
    AFUS_COMPONENT(CameraPlayer, Component)
    static void describe(Describe<CameraPlayer>& d);

    enum class Shoulder { Right = 0, Left = 1 };

    // ---- settings
    Ref<OtherScript> otherScript;   // its AknoCam is copied into the settings on start
    ObjectRef target;               // what the rig follows
    bool autoTargetPlayer = false;  // look the target up by the tag "Player" while it is empty
    LayerMask wallLayers;           // what the camera may not pass through
    bool Mosades = false;           // while true the look axes are ignored (the orbit still slerps)
    Shoulder shoulder = Shoulder::Right;
    CameraSettings cameraSettings;
    MovementSettings movement;
    ObjectRef Player;               // whose local yaw and pitch the orbit returns to when idle
    Ref<Animator> playerrrr;        // the player animator, read for the follow speed

    // ---- state
    float newX = 0;     // orbit target yaw, degrees, kept in [0, 360]
    float newY = 0;     // orbit target pitch, degrees, kept in [minAngle, maxAngle]
    // Both look axes were non-zero on the last frame that decided it; for
    // keyboard and gamepad look (the device axes) either one is enough.
    bool Eyes = false;
    int Ee = 0;         // frames of idle look input; the orbit target resets when it reaches 1

    // ---- phases
    void start() override;        // finds the main camera and the pivot, copies AknoCam
    void update() override;       // look-idle counter, orbit, wall check, mesh check, idle reset
    void late_update() override;  // follow speed, right-shoulder offset, follow

    // ---- entry points (scene-bound)
    // One blend step of the main camera's field of view (per call, not per frame).
    void Zoom(bool isZooming);
    void SwitchShoulders();
    // Both clear Mosades: the look lock is only ever set through the field.
    void mosadesOn();
    void mosadesOff();  // then one shoulder-offset step
    void NormalShoot();
    void AknoShoot();
    void SOB() {}
    void Ayi() {}

    // ---- properties ("mainCamera", "pivot"): set on start, writable
    Ref<Camera> main_camera() const { return main_camera_; }
    void set_main_camera(Ref<Camera> camera) { main_camera_ = camera; }
    ObjectRef pivot() const { return pivot_; }
    void set_pivot(ObjectRef pivot) { pivot_ = pivot; }

    // The offset of the current shoulder.
    Vec3 shoulder_offset() const;

private:
    void orbit(float h, float v);
    void wall_check();
    void shoulder_offset_step();
    void mesh_check();

    Ref<Camera> main_camera_;
    ObjectRef pivot_;
};

}  // namespace afus
