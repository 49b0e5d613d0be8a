// The game's look from primitives: one colour per kind of thing, so a player
// reads the scene at a glance and at the lowest quality level. Scene files
// write the same values; game code that makes objects at run time
// (projectiles, view cones, markers) takes them from here. It belongs to the
// game, not the engine: the render module draws whatever colours it is given.
#pragma once

#include "platform/core/math.h"

namespace afus::palette {

inline constexpr Color kPlayer{0.20f, 0.72f, 0.42f, 1};       // green
inline constexpr Color kPlayerSkin{0.96f, 0.80f, 0.64f, 1};
inline constexpr Color kHazard{0.86f, 0.18f, 0.22f, 1};       // red: traps, fire, enemies' strikes
inline constexpr Color kEnemy{0.55f, 0.25f, 0.70f, 1};        // purple
inline constexpr Color kInteractive{0.90f, 0.56f, 0.22f, 1};  // orange: crates, levers, doors, plates
inline constexpr Color kCollectible{0.98f, 0.82f, 0.20f, 1};  // gold: coins, pickups
inline constexpr Color kStone{0.62f, 0.62f, 0.66f, 1};        // grey: fixed blocks and walls
inline constexpr Color kGround{0.72f, 0.64f, 0.50f, 1};       // sand
inline constexpr Color kBackground{0.46f, 0.53f, 0.64f, 1};   // blue-grey: far walls, parallax
inline constexpr Color kWater{0.22f, 0.52f, 0.86f, 0.82f};
inline constexpr Color kSky{0.56f, 0.71f, 0.86f, 1};          // cameras' clear colour
inline constexpr Color kWarmLight{1.0f, 0.62f, 0.25f, 1};     // torches

}  // namespace afus::palette
