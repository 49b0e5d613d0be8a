// TurretShoot: watches along its forward axis and fires while the first
// thing its sight ray meets is the player. A faint red aiming line shows
// where it looks while it does not see the player and goes while it fires.
// Each shot kicks the turret up 0.1 m for 0.05 s.
//
// TurretShoot, in order:
//   settings  bulletTemplate, muzzleSmokeEffect (template objects),
//             firePoint, detectionRange (20 m), fireRate (1 shot/s),
//             bulletSpeed (15 m/s), visionMask (what the ray can hit),
//             playerOnlyMask (which of those layers are the player),
//             shootSound
//   state     fireCooldown (0 s), isRecoiling, originalPosition (local),
//             lineRenderer (the aiming line, made on start)
//   phases    start, update, on_disable
//   own       Shoot, Recoil
//
// Bullets live 0.6 s, the muzzle smoke 0.3 s. One ray per frame.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/render/line_renderer.h"

namespace afus {

class TurretShoot : public Component {
    AFUS_COMPONENT(TurretShoot, Component)
    static void describe(Describe<TurretShoot>& d);

    // ---- settings
    ObjectRef bulletTemplate;
    ObjectRef muzzleSmokeEffect;
    ObjectRef firePoint;
    float detectionRange = 20.0f;  // metres
    float fireRate = 1.0f;         // shots per second
    float bulletSpeed = 15.0f;     // m/s along the fire point's forward axis
    LayerMask visionMask;
    LayerMask playerOnlyMask;
    Ref<AudioSource> shootSound;

    // ---- state
    float fireCooldown = 0.0f;  // seconds until the next shot may start
    bool isRecoiling = false;
    Vec3 originalPosition{};    // local
    Ref<LineRenderer> lineRenderer;

    // ---- phases
    void start() override;
    void update() override;
    // A recoil cut short by the object going inactive would leave the turret
    // raised and never recoiling again; put it back instead.
    void on_disable() override;

    // ---- own steps
    void Shoot();
    Sequence Recoil();

    static constexpr float kBulletLife = 0.6f;  // seconds
    static constexpr float kSmokeLife = 0.3f;   // seconds
    static constexpr float kRecoilLift = 0.1f;  // metres, local up
    static constexpr float kRecoilTime = 0.05f; // seconds
};

}  // namespace afus
