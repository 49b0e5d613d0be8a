// Reading back angles that were set exactly.
#pragma once

#include <cmath>

namespace afus {

// A quaternion's Euler angles read back a few millionths of a degree off
// what was set (a yaw of 100 reads 99.99998, a roll of 45 reads 45.00001).
// Thresholds the game states in whole degrees ("strictly between 80 and
// 100", "exceeds 45") compare on a thousandth-of-a-degree grid, so an angle
// set to the bound itself falls on the side the bound says.
inline float settled_degrees(float degrees) { return std::round(degrees * 1000.0f) / 1000.0f; }

}  // namespace afus
