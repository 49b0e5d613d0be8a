// The throw: PlayerAttack3D on the player throws copies of a fireball
// template (Fireball3D) from a fire point, spending the ammunition JOZZZZ,
// which the preferences store keeps as "JOZZZZ_Count"; SAIFTRUEEEE hides the
// sword model while the throw plays.
//
// Index: PlayerAttack3D, Fireball3D, SAIFTRUEEEE.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace afus {

// ---------------------------------------------------------------- PlayerAttack3D
//   settings     fireballTemplate, firePoint (spawn pose and direction),
//                fireballSpeed (m/s, 20), pLAYERR (the player animator),
//                JOZZZZ (the starting count), Bbutton (the throw button),
//                myText (shows the count)
//   state        canShoot (true: no throw under way), JOZZZZ
//   phases       start (the stored count, the scene's as fallback), update
//                (text, button, the F key), trigger enter ("SAVE" stores)
//   entry points ShootFireball (the throw button and the F key)
//
// A throw needs "Blend Tree", no throw pending and at least one fireball: the
// count never goes below 0, whether the button or the key asks. The throw
// forces "owatheJOZZ" and, on the next frame, spawns the copy, spends one,
// stores and flushes the count, and removes the copy 6 s later.
class PlayerAttack3D : public Component {
    AFUS_COMPONENT(PlayerAttack3D, Component)
    static void describe(Describe<PlayerAttack3D>& d);

    static constexpr float kFireballLifetime = 6.0f;  // scaled seconds

    // ---- settings
    ObjectRef fireballTemplate;
    ObjectRef firePoint;
    float fireballSpeed = 20.0f;
    Ref<Animator> pLAYERR;
    bool canShoot = true;
    int JOZZZZ = 0;
    Ref<Button> Bbutton;
    Ref<Text> myText;

    // ---- phases
    void start() override;
    void update() override;
    void on_trigger_enter(Collider& other) override;

    // ---- entry points
    void ShootFireball();

    // Stores JOZZZZ as "JOZZZZ_Count" and flushes (a throw, a "SAVE" volume).
    void store_count() const;

private:
    Sequence throw_fireball();
};

// ---------------------------------------------------------------- Fireball3D
// On the projectile template. Destroys every object tagged "Enemy" it is in
// contact with on a physics step, for its first 2 s: then DisableCollider
// (a delayed self-call) turns its colliders off. `lifeTime` is kept for the
// scenes; the thrower's 6 s destroy is what ends the projectile.
class Fireball3D : public Component {
    AFUS_COMPONENT(Fireball3D, Component)
    static void describe(Describe<Fireball3D>& d);

    static constexpr float kHarmfulSeconds = 2.0f;

    float lifeTime = 5.0f;

    void start() override;
    void on_collision_stay(const Collision& collision) override;

    void DisableCollider();
};

// ---------------------------------------------------------------- SAIFTRUEEEE
// On the sword model: its renderer shows except while sayff plays "owatheJOZZ".
class SAIFTRUEEEE : public Component {
    AFUS_COMPONENT(SAIFTRUEEEE, Component)
    static void describe(Describe<SAIFTRUEEEE>& d);

    Ref<Animator> sayff;

    void update() override;
};

}  // namespace afus
