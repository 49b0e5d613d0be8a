/*
 * Watches for lost ground in two independent ways, a ray cast and the capsule's own flag, and
 * passes both results to one shared helper that starts the fall. Each component publishes its
 * result in a field before acting on it. The ray check can be paused briefly through affffus().
 */
#include "player/ground_checks.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "player/contract/player_contract.h"

namespace afus {

namespace state = contract::state;

namespace {

// Safe to call on each ungrounded frame: outside Blend Tree, or without an animator, it does
// nothing.
void fall_from_locomotion(Animator* anim) {
    if (anim && anim->is_in_state(state::BlendTree)) anim->cross_fade_seconds(state::sotiIri, 0.0f);
}

}  // namespace

// ---------------------------------------------------------------- GroundCheckWithRaycast
AFUS_DEFINE_COMPONENT(GroundCheckWithRaycast)

void GroundCheckWithRaycast::describe(Describe<GroundCheckWithRaycast>& d) {
    AFUS_FIELD(d, controller);
    AFUS_FIELD(d, groundCheckDistance);
    AFUS_FIELD(d, rayOffset);
    AFUS_FIELD(d, groundLayer);
    AFUS_FIELD(d, isGrounded);
    AFUS_FIELD(d, agheli);
    AFUS_FIELD(d, pjlayer);
    d.method("affffus", &GroundCheckWithRaycast::affffus);
}

void GroundCheckWithRaycast::start() {
    if (!controller) controller = object().get_component<CharacterCapsule>();
}

void GroundCheckWithRaycast::update() {
    // While the check is off, isGrounded keeps its last value, so readers may see an old result.
    if (!agheli) return;
    const Vec3 origin = transform().position() + rayOffset;
    isGrounded = PhysicsSystem::of(world()).raycast(origin, Vec3::down(), groundCheckDistance, groundLayer).has_value();
    if (!isGrounded) fall_from_locomotion(pjlayer.get());
}

void GroundCheckWithRaycast::affffus() {
    // Cleared before the sequence starts, so no check runs during the wait.
    agheli = false;
    start_sequence(switch_back_on());
}

Sequence GroundCheckWithRaycast::switch_back_on() {
    co_await wait_seconds(0.01f);
    // Set without regard to its earlier value: calling affffus() on a check that was off leaves it
    // on.
    agheli = true;
}

// ---------------------------------------------------------------- PlayerGroundCheck
AFUS_DEFINE_COMPONENT(PlayerGroundCheck)

void PlayerGroundCheck::describe(Describe<PlayerGroundCheck>& d) {
    AFUS_FIELD(d, controller);
    AFUS_FIELD(d, onGround);
    AFUS_FIELD(d, player);
}

void PlayerGroundCheck::start() {
    if (!controller) controller = object().get_component<CharacterCapsule>();
}

void PlayerGroundCheck::late_update() {
    const CharacterCapsule* cc = controller.get();
    if (!cc) return;
    onGround = cc->is_grounded();
    if (!onGround) fall_from_locomotion(player.get());
}

}  // namespace afus
