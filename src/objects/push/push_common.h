// Small helpers the push-and-drag objects share: the player's guards (dead,
// pull blocked), the pulling look swap, and moves along one world axis.
#pragma once

#include <string>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace afus {

class NnDhagar;

namespace push {

// The dead flag `matt` of the player's game-over component, read by name so
// that any component with a bool `matt` serves. An empty reference counts as
// alive: the guard only stops a pull, it never starts one.
bool player_is_dead(const Ref<Component>& mm);
// `tochhhi` of the pull-block probe; an empty reference counts as not blocked.
bool pull_blocked(const Ref<NnDhagar>& kk);

// Puts a controller and an avatar on the animator. An unset controller or an
// empty avatar name is skipped: the scene left that half of the swap out, and
// an animator without a controller would stop the player dead.
void swap_look(Animator& animator, const ControllerAsset& controller, const std::string& avatar);

// World X only; Y and Z kept.
void set_world_x(Object& object, float x);
void set_world_z(Object& object, float z);
void move_world_x(Object& object, float dx);

// Where `player` stands against `self`'s axes, with the dead band of ±0.1 of
// the dot product; all false when the two are within 0.00001 m.
struct SideFlags {
    bool right = false, left = false, above = false, below = false;
};
SideFlags side_of(const Transform& self, const Transform& player);

bool in_state(const Ref<Animator>& animator, std::string_view state);

}  // namespace push
}  // namespace afus
