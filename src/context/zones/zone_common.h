// What every context-move zone shares: the player test on trigger events,
// the arming test against the player animator's base-layer state, the snap
// pose and the delayed snap. The zones themselves stay small and read like
// their row of the member table.
#pragma once

#include <array>
#include <string_view>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/colliders.h"
#include "platform/ui/button.h"
#include "player/contract/player_contract.h"

namespace afus::zones {

// Only the player's body arms a zone; props and enemies pass through.
inline bool is_player(const Collider& other) { return other.object().compare_tag(contract::tag::Player); }

// The arming test. A missing animator never arms.
template <std::size_t N>
bool in_states(const Animator* animator, const std::array<std::string_view, N>& states) {
    return animator && contract::in_set(states, animator->current_state_name());
}
inline bool in_state(const Animator* animator, std::string_view state) {
    return animator && animator->current_state_name() == state;
}

// The snap rotation is Euler degrees in the engine order (Z, then X, then Y),
// written to the local rotation: zones are placed for a player at the root.
inline void snap_rotation(Object& player, float X, float Y, float Z) {
    player.transform().set_local_rotation(Quat::from_euler(X, Y, Z));
}

// Sets one world coordinate and keeps the other two.
inline void set_world_x(Object& player, float x) {
    Vec3 p = player.transform().position();
    p.x = x;
    player.transform().set_position(p);
}
inline void set_world_y(Object& player, float y) {
    Vec3 p = player.transform().position();
    p.y = y;
    player.transform().set_position(p);
}

// The delayed snap: 0.01 s of scaled time, then the world position. The
// rotation and the forced state are applied at once by the caller, so the
// move's first frame plays before the body jumps to its pose. Runs to the end
// even if the player leaves the volume meanwhile (it is owned by the zone,
// which stops it only when deactivated or destroyed).
Sequence delayed_snap(ObjectRef player, Vec3 world_position);

inline constexpr float kDelayedSnapSeconds = 0.01f;

// Binds `button`'s click to self.Button1Clicked(). The listener holds a
// weak reference, so a zone destroyed before its button is simply skipped.
template <class T>
void bind_button1(const Ref<Button>& button, T& self) {
    Button* b = button.get();
    if (!b) return;
    b->on_click.add_listener([zone = Ref<T>(&self)](const Value&) {
        if (T* z = zone.get()) z->Button1Clicked();
    });
}

// The two jump states, the arming set of most zones.
inline constexpr std::array<std::string_view, 2> jump_states = {contract::state::sotiRun, contract::state::Edelsoti};

}  // namespace afus::zones
