/*
 * Walks the player to a spot beside the zone after a qualifying entry. Entering fixes the target
 * and sets shouldMove, each stay event moves the capsule one step towards it, and leaving clears
 * the flag.
 */
#include "context/zones/PlayerTriggerHandler.h"

#include <cmath>

#include "context/zones/zone_common.h"
#include "platform/core/world.h"

namespace afus {

namespace state = contract::state;

AFUS_DEFINE_COMPONENT(PlayerTriggerHandler)

void PlayerTriggerHandler::describe(Describe<PlayerTriggerHandler>& d) {
    AFUS_FIELD(d, playerrr);
    AFUS_FIELD(d, PL);
    AFUS_FIELD(d, moveSpeed);
    AFUS_FIELD(d, stopDistance);
    AFUS_FIELD(d, controller);
    AFUS_FIELD(d, targetPosition);
    AFUS_FIELD(d, shouldMove);
}

void PlayerTriggerHandler::start() {
    if (Object* p = playerrr.get()) controller = p->get_component<CharacterCapsule>();
}

void PlayerTriggerHandler::on_trigger_enter(Collider& other) {
    // a3 is in the list so that a player already in that state also gets a target.
    static constexpr std::array<std::string_view, 3> arming = {state::sotiRun, state::a3, state::Edelsoti};
    if (!zones::is_player(other)) return;
    Animator* anim = PL.get();
    if (!zones::in_states(anim, arming)) return;
    anim->play(state::a3);
    // With the zone at x = 4 and its right axis along +x, the target is x = 3.5.
    targetPosition = transform().position() - transform().right() * 0.5f;
    shouldMove = true;
}

void PlayerTriggerHandler::on_trigger_stay(Collider& other) {
    if (!zones::is_player(other)) return;
    Object* p = playerrr.get();
    CharacterCapsule* capsule = controller.get();
    if (!shouldMove || !p || !capsule) return;
    Vec3 offset = targetPosition - p->transform().position();
    offset.y = 0;  // the walk never lifts or lowers the player
    const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    // Also keeps a zero distance away from the division below. shouldMove stays set, so a player
    // pushed away inside the volume walks back.
    if (distance <= stopDistance) return;
    // Inside the physics step: the step's time, so the walk is moveSpeed m/s.
    const float dt = world().time().fixed_delta_time;
    // Dividing by distance makes the offset a unit direction: at 2.5 m/s and a 0.02 s step the
    // capsule moves 0.05 m.
    capsule->move(offset * (moveSpeed * dt / distance));
}

void PlayerTriggerHandler::on_trigger_exit(Collider& other) {
    if (zones::is_player(other)) shouldMove = false;
}

}  // namespace afus
