// DeathOnTrigger: on the player. A volume tagged "DeathZone" reloads the
// level at once (no death state, no game over, the lives untouched); and in
// the death states "bommmmb", "MORT" and "agheliAmathe" it takes gravity,
// the platform carrier and the capsule off the body. "MortL9ODAM" is left
// to the hazards that force it, which switch the capsule off themselves.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/physics/character_capsule.h"

namespace afus {

class DeathOnTrigger : public Component {
    AFUS_COMPONENT(DeathOnTrigger, Component)
    static void describe(Describe<DeathOnTrigger>& d);

    // ---- settings
    Ref<CharacterCapsule> characterController;  // its own object's capsule, looked up on start
    Ref<Animator> cc;                           // the player animator

    // ---- phases and events
    void start() override;
    void late_update() override;
    void on_trigger_enter(Collider& other) override;

    // ---- called only by itself: the reload and the body's movement off
    void Die();
};

}  // namespace afus
