/*
 * Holds two unrelated components: a trigger that releases a body once when the player on it moves
 * too much, and a start step that writes frame and physics rates into the world's shared Time.
 */
#include "player/avatar/drop_trap_and_pacing.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus {

// ---------------------------------------------------------------- NnRunigesss
AFUS_DEFINE_COMPONENT(NnRunigesss)

void NnRunigesss::describe(Describe<NnRunigesss>& d) {
    AFUS_FIELD(d, targetRigidbody);
    AFUS_FIELD(d, audioSource);
    AFUS_FIELD(d, player);
    AFUS_FIELD(d, hasFallen);
}

void NnRunigesss::on_trigger_stay(Collider& other) {
    if (hasFallen || !other.object().compare_tag(contract::tag::Player)) return;
    const Animator* anim = player.get();
    RigidBody* body = targetRigidbody.get();
    // Returning here leaves hasFallen false, so the trap stays armed while a reference is missing.
    if (!anim || !body) return;
    const float stick = std::fabs(world().system<InputSystem>().axis_raw("Horizontal"));
    // In Blend Tree a stick of -0.39 holds and -0.4 drops; in another state even 0 drops.
    if (anim->is_in_state(contract::state::BlendTree) && stick < kSafeStick) return;

    // Freed before it is shown, so the body can fall from the moment its object is active.
    body->set_is_kinematic(false);
    body->object().set_active(true);
    if (AudioSource* sound = audioSource.get(); sound && !sound->is_playing()) sound->play();
    hasFallen = true;
}

// ---------------------------------------------------------------- dps
AFUS_DEFINE_COMPONENT(dps)

void dps::describe(Describe<dps>&) {}

void dps::start() {
    Time& time = world().time();
    time.vsync_count = 0;
    time.target_frame_rate = kFrameRate;
    time.fixed_delta_time = kPhysicsStep;
}

}  // namespace afus
