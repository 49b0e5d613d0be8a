// What a watched rewarded ad can give, shared by RewardedAdManager and
// RewardAdController. Every grant reaches the preferences store and is
// flushed before it returns: these ads are offered at the game over, and the
// reload that follows must find what the player earned.
#pragma once

#include "platform/core/component.h"

namespace afus {

class Sihaaa;

namespace rewards {

inline constexpr int kLives = 3;
inline constexpr int kFireballs = 20;

// Lives back to 3 on `lives` (when the scene has one) and "MyInt" = 3, flushed.
void restore_lives(Sihaaa* lives);
// 20 more fireballs on the scene's first PlayerAttack3D, stored and flushed;
// with no shooter in the scene, 20 more on the stored count.
void add_fireballs(World& world);
// True when `health` is the player's GameOverr and its dead flag is set.
// Read through the class name so that the ads library needs no link to the
// death library.
bool player_dead(const Component* health);
// True when `c` is a GameOverr.
bool is_player_health(const Component* c);
// `health` when it is a GameOverr, otherwise the scene's first GameOverr
// (or nothing).
Component* player_health(World& world, Component* health);

}  // namespace rewards
}  // namespace afus
