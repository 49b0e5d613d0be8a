// Health counters outside the player's: a destructible target of the sword
// and of projectiles (Health), the spider's life and hurt reactions
// (EnirjeSpedd), and the empty marker EnemyHealth.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"

namespace afus {

// ---------------------------------------------------------------- Health
// Destroyed (at the end of the frame) once its health reaches 0. Hits later
// in the same frame are still counted and logged.
class Health : public Component {
    AFUS_COMPONENT(Health, Component)
    static void describe(Describe<Health>& d);

    float maxHealth = 100.0f;
    float currentHealth = 0;  // maxHealth from start on

    void start() override;

    // Called by the sword and the thrown projectile.
    void TakeDamage(float amount);
    void Die();
};

// ---------------------------------------------------------------- EnirjeSpedd
// The spider: pinned to its depth, hurt by sword strokes and projectiles
// only while it walks or attacks, and dead ("morte", forced each frame) at
// no life left. From 100: four combo strokes, two projectiles or one
// running attack.
class EnirjeSpedd : public Component {
    AFUS_COMPONENT(EnirjeSpedd, Component)
    static void describe(Describe<EnirjeSpedd>& d);

    static constexpr float kDepth = -0.562f;  // metres of world z the spider walks on

    int VidaSpder = 100;   // the spider's life
    Ref<Animator> sppd;    // the spider's animator
    Ref<Animator> player;  // the player animator: which stroke hit

    void late_update() override;

    void blise();        // a sword stroke
    void bliseRasass();  // a projectile

private:
    // Hurt only while walking or attacking: "blisi" closes the gate until
    // the spider is back in one of those.
    bool can_be_hurt() const;
};

// ---------------------------------------------------------------- EnemyHealth
// Placed by scenes as a marker; no fields and no behaviour.
class EnemyHealth : public Component {
    AFUS_COMPONENT(EnemyHealth, Component)
};

}  // namespace afus
