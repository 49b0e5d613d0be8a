// What the death detectors share: taking the movement components off a dead
// player, and the player test on trigger events.
#pragma once

#include <string_view>

#include "platform/core/object.h"
#include "platform/physics/colliders.h"
#include "player/contract/player_contract.h"

namespace afus::death {

// The movement components a detector may remove from the dead player, as bits.
enum Movement : unsigned {
    kGraviti = 1u << 0,                  // the pull of Graviti
    kCapsule = 1u << 1,                  // the character capsule
    kCarrier = 1u << 2,                  // gfgfg, the moving-platform carrier (when the program has it)
    kGroundCheck = 1u << 3,              // GroundCheckWithRaycast
    kAll = kGraviti | kCapsule | kCarrier | kGroundCheck,
};

// Destroys (at the end of the frame) the first of each chosen component on
// `player` or below it: a level may hang the ground check on a child probe,
// and a dead body must not be pulled down or sent into a fall by it either.
// Components the player lacks are skipped.
void remove_movement(Object& player, unsigned which);

// Destroys the first component of the named class on `object`; a class the
// program does not register (a level without moving platforms) is skipped.
void destroy_component_named(Object& object, std::string_view type_name);

// Loads the active scene again at the end of this frame. A fixture opened by
// file path has no build index and no name in the list: it reloads by its file.
void reload_level(World& world);

inline bool is_player(const Collider& other) { return other.object().compare_tag(contract::tag::Player); }

}  // namespace afus::death
