// Private to the animation module: what its files share and the game never
// sees.
#pragma once

#include <span>

#include "platform/animation/animation_controller.h"
#include "platform/core/math.h"

namespace afus {

class Object;

// ---------------------------------------------------------------- limits
// Zero-length transitions that keep firing (A to B to A with both conditions
// true) stop here instead of spinning inside one frame.
inline constexpr int kMaxTransitionsPerFrame = 8;
// A very fast state over a long frame still fires each looping event a
// bounded number of times.
inline constexpr int kMaxEventPassesPerFrame = 8;
// Normalised time within which an exit time or a fade's end counts as reached.
inline constexpr double kTimeEpsilon = 1e-6;

// ---------------------------------------------------------------- blend trees (blend_tree.cpp)
// Each fills w[0 .. motions) with weights summing to 1; w starts all zero.
// One parameter: linear between neighbouring thresholds, the ends hold.
void blend_weights_1d(std::span<const Motion> motions, float x, float* w);
// Two parameters on a full grid: bilinear.
void blend_weights_grid(const StateDef& state, float x, float y, float* w);
// Two parameters, freely placed points: gradient bands.
void blend_weights_2d(std::span<const Motion> motions, Vec2 p, float* w);
// By the state's blend type; a single motion gets weight 1.
void blend_weights(const StateDef& state, float x, float y, float* w);

// ---------------------------------------------------------------- root motion (root_motion.cpp)
// Moves `object` by one evaluation's root motion (world metres). Through its
// character capsule when it has an enabled one, so that walls and floors stop
// it; otherwise straight on the transform.
void move_by_root_motion(Object& object, Vec3 world_delta);

}  // namespace afus
