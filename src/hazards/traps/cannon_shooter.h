// CannonShooter: fires a ball every shootInterval seconds, always along world
// +x (the cannon's own orientation is not used). A ball with a collider can
// hurt for colliderDisableDelay seconds; then its collider goes, and the
// ball itself destroyDelay seconds after the shot.
//
// CannonShooter, in order:
//   settings  cannonBallTemplate (a template object), firePoint,
//             shootInterval (5 s), force (10, an impulse in N*s),
//             colliderDisableDelay (1 s), destroyDelay (3 s), audioSource,
//             cannonSound (clip)
//   state     timer (0 s)
//   phases    update
//   own       Shoot, HandleColliderAndDestroy(col, obj)
//
// A ball template without a collider is never removed; without a rigid body
// it is spawned but not propelled. With no template or no fire point there
// is nothing to shoot: each shot logs the scene error instead.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/physics/colliders.h"

namespace afus {

class CannonShooter : public Component {
    AFUS_COMPONENT(CannonShooter, Component)
    static void describe(Describe<CannonShooter>& d);

    // ---- settings
    ObjectRef cannonBallTemplate;
    ObjectRef firePoint;
    float shootInterval = 5.0f;         // seconds
    float force = 10.0f;                // impulse along world +x
    float colliderDisableDelay = 1.0f;  // seconds after the shot
    float destroyDelay = 3.0f;          // seconds after the shot
    Ref<AudioSource> audioSource;
    AssetRef cannonSound;

    // ---- state
    float timer = 0.0f;

    // ---- phases
    void update() override;

    // ---- own steps
    void Shoot();
    Sequence HandleColliderAndDestroy(Ref<Collider> col, ObjectRef obj);
};

}  // namespace afus
